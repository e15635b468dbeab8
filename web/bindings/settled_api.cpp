// The settled-motion part of the analysis panel, in the sweep module: the
// page hands it the request's texts (the sweep's, or the map's and the row of
// the clicked cell) and the clicked speed's row, or the cell, and reads the
// motion (sweep/settled_motion.h), its read-outs and its CSV back. The motion
// shown stays here until the next one, for its texts and CSV.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/chart_readout.h"
#include "sweep/settled_motion.h"
#include "sweep/settled_motion_table.h"
#include "web/bindings/binding_io.h"
#include "web/bindings/json_text.h"
#include "web/bindings/sweep_rows.h"

namespace {

TSettledMotion Motion;

// What the part and its charts are built from.
std::string TablesJson()
{
    std::string json = "{";
    AppendJsonText(json, "title", SettledPartTitle);
    AppendJsonText(json, "play", SettledPlayText);
    AppendJsonText(json, "phaseTitle", SettledPhaseTitle);
    AppendJsonText(json, "timeTitle", SettledTimeTitle);
    AppendJsonText(json, "axisPosition", SettledAxisPosition);
    AppendJsonText(json, "axisVelocity", SettledAxisVelocity);
    AppendJsonText(json, "axisTime", SettledAxisTime);
    AppendJsonNumber(json, "width", SettledChartWidth);
    AppendJsonNumber(json, "height", SettledChartHeight);
    AppendJsonText(json, "slipColour", ColourText(SettledSlipColour));
    AppendJsonText(json, "stuckColour", ColourText(SettledStuckColour));
    AppendJsonText(json, "restColour", ColourText(SettledRestColour));
    AppendJsonText(json, "slipLegend", SettledSlipLegend);
    AppendJsonText(json, "stuckLegend", SettledStuckLegend);
    AppendJsonText(json, "restLegend", SettledRestLegend);
    CloseJson(json, '}');
    return json;
}

// The numbers of the clicked row that the motion needs.
struct TClickedRow {
    double Speed, EndX, EndV;
    std::int32_t Regime;
};

// Motion = the settled motion at `clicked` of the sweep `read` makes of the
// input area; as SettledMotionRun returns.
std::int32_t RunMotion(const std::function<std::optional<TSweepRequest>(TMessageBox&)>& read, TClickedRow clicked)
{
    Motion = {};
    TRecordingBox box;
    std::optional<TSweepRequest> request;
    try {
        request = read(box);
    } catch (const std::exception& e) {
        Output = ErrorBoxTextOf(&e);
        return -1;
    }
    if (!request) {
        Output = LastShown(box);
        return -1;
    }
    TSweepRow row;
    row.Speed = clicked.Speed;
    row.EndX = clicked.EndX;
    row.EndV = clicked.EndV;
    row.Regime = static_cast<TSweepRegime>(clicked.Regime);
    Motion = SettledMotionOf(*request, row);
    return std::int32_t(Motion.T.size());
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* SettledTables()
{
    static std::string json;
    json = TablesJson();
    return json.c_str();
}

// The settled motion at one speed of the sweep shown: input area as for
// ReadRequest (the sweep's texts); `mode` as there; the row's speed, end
// state and regime's number. Returns how many states it shows (0 with an
// error, which SettledMotionTexts names), or -1 with the error box's text in
// the output when the texts do not pass (they did when the sweep ran).
EMSCRIPTEN_KEEPALIVE std::int32_t SettledMotionRun(std::int32_t mode, double speed, double endX, double endV,
                                                  std::int32_t regime)
{
    return RunMotion([mode](TMessageBox& box) { return ReadRequestFromInput(ModeOf(mode), box); },
                     {speed, endX, endV, regime});
}

// The same for a cell of the map shown: input area as for ReadMap (the
// map's texts), `mode` and `param` as there; the sweep is the one of the
// cell's row `mapRow` (MapRowRequest), then the cell's numbers as above.
EMSCRIPTEN_KEEPALIVE std::int32_t SettledMotionRunMapRow(std::int32_t mode, std::int32_t param, std::int32_t mapRow,
                                                        double speed, double endX, double endV, std::int32_t regime)
{
    return RunMotion(
        [=](TMessageBox& box) -> std::optional<TSweepRequest> {
            const std::optional<TMapRequest> map = ReadMapFromInput(mode, param, box);
            if (!map) return std::nullopt;
            return MapRowRequest(*map, std::size_t(std::max(mapRow, 0)));
        },
        {speed, endX, endV, regime});
}

// The states shown: every t, then every x, every v, every stuck (1 or 0).
EMSCRIPTEN_KEEPALIVE const double* SettledMotionStates()
{
    const std::size_t n = Motion.T.size();
    Numbers.assign(4 * n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        Numbers[i] = Motion.T[i];
        Numbers[n + i] = Motion.X[i];
        Numbers[2 * n + i] = Motion.V[i];
        Numbers[3 * n + i] = Motion.Stuck[i];
    }
    return Numbers.data();
}

// x* (NaN without a rest state), periodic (1 or 0), period, amplitude, share
// stuck, A(v0) (NaN unless pure slip), the first state's step; then the
// parameters: m, k, a, b, c, h, v0.
EMSCRIPTEN_KEEPALIVE const double* SettledMotionSummary()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TModelParams& p = Motion.Params;
    Numbers = {Motion.RestPosition.value_or(nan), Motion.Periodic ? 1.0 : 0.0, Motion.Period, Motion.Amplitude,
               Motion.StuckShare, Motion.AveragedAmplitude.value_or(nan), double(Motion.FirstStep),
               p.Mass, p.SpringConstant, p.CoefA, p.CoefB, p.CoefC, p.StepSize, p.TransportVelocity};
    return Numbers.data();
}

// The heading, then the read-out lines, one a line, in the output; returns
// its length.
EMSCRIPTEN_KEEPALIVE std::int32_t SettledMotionTexts()
{
    Output = SettledMotionHeading(Motion);
    for (const std::string& line : SettledMotionReadouts(Motion)) Output += '\n' + line;
    return std::int32_t(Output.size());
}

// The read-out of state `index`, or of the rest state's mark for -1.
EMSCRIPTEN_KEEPALIVE std::int32_t SettledMotionPointText(std::int32_t index)
{
    if (index < 0) Output = SettledRestText(Motion);
    else Output = std::size_t(index) < Motion.T.size() ? SettledStateText(Motion, std::size_t(index)) : std::string();
    return std::int32_t(Output.size());
}

// What the pointer at (x, y) reads on the part's phase portrait (`phase` 1)
// or its chart over time: -1 nothing, -2 the rest state's mark (the phase
// portrait's), else the state's index. The axes' scales are given as
// lower, upper, origin and length (model/chart_pixels.h); every state is
// looked at, a phase portrait being in no order of x (model/chart_readout.h).
EMSCRIPTEN_KEEPALIVE std::int32_t SettledMotionReadTarget(std::int32_t phase, double xLower, double xUpper,
                                                          double xOrigin, double xLength, double yLower, double yUpper,
                                                          double yOrigin, double yLength, double x, double y)
{
    const TAxisScale xScale{{xLower, xUpper}, xOrigin, xLength};
    const TAxisScale yScale{{yLower, yUpper}, yOrigin, yLength};
    std::optional<TPixelPoint> mark;
    if (phase && Motion.RestPosition && !Motion.T.empty()) mark = TPixelPoint{*Motion.RestPosition, 0};
    const TReadTarget target = phase ? ReadTargetOfAll(mark, Motion.X, Motion.V, xScale, yScale, {x, y})
                                     : ReadTargetOfAll(mark, Motion.T, Motion.X, xScale, yScale, {x, y});
    if (target.What == TReadTarget::Mark) return -2;
    if (target.What == TReadTarget::Nothing) return -1;
    return std::int32_t(target.Index);
}

// The motion's CSV in the output; returns its length.
EMSCRIPTEN_KEEPALIVE std::int32_t SettledMotionCsvText()
{
    Output = SettledMotionCsv(Motion);
    return std::int32_t(Output.size());
}

}  // extern "C"
