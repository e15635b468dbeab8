#pragma once
// An exercise given by its keys and values (the command line of either
// program): which values the fields and the analysis' inputs take, by the
// rule of the keys (exercise_keys.h: typable into the emptied field, the
// mode by one of its names), and which are left out, and why. Nothing here is
// converted or range-checked: that happens where the texts are read.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "frontend/exercise_keys.h"
#include "model/model_params.h"

// A key as given: its name without the dashes, its last value, and how many
// times it was given.
struct TGivenValue {
    std::string Name;
    std::string Value;
    int Count = 1;
};

enum class TRefusalKind {
    UnknownKey,   // no exercise key has that name
    NotTypable,   // the value cannot be typed into the key's field or input
    UnknownMode,  // not one of the names a choosing key takes (mode, view, map's parameter)
    NoValue,      // the key came last, without its value
    NotAKey,      // an argument that is no key at all (Value holds it)
};

struct TRefusal {
    TRefusalKind Kind;
    std::string Name;                   // the key as given
    std::string Value;
    const TExerciseKey* Key = nullptr;  // null for UnknownKey and NotAKey
};

struct TExercise {
    TFieldTexts Fields = StartFieldTexts();
    std::array<std::string, SweepInputKeys.size()> SweepTexts = StartSweepInputTexts();
    int SweepMode = 0;                       // as SweepModeValues numbers them
    int SweepView = 0;                       // as SweepViewNames numbers them
    int MapParam = 0;                        // as MapParamNames numbers them
    std::array<std::string, MapInputKeys.size()> MapTexts = StartMapInputTexts();
    std::vector<const TExerciseKey*> Taken;  // in the order given
    std::vector<TRefusal> Refused;
    std::vector<TGivenValue> Repeated;       // given more than once: the last value counts

    static std::array<std::string, SweepInputKeys.size()> StartSweepInputTexts();
    static std::array<std::string, MapInputKeys.size()> StartMapInputTexts();
};

// Judges each given key: a value a key takes goes into the exercise's texts,
// any other (or a key nobody knows) into Refused, leaving the start text.
// `strays` are arguments that are no key; they are refused as NotAKey.
// `withoutValue` names a key given last without its value ("" for none).
TExercise JudgeExercise(std::span<const TGivenValue> given, std::span<const std::string> strays = {},
                        const std::string& withoutValue = "", char16_t decimalSeparator = u'.');
