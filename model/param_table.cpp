#include "model/param_table.h"

namespace {

constexpr TParamRange Between(double lower, double upper) { return {lower, upper, false, false}; }
constexpr TParamRange AtMost(double upper) { return {-std::numeric_limits<double>::infinity(), upper, false, false}; }

}  // namespace

// The hints announce narrower intervals than the runs enforce; both are kept as
// they are, since users' saved parameter sets rely on what passes.
const std::array<TParamField, 8> ParamFields = {{
    {"Edit1", "StepCount", "Label1", "počet krokov:", "500", "500 <1; 1000>", TFilterKind::Digits,
     1128, 128, 54, 936, 7, AtMost(1000), &TModelParams::StepCount, nullptr, "N"},
    {"Edit2", "StepSize", "Label11", "veľkosť kroku", "0.1", "0.1 (0; 0.1>", TFilterKind::SignedDecimal,
     1128, 104, 57, 936, 15, {-0.10001, 0.10001, true, true}, nullptr, &TModelParams::StepSize, "h"},
    {"Edit3", "TransportVelocity", "Label3", "unášacia rýchlosť [m/s]:", "10", "10 <-1000; 1000>",
     TFilterKind::SignedDecimal, 1128, 156, 54, 936, 8, Between(-1000, 1000), nullptr,
     &TModelParams::TransportVelocity, "v₀"},
    {"Edit4", "Mass", "Label4", "hmotnosť [kg]:", "1", "1 (0; 10000>", TFilterKind::UnsignedDecimal,
     1128, 182, 54, 936, 9, AtMost(10000), nullptr, &TModelParams::Mass, "m"},
    {"Edit5", "SpringConstant", "Label5", "konštanta pružiny [N/m]:", "1", "1 (0; 1000>",
     TFilterKind::UnsignedDecimal, 1128, 209, 54, 936, 10, Between(-10000, 10000), nullptr,
     &TModelParams::SpringConstant, "k"},
    {"Edit6", "CoefA", "Label6", "koeficient a:", "0.002", "0.002 <0; 1>", TFilterKind::SignedDecimal,
     1128, 235, 54, 936, 11, Between(-1, 1), nullptr, &TModelParams::CoefA, "a"},
    {"Edit7", "CoefB", "Label7", "koeficient b:", "0.000001", "0.000001 <0; 1>", TFilterKind::SignedDecimal,
     1128, 261, 54, 936, 12, Between(-1, 1), nullptr, &TModelParams::CoefB, "b"},
    {"Edit8", "CoefC", "Label8", "koeficient trenia:", "4", "4 <0; 10>", TFilterKind::SignedDecimal,
     1128, 288, 54, 936, 13, Between(-1000, 1000), nullptr, &TModelParams::CoefC, "c"},
}};

double ParamValue(const TModelParams& params, const TParamField& field)
{
    return field.IntegerValue ? static_cast<double>(params.*field.IntegerValue) : params.*field.FloatValue;
}

bool OutOfRange(const TParamField& field, double value)
{
    const TParamRange& r = field.Range;
    if (value < r.Lower || value > r.Upper) return true;
    if (r.OpenEnds && (value == r.Lower || value == r.Upper)) return true;
    return r.ZeroExcluded && value == 0;
}

TModelParams StartParams()
{
    TModelParams params;
    ReadParams(params, StartFieldTexts(), '.');
    return params;
}
