/*
 * Turns the main fields and the sweep inputs into a checked TSweepRequest, and lists the belt
 * speeds a sweep visits. ReadSweepRequest converts and checks each sweep text in order, then
 * passes the numbers to MakeSweepRequest. MakeSweepRequest runs CheckSettings over them again,
 * this time also over every generated speed, and sets SpringRatio. All speed checks and the
 * speed-range message use the one parameter-table entry that BeltSpeedField finds.
 */
#include "sweep/sweep_request.h"

#include <algorithm>
#include <cmath>

#include "model/app_error.h"
#include "model/check_ranges.h"
#include "model/oscillator.h"
#include "model/param_table.h"
#include "runs/shortest_number.h"
#include "sweep/sweep_texts.h"

const TParamField& BeltSpeedField()
{
    // Found once, at the first call, as the table entry whose float member pointer is
    // TransportVelocity; later calls return that same entry.
    static const TParamField& field = *std::find_if(ParamFields.begin(), ParamFields.end(), [](const TParamField& f) {
        return f.FloatValue == &TModelParams::TransportVelocity;
    });
    return field;
}

namespace {

[[noreturn]] void RaiseSpeedRange()
{
    std::string message(MsgSweepSpeedRange);
    // The first '%' in the message is replaced by the field's interval, so the text ends e.g. in
    // "v rozsahu <-1000; 1000>".
    message.replace(message.find('%'), 1, RangeText(BeltSpeedField().Range));
    RaiseError(message);
}

void CheckSpeed(double speed)
{
    if (OutOfRange(BeltSpeedField(), speed)) RaiseSpeedRange();
}

void CheckCount(std::int32_t count)
{
    if (count < SweepCountMin || count > SweepCountMax) RaiseError(MsgSweepCount);
}

void CheckSteps(std::int32_t steps)
{
    if (steps < SweepStepsMin || steps > SweepStepsMax) RaiseError(MsgSweepSteps);
}

void CheckSettings(const TSweepSettings& s)
{
    CheckSpeed(s.From);
    CheckSpeed(s.To);
    if (!(s.From < s.To)) RaiseError(MsgSweepSpeedOrder);
    CheckCount(s.Count);
    CheckSteps(s.Steps);
    // Besides the two ends, every speed SweepSpeeds will produce is also held to the field's
    // range.
    for (double speed : SweepSpeeds(s.From, s.To, s.Count)) CheckSpeed(speed);
}

}  // namespace

std::string RangeText(const TParamRange& range)
{
    // A bound gets a round bracket when the range has open ends or that bound is infinite: a lower
    // -inf and a closed upper 10000 give "(-∞; 10000>".
    std::string text = range.OpenEnds || std::isinf(range.Lower) ? "(" : "<";
    if (std::isinf(range.Lower)) text += "-∞";
    else AppendShortestNumber(text, range.Lower);
    text += "; ";
    if (std::isinf(range.Upper)) text += "∞";
    else AppendShortestNumber(text, range.Upper);
    text += range.OpenEnds || std::isinf(range.Upper) ? ')' : '>';
    return text;
}

TSweepTexts StartSweepTexts()
{
    return {std::string(SweepInputs[0].StartText), std::string(SweepInputs[1].StartText),
            std::string(SweepInputs[2].StartText), std::string(SweepInputs[3].StartText)};
}

std::vector<double> SweepSpeeds(double from, double to, std::int32_t count)
{
    // A count of 0 or below gives an empty list, and 1 gives just `from`; the loop needs at least
    // two points to divide by count - 1.
    std::vector<double> speeds(static_cast<std::size_t>(std::max(count, 0)));
    if (count == 1) speeds[0] = from;
    if (count < 2) return speeds;
    const double delta = to - from;
    const double div = count - 1;
    // For from 20, to 28, count 5: delta 8, div 4, step 2, giving 20, 22, 24, 26, 28.
    const double step = delta / div;
    for (std::int32_t i = 0; i < count; ++i) {
        const double index = i;
        // numpy falls back to (i / div) * delta where the step underflows to 0.
        speeds[i] = (step == 0 ? index / div * delta : index * step) + from;
    }
    // The last speed is set to `to` itself, so rounding in index * step + from cannot leave it off
    // the end.
    speeds[count - 1] = to;
    return speeds;
}

std::vector<double> SweepSpeeds(const TSweepRequest& request)
{
    return SweepSpeeds(request.Settings.From, request.Settings.To, request.Settings.Count);
}

std::optional<TSweepRequest> ReadSweepRequest(const TFieldTexts& fields, const TSweepTexts& sweep, TSweepMode mode,
                                              TMessageBox& box)
{
    TModelParams params;
    ReadParams(params, fields);
    if (!CheckRanges(params, box)) return std::nullopt;
    // Set before any sweep input is read, so a fault in the main fields is reported ahead of one
    // in the sweep inputs.
    params.SpringRatio = SpringRatioOf(params.SpringConstant, params.Mass);

    // Each input is checked as soon as it is read: the message names the first fault.
    TSweepSettings s;
    s.Mode = mode;
    s.From = StrToFloat(sweep.From);
    CheckSpeed(s.From);
    s.To = StrToFloat(sweep.To);
    CheckSpeed(s.To);
    if (!(s.From < s.To)) RaiseError(MsgSweepSpeedOrder);
    s.Count = StrToInt(sweep.Count);
    CheckCount(s.Count);
    s.Steps = StrToInt(sweep.Steps);
    CheckSteps(s.Steps);
    return MakeSweepRequest(params, s);
}

TSweepRequest MakeSweepRequest(const TModelParams& params, const TSweepSettings& settings)
{
    CheckSettings(settings);
    TSweepRequest request{params, settings};
    request.Params.SpringRatio = SpringRatioOf(params.SpringConstant, params.Mass);
    return request;
}
