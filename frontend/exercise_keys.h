#pragma once
// The keys of an exercise, the same wherever one is given (the page's link,
// the command line): the eight parameter fields by their parameter names,
// then the analysis' four inputs and its mode, then its view and the regime
// map's parameter and inputs. A key's value is taken as if typed into its
// emptied field; the mode's is one of the names the analysis lists, or a short
// form of it; the view's one of "Diagram" and "Mapa"; the map's parameter is
// named as in the table of fields (MapParam=CoefA).
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "model/param_table.h"
#include "sweep/map_request.h"
#include "sweep/sweep_texts.h"

enum class TExerciseKeyKind { Field, SweepInput, SweepMode, SweepView, MapParam, MapInput };

struct TExerciseKey {
    std::string_view Name;  // "StepCount", "SweepFrom", "SweepMode"
    TExerciseKeyKind Kind;
    std::size_t Index = 0;  // of the field in ParamFields, or of the input in SweepInputs or MapInputs
};

// The analysis inputs' keys, in the order of SweepInputs (from, to, count, steps).
inline constexpr std::array<std::string_view, 4> SweepInputKeys = {"SweepFrom", "SweepTo", "SweepCount", "SweepSteps"};
inline constexpr std::string_view SweepModeKey = "SweepMode";
inline constexpr std::string_view SweepViewKey = "SweepView";
inline constexpr std::string_view MapParamKey = "MapParam";
// The map's inputs' keys, in the order of MapInputs (from, to, count).
inline constexpr std::array<std::string_view, 3> MapInputKeys = {"MapFrom", "MapTo", "MapCount"};

// Every key, in the order a list of them names them: the fields in field
// order, the sweep inputs, the mode, the view, the map's parameter and inputs.
const std::vector<TExerciseKey>& ExerciseKeys();

// The key of that name, or null.
const TExerciseKey* ExerciseKeyNamed(std::string_view name);

// The keystroke filter of a field's, a sweep input's or a map input's key.
TFilterKind ExerciseKeyFilter(const TExerciseKey& key);

// No field can use a longer value: one is refused as it is, without being
// read (characters, as UTF-16 code units).
inline constexpr std::size_t ExerciseValueMaxLength = 1000;

// True when `value` may go into the field or input of `key`: no longer
// than ExerciseValueMaxLength and typable into it (typable_text.h).
bool ExerciseValueTypable(const TExerciseKey& key, std::u16string_view value, char16_t decimalSeparator);

// The mode's values: the names the analysis lists, in its order (0 from rest,
// 1 continued up, 2 continued down), and their short forms.
struct TSweepModeValue {
    std::string_view Name;
    int Mode;
};
inline constexpr std::array<TSweepModeValue, 6> SweepModeValues = {{
    {ModeFromRestName, 0}, {ModeContinuedUpName, 1}, {ModeContinuedDownName, 2},
    {"pokoj", 0}, {"nahor", 1}, {"nadol", 2},
}};

// The mode `value` names (as SweepModeValues), or none.
std::optional<int> SweepModeNamed(std::string_view value);

// What a key's field or input is called where it is refused or explained: its
// label without the colon ("počet krokov", "rýchlosť pásu od [m/s]", "spôsob").
std::string_view ExerciseKeyLabel(const TExerciseKey& key);

// The text its field or input starts with (the mode: the first name the
// analysis lists).
std::string_view ExerciseKeyStartText(const TExerciseKey& key);

// The analysis' views, in the order of its choice (0 the diagram, 1 the map),
// and what the choice is called where a value is refused.
inline constexpr std::array<std::string_view, 2> SweepViewNames = {ViewDiagramName, ViewMapName};
inline constexpr std::string_view SweepViewLabel = "pohľad";

// The keys that choose from a list (the mode, the view, the map's parameter).
inline constexpr bool ChoiceKey(const TExerciseKey& key)
{
    return key.Kind == TExerciseKeyKind::SweepMode || key.Kind == TExerciseKeyKind::SweepView ||
           key.Kind == TExerciseKeyKind::MapParam;
}

// The place in its list of what `value` names for a key that chooses (the
// mode, the view, the map's parameter), or none; none for any other key.
std::optional<int> ExerciseChoiceNamed(const TExerciseKey& key, std::string_view value);
