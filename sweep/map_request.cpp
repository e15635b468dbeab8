/*
 * Reads, checks and expands a regime map's request. ReadMapRequest reads the sweep's part first,
 * then the map's texts, and raises the first fault it meets. MakeMapRequest checks numeric
 * settings and then steps through every row value. MapValues and MapRowRequest turn a checked
 * request into the per-row parameter values and per-row sweeps. TypedValueText rewrites
 * NumberText's exponent form as plain digits.
 */
#include "sweep/map_request.h"

#include <algorithm>

#include "model/app_error.h"
#include "model/oscillator.h"
#include "runs/number_text.h"
#include "sweep/sweep_texts.h"

namespace {

[[noreturn]] void RaiseValueRange(std::size_t param)
{
    std::string message(MsgMapValueRange);
    // The message template's first '@' gets the parameter's label and its first '%' gets the
    // field's range.
    message.replace(message.find('@'), 1, MapParamLabel(param));
    message.replace(message.find('%'), 1, RangeText(MapParamField(param).Range));
    RaiseError(message);
}

void CheckValue(std::size_t param, double value)
{
    if (OutOfRange(MapParamField(param), value)) RaiseValueRange(param);
}

void CheckCount(std::int32_t count)
{
    if (count < MapCountMin || count > MapCountMax) RaiseError(MsgMapCount);
}

void SetValue(TModelParams& params, std::size_t param, double value)
{
    params.*MapParamField(param).FloatValue = value;
    // The spring ratio depends on the spring constant and the mass, so it is recomputed whenever k
    // or m may have changed.
    params.SpringRatio = SpringRatioOf(params.SpringConstant, params.Mass);
}

}  // namespace

const TParamField& MapParamField(std::size_t index)
{
    // The lambda runs once, on the first call, and caches a pointer to each map parameter's entry
    // in ParamFields.
    static const std::array<const TParamField*, MapParamNames.size()> fields = [] {
        std::array<const TParamField*, MapParamNames.size()> found{};
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = &*std::find_if(ParamFields.begin(), ParamFields.end(),
                                      [&](const TParamField& f) { return f.Parameter == MapParamNames[i]; });
        return found;
    }();
    // at() throws std::out_of_range for an index of 5 or more.
    return *fields.at(index);
}

std::string MapParamLabel(std::size_t index)
{
    std::string_view caption = MapParamField(index).Caption;
    // For example, "koeficient a:" becomes "koeficient a".
    if (caption.ends_with(':')) caption.remove_suffix(1);
    return std::string(caption);
}

std::string MapInputHint(std::size_t input, std::size_t param)
{
    const TSweepInputRow& row = MapInputs.at(input);
    // An input's own hint wins; otherwise the start text is followed by the range that CheckValue
    // enforces.
    if (!row.Hint.empty()) return std::string(row.Hint);
    return std::string(row.StartText) + ' ' + RangeText(MapParamField(param).Range);
}

// Example: "2.5E-7" gives digits "25", whole 1 and exponent -7, so point is -6 and the result is
// "0.00000025".
std::string TypedValueText(double value)
{
    std::string text = NumberText(value);
    const std::size_t e = text.find('E');
    if (e == std::string::npos) return text;
    const int exponent = std::stoi(text.substr(e + 1));
    std::string sign, digits;
    char separator = DecimalSeparator;
    int whole = 0;  // digits before the separator
    for (std::size_t i = 0; i < e; ++i) {
        const char c = text[i];
        if (c == '-') sign = "-";
        else if (c >= '0' && c <= '9') digits += c;
        else separator = c, whole = int(digits.size());
    }
    // A mantissa with no separator, as in "3E5", has all its digits before the point: whole is 1,
    // point is 6, and the result is "300000".
    if (whole == 0 && text.find(separator) == std::string::npos) whole = int(digits.size());
    // The value is 0.<digits> x 10^point.
    const int point = whole + exponent;
    if (point <= 0) return sign + '0' + separator + std::string(std::size_t(-point), '0') + digits;
    // When the point lies past the last digit, zeros pad the number out and no separator is
    // written.
    if (point >= int(digits.size())) return sign + digits + std::string(std::size_t(point) - digits.size(), '0');
    // Example: "1.234E2" has point 3, which gives "123.4".
    return sign + digits.substr(0, std::size_t(point)) + separator + digits.substr(std::size_t(point));
}

TMapTexts StartMapTexts()
{
    return {std::string(MapInputs[0].StartText), std::string(MapInputs[1].StartText),
            std::string(MapInputs[2].StartText)};
}

std::vector<double> MapValues(const TMapRequest& request)
{
    return SweepSpeeds(request.Settings.From, request.Settings.To, request.Settings.Count);
}

TSweepRequest MapRowRequest(const TMapRequest& request, std::size_t row)
{
    TSweepRequest sweep = request.Sweep;
    SetValue(sweep.Params, request.Settings.Param, MapValues(request).at(row));
    return sweep;
}

std::optional<TMapRequest> ReadMapRequest(const TFieldTexts& fields, const TSweepTexts& sweep, TSweepMode mode,
                                          std::size_t param, const TMapTexts& map, TMessageBox& box)
{
    const std::optional<TSweepRequest> request = ReadSweepRequest(fields, sweep, mode, box);
    if (!request) return std::nullopt;

    // Each input is checked as soon as it is read: the message names the first fault.
    TMapSettings s;
    // An out-of-range list index falls back to the last parameter rather than failing.
    s.Param = std::min(param, MapParamNames.size() - 1);
    s.From = StrToFloat(map.From);
    CheckValue(s.Param, s.From);
    s.To = StrToFloat(map.To);
    CheckValue(s.Param, s.To);
    // The test is written as !(From < To), so equal values fail, and so would a NaN.
    if (!(s.From < s.To)) RaiseError(MsgMapValueOrder);
    s.Count = StrToInt(map.Count);
    CheckCount(s.Count);
    // MakeMapRequest repeats these checks and then checks every row's value.
    return MakeMapRequest(*request, s);
}

TMapRequest MakeMapRequest(const TSweepRequest& sweep, const TMapSettings& settings)
{
    CheckValue(settings.Param, settings.From);
    CheckValue(settings.Param, settings.To);
    if (!(settings.From < settings.To)) RaiseError(MsgMapValueOrder);
    CheckCount(settings.Count);
    TMapRequest request{sweep, settings};
    // Every row must be a sweep that could run on its own.
    TModelParams params = sweep.Params;
    // Each row value is range-checked and set as its row's sweep would set it, so a zero mass
    // raises the division message here rather than in a running task.
    for (double value : MapValues(request)) {
        CheckValue(settings.Param, value);
        SetValue(params, settings.Param, value);
    }
    return request;
}
