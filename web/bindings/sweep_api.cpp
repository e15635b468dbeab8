// The page's door into the belt-speed sweep (sweep/), a WebAssembly module of
// its own beside the core, so the page's core stays as it is. The page loads
// it once for the analysis panel (its inputs, checks, marks, read-outs and
// CSV) and once in each Web Worker, which computes a part of a sweep.
// Texts come in through the input area as in core_api.cpp; rows cross
// as packed doubles (RowDoubles per row) with their messages beside them.
// While a part or stretch runs, the module's onProgress(laneSteps) is called
// after every few thousand steps, so that a worker can tell the page how far it is.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/param_table.h"
#include "runs/memory_sinks.h"
#include "runs/number_text.h"
#include "sweep/diagram_table.h"
#include "sweep/lanes.h"
#include "sweep/mark_curves.h"
#include "sweep/sweep.h"
#include "sweep/sweep_csv.h"
#include "sweep/sweep_marks.h"
#include "sweep/sweep_texts.h"
#include "web/bindings/binding_io.h"
#include "web/bindings/json_text.h"
#include "web/bindings/map_api.h"
#include "web/bindings/sweep_rows.h"

namespace {

std::vector<TSweepRow> Rows;  // of the last part run here
std::optional<TSweepRequest> Request;  // the last request that passed the checks
std::optional<TSweepRequest> Continued;  // the continued sweep under way in this worker ...
TContinuedState ContinuedAt;              // ... and where it stands

// Rows into Numbers, RowDoubles each, for PartRows; their count.
std::int32_t PackRows()
{
    Numbers.clear();
    for (const TSweepRow& row : Rows) AppendRowNumbers(Numbers, row);
    return std::int32_t(Rows.size());
}

// Rows written by the page: their count, RowDoubles doubles each, then each
// row's message as a length-prefixed text.
std::vector<TSweepRow> ReadRows(TInputReader& reader)
{
    std::vector<TSweepRow> rows(reader.Word());
    for (TSweepRow& row : rows) row = ReadRowNumbers(reader);
    for (TSweepRow& row : rows) row.Message = reader.Text();
    return rows;
}

void AppendMark(std::string& json, std::string_view name, std::string_view legend, std::uint32_t colour)
{
    AppendJsonString(json, name);
    json += ":{";
    AppendJsonText(json, "legend", legend);
    AppendJsonText(json, "colour", ColourText(colour));
    CloseJson(json, '}');
    json += ',';
}

std::string TablesJson()
{
    std::string json = "{\"inputs\":[";
    for (const TSweepInputRow& input : SweepInputs) {
        json += '{';
        AppendJsonText(json, "label", input.Label);
        AppendJsonText(json, "startText", input.StartText);
        AppendJsonText(json, "hint", input.Hint);
        AppendJsonText(json, "filter", FilterName(input.Filter));
        CloseJson(json, '}');
        json += ',';
    }
    CloseJson(json, ']');
    json += ",\"modes\":[";
    for (const std::string_view mode : {ModeFromRestName, ModeContinuedUpName, ModeContinuedDownName}) {
        AppendJsonString(json, mode);
        json += ',';
    }
    CloseJson(json, ']');
    json += ",\"regimes\":[";
    for (const TRegimeStyle& style : RegimeStyles) {
        json += '{';
        AppendJsonNumber(json, "regime", static_cast<int>(style.Regime));
        AppendJsonText(json, "name", RegimeText(style.Regime));
        AppendJsonText(json, "colour", ColourText(style.Colour));
        CloseJson(json, '}');
        json += ',';
    }
    CloseJson(json, ']');
    json += ",\"marks\":{";
    AppendMark(json, "equilibrium", MarkEquilibriumLegend, EquilibriumColour);
    AppendMark(json, "amplitude", MarkAmplitudeLegend, AmplitudeColour);
    AppendMark(json, "instability", MarkInstabilityLegend, InstabilityColour);
    AppendMark(json, "stickSlip", MarkStickSlipLegend, StickSlipColour);
    CloseJson(json, '}');
    json += ',';
    AppendMapTables(json);
    AppendJsonText(json, "modeLabel", SweepModeLabel);
    AppendJsonText(json, "title", DiagramTitle);
    AppendJsonText(json, "axisSpeed", SweepAxisSpeed);
    AppendJsonText(json, "axisPosition", SweepAxisPosition);
    AppendJsonNumber(json, "width", DiagramWidth);
    AppendJsonNumber(json, "height", DiagramHeight);
    AppendJsonNumber(json, "curvePoints", MarkCurvePoints);
    AppendJsonNumber(json, "groupLanes", GroupLanes);
    AppendJsonNumber(json, "rowDoubles", RowDoubles);
    AppendJsonNumber(json, "errorRegime", static_cast<int>(TSweepRegime::Error));
    for (const TParamField& field : ParamFields)
        if (field.FloatValue == &TModelParams::TransportVelocity) AppendJsonText(json, "beltSpeedControl", field.Control);
    CloseJson(json, '}');
    return json;
}

}  // namespace

extern "C" {

// Start-up: the decimal separator, and as JSON what the panel and its diagram
// are built from.
EMSCRIPTEN_KEEPALIVE const char* SweepStartUp()
{
    DecimalSeparator = '.';
    static std::string json;
    json = TablesJson();
    return json.c_str();
}

// The keystroke filter of sweep input `input` (0 for "od"): input area = the
// input's text as UTF-16. Returns 1 when the typed character may pass.
EMSCRIPTEN_KEEPALIVE std::int32_t KeyPassesInSweepInput(std::int32_t input, std::int32_t key,
                                                        std::int32_t selectionStart)
{
    if (input < 0 || input >= std::int32_t(SweepInputs.size())) return 0;
    return KeyPassesOnInput(SweepInputs[std::size_t(input)].Filter, key, selectionStart);
}

// "Spustiť": input area = the eight field texts, then the four sweep texts;
// `mode` 0 from rest, 1 continued up, 2 continued down. Returns 0 when the
// sweep may run (RequestSummary and MarkCurves tell of it), 1 for the range
// message and 2 for the error box, with the box's text in the output
// (OutputText, OutputLength).
EMSCRIPTEN_KEEPALIVE std::int32_t ReadRequest(std::int32_t mode)
{
    Request.reset();
    Output.clear();
    TRecordingBox box;
    try {
        Request = ReadRequestFromInput(ModeOf(mode), box);
    } catch (const std::exception& e) {
        Output = ErrorBoxTextOf(&e);
        return 2;
    } catch (...) {
        Output = ErrorBoxTextOf(nullptr);
        return 2;
    }
    if (!Request) {
        Output = LastShown(box);
        return 1;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE std::int32_t OutputLength() { return std::int32_t(Output.size()); }

// The last request that passed: count, steps, from, to.
EMSCRIPTEN_KEEPALIVE const double* RequestSummary()
{
    Numbers.assign(4, 0);
    if (Request) {
        const TSweepSettings& s = Request->Settings;
        Numbers = {double(s.Count), double(s.Steps), s.From, s.To};
    }
    return Numbers.data();
}

// The analytic marks of the last request that passed: v_H, v_S, then
// MarkCurvePoints points over its speeds, each v0, x*, x* + A, x* - A; NaN
// where a mark does not exist.
EMSCRIPTEN_KEEPALIVE const double* MarkCurves()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Numbers.assign(2 + 4 * std::size_t(MarkCurvePoints), nan);
    if (!Request) return Numbers.data();
    const TModelParams& params = Request->Params;
    const double from = Request->Settings.From, to = Request->Settings.To;
    Numbers[0] = InstabilitySpeed(params).value_or(nan);
    Numbers[1] = StickSlipSpeed(params).value_or(nan);
    std::size_t at = 2;
    for (const TMarkCurvePoint& point : MarkCurves(params, from, to)) {  // where the window draws them too
        Numbers[at++] = point.Speed;
        Numbers[at++] = point.Equilibrium;
        Numbers[at++] = point.Above;
        Numbers[at++] = point.Below;
    }
    return Numbers.data();
}

// In a worker: the speeds [first, last) of a sweep, each from rest. Input area
// as for ReadRequest. Returns the number of rows (PartRows, PartMessage), or
// -1 with the error box's text in the output.
EMSCRIPTEN_KEEPALIVE std::int32_t RunPart(std::int32_t mode, std::int32_t first, std::int32_t last)
{
    Rows.clear();
    TRecordingBox box;
    try {
        const std::optional<TSweepRequest> request = ReadRequestFromInput(ModeOf(mode), box);
        if (!request) {
            Output = LastShown(box);
            return -1;
        }
        Rows = RunSweepPart(*request, std::size_t(std::max(first, 0)), std::size_t(std::max(last, 0)), &StartControl());
    } catch (const std::exception& e) {
        Output = ErrorBoxTextOf(&e);
        return -1;
    }
    return PackRows();
}

// In a worker: a continued sweep (mode 1 or 2) from its first speed, from
// rest. Input area as for ReadRequest. Returns 0, or -1 with the error box's
// text in the output.
EMSCRIPTEN_KEEPALIVE std::int32_t BeginContinued(std::int32_t mode)
{
    Continued.reset();
    ContinuedAt = {};
    TRecordingBox box;
    try {
        Continued = ReadRequestFromInput(ModeOf(mode), box);
        if (!Continued) Output = LastShown(box);
    } catch (const std::exception& e) {
        Output = ErrorBoxTextOf(&e);
    }
    return Continued ? 0 : -1;
}

// The continued sweep's next `count` speeds, each from where the one before
// ended, in the order they ran (descending going down). Returns the number of
// rows (PartRows, PartMessage): 0 once every speed is done.
EMSCRIPTEN_KEEPALIVE std::int32_t RunStretch(std::int32_t count)
{
    Rows.clear();
    if (Continued) {
        Rows = RunContinuedStretch(*Continued, ContinuedAt, std::size_t(std::max(count, 0)), &StartControl());
    }
    return PackRows();
}

EMSCRIPTEN_KEEPALIVE const double* PartRows() { return Numbers.data(); }

// The message of row `index` of the last part ("" unless it is "chyba").
EMSCRIPTEN_KEEPALIVE const char* PartMessage(std::int32_t index)
{
    return index >= 0 && std::size_t(index) < Rows.size() ? Rows[std::size_t(index)].Message.c_str() : "";
}

// The CSV of rows (input area: rows as ReadRows reads them) in the output;
// returns its length.
EMSCRIPTEN_KEEPALIVE std::int32_t RowsCsv()
{
    TInputReader reader;
    Output = SweepCsv(ReadRows(reader));
    return std::int32_t(Output.size());
}

// The read-out of one row (input area: one row as ReadRows reads it).
EMSCRIPTEN_KEEPALIVE std::int32_t RowText()
{
    TInputReader reader;
    const std::vector<TSweepRow> rows = ReadRows(reader);
    Output = rows.empty() ? std::string() : SweepRowText(rows.front());
    return std::int32_t(Output.size());
}

// A speed as the belt-speed field shows a typed value of it.
EMSCRIPTEN_KEEPALIVE std::int32_t SpeedText(double speed)
{
    Output = NumberText(speed);
    return std::int32_t(Output.size());
}

}  // extern "C"
