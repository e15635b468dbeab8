// The page's one door into the core. The page calls one function per click;
// it passes its texts (the fields, the end of the output area, or the whole
// area to be saved) through the input area and reads what the ports received
// from one result record, so no call crosses between JavaScript and
// WebAssembly per line or per point. At start it reads the tables of fields,
// charts and controls and the record's layout (core_binding.js on the page's
// side); the charts' rules are in chart_rules_api.cpp.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/chart_texts.h"
#include "frontend/exercise_keys.h"
#include "frontend/error_box_text.h"
#include "frontend/help_text.h"
#include "frontend/run_comparison.h"
#include "frontend/windows1250.h"
#include "model/chart_table.h"
#include "model/param_table.h"
#include "model/rest_state.h"
#include "runs/log_text.h"
#include "runs/memory_sinks.h"
#include "runs/runs.h"
#include "web/bindings/binding_io.h"
#include "web/bindings/core_tables_json.h"
#include "web/bindings/json_text.h"

namespace {

// What one click did, laid out as 32-bit words for the page, which checks
// the layout at start (ResultLayoutJson).
struct TClickResult {
    std::int32_t Outcome = 0;            // 0 done, 1 the range message, 2 the error box
    const char* Message = nullptr;       // the box's text as the window shows it, UTF-8
    std::int32_t MessageLength = 0;
    std::int32_t LogCleared = 0;         // the log was emptied first
    const char* LogText = nullptr;       // text added at the end, lines ending in '\n';
    std::int32_t LogTextLength = 0;      // for the save: the log file's bytes
    std::array<std::int32_t, ChartCount> SeriesCleared{};
    std::array<std::int32_t, ChartCount> PointCount{};
    std::array<const double*, ChartCount> Points{};  // x0, y0, x1, y1, ... per slot, in call order
};

// The output area as one click sees it. The append rule looks only at whether
// the text is empty or ends with a line break, so the page passes the area's
// last character and the log starts from a stand-in with the same ending,
// as the desktop's output area does while a handler runs.
struct TPageLog final : TOutputLog {
    std::string Contents;
    std::size_t Kept = 0;  // bytes standing for the page's text; the rest is new
    bool Cleared = false;
    void Clear() override
    {
        Contents.clear();
        Kept = 0;
        Cleared = true;
    }
    void Append(std::string_view line) override { AppendLine(Contents, line); }
    std::string Text() const override { return Contents; }
};

struct TPageCharts final : TChartSlots {
    std::array<std::vector<double>, ChartCount> Points;
    std::array<bool, ChartCount> Cleared{};
    void ClearSeries(int slot) override
    {
        Points.at(std::size_t(slot - 1)).clear();
        Cleared.at(std::size_t(slot - 1)) = true;
    }
    void AddPoint(int slot, double x, double y) override
    {
        std::vector<double>& points = Points.at(std::size_t(slot - 1));
        points.push_back(x);
        points.push_back(y);
    }
};

std::string Message;
TPageLog Log;
TPageCharts Charts;
TRecordingBox Box;
TClickResult Result;
// The parameters of the points on the charts, and the legend naming how the
// last "Vykresli" that drew differs from the run shown before it.
TModelParams Shown;
std::string Legend;

// The page's text area separates lines with '\n'; the log with CR LF.
std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void WithoutCr(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
}

void BeginClick(std::string_view lastCharacter)
{
    Log.Contents = lastCharacter.empty() ? "" : lastCharacter == "\n" ? "\r\n" : "x";
    Log.Kept = Log.Contents.size();
    Log.Cleared = false;
    for (std::size_t slot = 0; slot < ChartCount; ++slot) {
        Charts.Points[slot].clear();
        Charts.Cleared[slot] = false;
    }
    Result = TClickResult{};
}

// Like the desktop's handler helper: an error that leaves the body is caught
// here and becomes the error box's text, whole (a pasted NUL included) and
// as the window's error box shows it; what the body wrote before it stays.
template <class Body>
const TClickResult* Click(Body&& body)
{
    Box.Shown.clear();
    try {
        body();
    } catch (const std::exception& e) {
        Result.Outcome = 2;
        Message = ErrorBoxTextOf(&e);
    } catch (...) {
        Result.Outcome = 2;
        Message = ErrorBoxTextOf(nullptr);
    }
    if (Result.Outcome == 0 && !Box.Shown.empty()) {
        Result.Outcome = 1;
        Message = Box.Shown.back();
    }
    if (Result.Outcome != 0) {
        Result.Message = Message.data();
        Result.MessageLength = std::int32_t(Message.size());
    }
    return &Result;
}

const TClickResult* RunClick(void (*run)(const TFieldTexts&, const TRunPorts&))
{
    TInputReader reader;
    TFieldTexts texts;
    for (std::string& text : texts) text = reader.Text();
    BeginClick(reader.Text());
    Click([&] { run(texts, TRunPorts{Log, Charts, Box}); });
    bool changed = false;
    for (std::size_t slot = 0; slot < ChartCount; ++slot) changed = changed || Charts.Cleared[slot] || !Charts.Points[slot].empty();
    if (changed) {
        if (run == RunFull) Legend = PreviousRunLegend(Shown, CurrentParams());
        Shown = CurrentParams();
    }
    WithoutCr(std::string_view(Log.Contents).substr(Log.Kept), Output);
    Result.LogCleared = Log.Cleared;
    Result.LogText = Output.data();
    Result.LogTextLength = std::int32_t(Output.size());
    for (std::size_t slot = 0; slot < ChartCount; ++slot) {
        Result.SeriesCleared[slot] = Charts.Cleared[slot];
        Result.PointCount[slot] = std::int32_t(Charts.Points[slot].size() / 2);
        Result.Points[slot] = Charts.Points[slot].data();
    }
    return &Result;
}

// Where the page finds each member of TClickResult: byte offsets and the size.
std::string ResultLayoutJson()
{
    std::string json = "{";
    AppendJsonNumber(json, "size", sizeof(TClickResult));
    AppendJsonNumber(json, "Outcome", offsetof(TClickResult, Outcome));
    AppendJsonNumber(json, "Message", offsetof(TClickResult, Message));
    AppendJsonNumber(json, "MessageLength", offsetof(TClickResult, MessageLength));
    AppendJsonNumber(json, "LogCleared", offsetof(TClickResult, LogCleared));
    AppendJsonNumber(json, "LogText", offsetof(TClickResult, LogText));
    AppendJsonNumber(json, "LogTextLength", offsetof(TClickResult, LogTextLength));
    AppendJsonNumber(json, "SeriesCleared", offsetof(TClickResult, SeriesCleared));
    AppendJsonNumber(json, "PointCount", offsetof(TClickResult, PointCount));
    AppendJsonNumber(json, "Points", offsetof(TClickResult, Points));
    CloseJson(json, '}');
    return json;
}

}  // namespace

extern "C" {

// Start-up: the decimal separator and the parameters the fields show.
// Returns, as JSON, what the page is built from: the fields in field order,
// the charts in slot order with their sizes, thresholds, look, menu and file
// formats, the buttons and the other controls' tab stops, the keys of an
// exercise link, and the layout of the result record.
EMSCRIPTEN_KEEPALIVE const char* StartUp()
{
    DecimalSeparator = '.';
    ResetToStartValues();
    Shown = CurrentParams();
    static std::string json;
    json = "{\"fields\":" + FieldsJson() + ",\"charts\":" + ChartsJson() + ",\"controls\":" + ControlsJson() +
           ",\"exerciseKeys\":" + ExerciseKeysJson() +
           ",\"resultLayout\":" + ResultLayoutJson() + "}";
    return json.c_str();
}

// "Vykresli" and "Krokuj": input area = the eight field texts, then the
// output area's last character (none when it is empty).
EMSCRIPTEN_KEEPALIVE const TClickResult* Vykresli() { return RunClick(RunFull); }
EMSCRIPTEN_KEEPALIVE const TClickResult* Krokuj() { return RunClick(RunStep); }

// "Pomoc": the log becomes the help text.
EMSCRIPTEN_KEEPALIVE const TClickResult* Pomoc()
{
    BeginClick({});
    Click([] { ShowHelp(Log); });
    WithoutCr(Log.Contents, Output);
    Result.LogCleared = 1;
    Result.LogText = Output.data();
    Result.LogTextLength = std::int32_t(Output.size());
    return &Result;
}

// "Ulož": input area = the output area's text; LogText holds the log file's
// bytes, Windows-1250 with CR LF.
EMSCRIPTEN_KEEPALIVE const TClickResult* LogFileBytes()
{
    TInputReader reader;
    const std::string text = WithCrLf(reader.Text());
    Result = TClickResult{};
    Output.clear();
    Click([&] { Output = ToWindows1250(text); });
    Result.LogText = Output.data();
    Result.LogTextLength = std::int32_t(Output.size());
    return &Result;
}

// A box's text shortened in the middle, as the window shortens a box's text
// that does not fit on the screen: input area = the text (UTF-8); the result
// is in the output area (OutputText), its length returned.
EMSCRIPTEN_KEEPALIVE std::int32_t ShortenText(std::int32_t keep)
{
    TInputReader reader;
    Output = ShortenedInTheMiddle(reader.Text(), std::size_t(keep));
    return std::int32_t(Output.size());
}

// The legend of the run kept for comparison when the last "Vykresli" that
// drew began: the parameters in which it differs from that "Vykresli"'s.
EMSCRIPTEN_KEEPALIVE const char* PreviousRunLegendText() { return Legend.c_str(); }

// The rest state of the parameters the last "Vykresli" or "Krokuj" read, as
// JSON: {"x": x*, "stable": ..., "text": the read-out}, or null where there is none.
EMSCRIPTEN_KEEPALIVE const char* RestStateJson()
{
    static std::string json;
    const std::optional<TRestState> rest = RestStateOf(CurrentParams());
    if (!rest) return "null";
    char x[32];
    std::snprintf(x, sizeof x, "%.17g", rest->Position);  // reads back as the same double
    json = std::string("{\"x\":") + x + ",\"stable\":" + (rest->Stability == TRestStability::Stable ? "true" : "false") + ',';
    AppendJsonText(json, "text", RestStateText(*rest));
    CloseJson(json, '}');
    return json.c_str();
}

// The last run's states for the mechanism panel's module (scene_api.cpp's
// PlayMainRun, which takes as many of them as the charts show): the length L
// of the trajectory's columns, the parameters the run read in the order of
// TModelParams' members, then L times t, x and v.
EMSCRIPTEN_KEEPALIVE const double* LastRunStates()
{
    constexpr std::size_t Head = 10, Length = std::tuple_size_v<TTable>;
    static std::array<double, Head + 3 * Length> numbers;
    const TModelParams& p = CurrentParams();
    const TTrajectory& run = LastTrajectory();
    numbers[0] = Length;
    numbers[1] = p.StepCount;
    numbers[2] = p.StepSize;
    numbers[3] = p.TransportVelocity;
    numbers[4] = p.Mass;
    numbers[5] = p.SpringConstant;
    numbers[6] = p.CoefA;
    numbers[7] = p.CoefB;
    numbers[8] = p.CoefC;
    numbers[9] = p.SpringRatio;
    std::copy(run.Time.begin(), run.Time.end(), numbers.begin() + Head);
    std::copy(run.Position.begin(), run.Position.end(), numbers.begin() + Head + Length);
    std::copy(run.Velocity.begin(), run.Velocity.end(), numbers.begin() + Head + 2 * Length);
    return numbers.data();
}

// A chart's points as the CSV "Uložiť body ako CSV…" saves: input area =
// `count` points and then `previousCount` points of the run kept for
// comparison, each x and y as doubles. The CSV is in the output area
// (OutputText), its length returned.
EMSCRIPTEN_KEEPALIVE std::int32_t ChartPointsCsv(std::int32_t slot, std::int32_t count, std::int32_t previousCount)
{
    if (slot < 1 || slot > std::int32_t(ChartCount)) return 0;
    std::vector<TPoint> points(std::size_t(std::max(count, 0))), previous(std::size_t(std::max(previousCount, 0)));
    if (Input.size() < (points.size() + previous.size()) * 16) return 0;
    TInputReader reader;
    for (auto* series : {&points, &previous})
        for (TPoint& point : *series) {
            point.first = reader.Number();
            point.second = reader.Number();
        }
    const TChartRow& chart = ChartOfSlot(slot);
    Output = PointsCsv(chart.XQuantity, chart.YQuantity, points, previous);
    return std::int32_t(Output.size());
}

// The read-out of point (x, y) of chart `slot`: "čas = 12.3, súradnica = 4.5678"
// in the output area, its length returned.
EMSCRIPTEN_KEEPALIVE std::int32_t PointReadoutText(std::int32_t slot, double x, double y)
{
    if (slot < 1 || slot > std::int32_t(ChartCount)) return 0;
    const TChartRow& chart = ChartOfSlot(slot);
    Output = PointReadout(chart.XQuantity, chart.YQuantity, {x, y});
    return std::int32_t(Output.size());
}

// Any change of a field's text.
EMSCRIPTEN_KEEPALIVE void FieldChanged() { RestartStepSequence(); }

// The keystroke filter of field `field` (0 for Edit1): input area = the
// field's text as UTF-16. Returns 1 when the typed character may pass.
EMSCRIPTEN_KEEPALIVE std::int32_t KeyPassesInField(std::int32_t field, std::int32_t key, std::int32_t selectionStart)
{
    if (field < 0 || field >= std::int32_t(ParamFields.size())) return 0;
    return KeyPassesOnInput(ParamFields[std::size_t(field)].Filter, key, selectionStart);
}

// Whether a link's value for key `key` (of ExerciseKeys, a field's or a sweep
// input's) is taken: input area = the value as UTF-16. Returns 1 or 0, in
// time proportional to the value's length, however long.
EMSCRIPTEN_KEEPALIVE std::int32_t ExerciseValueTaken(std::int32_t key)
{
    const std::vector<TExerciseKey>& keys = ExerciseKeys();
    if (key < 0 || key >= std::int32_t(keys.size())) return 0;
    const char16_t separator = static_cast<unsigned char>(DecimalSeparator);
    return ExerciseValueTypable(keys[std::size_t(key)], InputUtf16(), separator);
}

// What a link's value names for key `key` (of ExerciseKeys: the sweep's
// mode, the view or the map's parameter): input area = the value (a text);
// returns its place in its list, or -1.
EMSCRIPTEN_KEEPALIVE std::int32_t ExerciseChoice(std::int32_t key)
{
    const std::vector<TExerciseKey>& keys = ExerciseKeys();
    if (key < 0 || key >= std::int32_t(keys.size())) return -1;
    TInputReader reader;
    return ExerciseChoiceNamed(keys[std::size_t(key)], reader.Text()).value_or(-1);
}

}  // extern "C"
