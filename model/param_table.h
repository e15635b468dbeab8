#pragma once
// Everything the program knows about its eight parameter fields, in field
// order (Edit1 ... Edit8). The window and the browser page build their fields
// from it; the conversions, the range check and the start values read it here,
// so no fact about a field is written twice.
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "model/model_params.h"

// Which typed characters a field lets through.
enum class TFilterKind { Digits, SignedDecimal, UnsignedDecimal };

// The interval a run enforces (not the one the hint announces). A value fails
// below Lower or above Upper, on either bound when the ends are open, and at
// zero when zero is excluded.
struct TParamRange {
    double Lower = -std::numeric_limits<double>::infinity();
    double Upper = std::numeric_limits<double>::infinity();
    bool OpenEnds = false;
    bool ZeroExcluded = false;
};

struct TParamField {
    std::string_view Control;    // "Edit1"
    std::string_view Parameter;  // "StepCount"
    std::string_view Label;      // the label left of the field, on its row
    std::string_view Caption;    // the label's text
    std::string_view StartText;  // the field's text at start; also the start value
    std::string_view Hint;       // start value and the interval announced
    TFilterKind Filter;
    int Left, Top, Width;        // of the field; every field is 21 px high
    int LabelLeft;               // the label shares the field's top
    int TabOrder;                // place in the window's tab cycle
    TParamRange Range;
    // Where the converted value goes: the step count is the one integer.
    std::int32_t TModelParams::*IntegerValue = nullptr;
    double TModelParams::*FloatValue = nullptr;
    std::string_view Symbol = {};  // the quantity's letter where runs are compared: "v₀"
};

inline constexpr int FieldHeight = 21;

extern const std::array<TParamField, 8> ParamFields;

// The field's value in `params`, as a double (the step count converts exactly).
double ParamValue(const TModelParams& params, const TParamField& field);

// True when `value` lies outside the field's enforced interval.
bool OutOfRange(const TParamField& field, double value);

// The parameters the fields show at start-up.
TModelParams StartParams();
