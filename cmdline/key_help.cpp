/*
 * Builds each key's help text: its label, then the kind of number and its interval for fields,
 * sweep inputs and the map's count; the choice names for choice keys; and finally the start text.
 * RangeText writes intervals, and Number prints whole values as plain digits.
 */
#include "cmdline/key_help.h"

#include <cmath>
#include <cstdint>

#include "frontend/exercise_notice.h"
#include "runs/shortest_number.h"
#include "sweep/map_request.h"
#include "sweep/sweep_request.h"

namespace {

std::string Number(double value)
{
    if (std::isinf(value)) return value < 0 ? "-∞" : "∞";
    // A count reads as the digits one types, never "1e+07".
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<std::int64_t>(value));
    return ShortestNumber(value);
}

std::string Kind(TFilterKind filter) { return filter == TFilterKind::Digits ? "celé číslo " : "číslo "; }

// The sweep inputs in their order: from, to (the belt speed's interval),
// count, steps.
TParamRange SweepInputRange(std::size_t input)
{
    // Index 3 and any higher index get the steps range.
    switch (input) {
    case 0:
    case 1: return BeltSpeedField().Range;
    case 2: return {double(SweepCountMin), double(SweepCountMax)};
    default: break;
    }
    return {double(SweepStepsMin), double(SweepStepsMax)};
}

}  // namespace

std::string RangeText(const TParamRange& range, TFilterKind filter)
{
    double lower = range.Lower;
    bool lowerOpen = range.OpenEnds || std::isinf(lower);
    // For a Digits field with range -5..10, the lower end is raised to 0 and closed, giving "<0;
    // 10>"; an infinite lower end prints open, as "(".
    if (filter != TFilterKind::SignedDecimal && lower < 0) lower = 0, lowerOpen = false;
    const bool upperOpen = range.OpenEnds || std::isinf(range.Upper);
    std::string text = lowerOpen ? "(" : "<";
    text += Number(lower) + "; " + Number(range.Upper) + (upperOpen ? ")" : ">");
    // Only when zero still lies inside after that adjustment; for example, SignedDecimal -1..1
    // gives "<-1; 1> okrem 0".
    if (range.ZeroExcluded && lower < 0 && range.Upper > 0) text += " okrem 0";
    return text;
}

std::string KeyHelp(const TExerciseKey& key)
{
    std::string help(ExerciseKeyLabel(key));
    switch (key.Kind) {
    case TExerciseKeyKind::Field: {
        const TParamField& field = ParamFields[key.Index];
        help += ": " + Kind(field.Filter) + RangeText(field.Range, field.Filter);
        break;
    }
    case TExerciseKeyKind::SweepInput: {
        const TFilterKind filter = SweepInputs[key.Index].Filter;
        help += ": " + Kind(filter) + RangeText(SweepInputRange(key.Index), filter);
        break;
    }
    case TExerciseKeyKind::MapInput: {
        // From and to have the range of the parameter chosen (MapParam).
        const TFilterKind filter = MapInputs[key.Index].Filter;
        help += ": " + Kind(filter) +
                (key.Index == 2 ? RangeText({double(MapCountMin), double(MapCountMax)}, filter)
                                : std::string("v rozsahu poľa parametra mapy"));
        break;
    }
    case TExerciseKeyKind::SweepMode:
    case TExerciseKeyKind::SweepView:
    case TExerciseKeyKind::MapParam: help += ": " + ChoiceNamesText(key); break;
    }
    const std::string_view start = ExerciseKeyStartText(key);
    // Choice start texts are quoted; numeric ones are not.
    help += ", na začiatku " + (ChoiceKey(key) ? "„" + std::string(start) + "“" : std::string(start));
    return help;
}
