#pragma once
// What a regime map is asked to do, read and checked: the sweep's request
// (the base parameters, the belt speeds, the steps per cell and the mode) and
// a second parameter, one of a, b, c, k and m, with its from, to and the
// number of its values. ReadMapRequest reads a front end's texts;
// MakeMapRequest checks settings given as numbers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/message_box.h"
#include "model/param_table.h"
#include "sweep/sweep_request.h"

inline constexpr std::int32_t MapCountMin = 2;
inline constexpr std::int32_t MapCountMax = 500;

// The parameters a map may take, in the order of its list, by their names in
// the table of fields (and in the exercise link, MapParam=CoefA).
inline constexpr std::array<std::string_view, 5> MapParamNames = {"CoefA", "CoefB", "CoefC", "SpringConstant",
                                                                  "Mass"};
// The field of MapParamNames[index].
const TParamField& MapParamField(std::size_t index);
// The index of a parameter's name in MapParamNames; nullopt for any other text.
constexpr std::optional<std::size_t> MapParamIndex(std::string_view name)
{
    for (std::size_t i = 0; i < MapParamNames.size(); ++i)
        if (MapParamNames[i] == name) return i;
    return std::nullopt;
}
// How the map's list and axis name it: its field's label without the colon
// ("koeficient a").
std::string MapParamLabel(std::size_t index);
// The hint of map input `input` (0 from, 1 to, 2 count) with parameter
// `param` chosen: start text and the interval that is checked.
std::string MapInputHint(std::size_t input, std::size_t param);

// A cell's value as it is typed into its field on a click: NumberText's
// fifteen digits, written out without an exponent ("0.00000025", not
// "2.5E-7"), so that the field's keystroke filter would let it through.
std::string TypedValueText(double value);

struct TMapSettings {
    std::size_t Param = 0;  // into MapParamNames
    double From = 0.0005;
    double To = 0.004;
    std::int32_t Count = 25;
};

// A map that passed every check. Made only by ReadMapRequest and MakeMapRequest.
struct TMapRequest {
    TSweepRequest Sweep;
    TMapSettings Settings;
};

// The texts of the map's inputs, in the order of MapInputs (sweep_texts.h).
struct TMapTexts {
    std::string From, To, Count;
};
TMapTexts StartMapTexts();

// The values of the parameter in ascending order, one per row of the map,
// made as the sweep's speeds are (SweepSpeeds).
std::vector<double> MapValues(const TMapRequest& request);

// The sweep of row `row`: the map's request with the parameter set to that
// row's value (the spring ratio worked out again). Its rows are the cells.
TSweepRequest MapRowRequest(const TMapRequest& request, std::size_t row);

// What both front ends call when the map is asked for: the main fields and the
// sweep's inputs as ReadSweepRequest reads them (same messages; nullopt after
// the range message), then the map's inputs in their order, converted and
// checked (from and to in the parameter's field range, from below to, count
// 2..500), then every value of the parameter in its field's range and with a
// spring ratio (a mass of 0: the division message). Every other fault throws
// TAppError with the message the error box shows; nothing is run.
std::optional<TMapRequest> ReadMapRequest(const TFieldTexts& fields, const TSweepTexts& sweep, TSweepMode mode,
                                          std::size_t param, const TMapTexts& map, TMessageBox& box);

// The same checks of the map's settings for a sweep request already made.
// Throws TAppError.
TMapRequest MakeMapRequest(const TSweepRequest& sweep, const TMapSettings& settings);
