#include "sweep/sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>

#include "model/app_error.h"
#include "model/check_ranges.h"
#include "model/oscillator.h"
#include "model/param_table.h"
#include "sweep/lanes.h"
#include "runs/shortest_number.h"
#include "sweep/sweep_texts.h"

namespace {

const TParamField& BeltSpeedField()
{
    static const TParamField& field = *std::find_if(ParamFields.begin(), ParamFields.end(), [](const TParamField& f) {
        return f.FloatValue == &TModelParams::TransportVelocity;
    });
    return field;
}

[[noreturn]] void RaiseSpeedRange()
{
    const TParamRange& r = BeltSpeedField().Range;
    std::string interval = "<";
    AppendShortestNumber(interval, r.Lower);
    interval += "; ";
    AppendShortestNumber(interval, r.Upper);
    interval += '>';
    std::string message(MsgSweepSpeedRange);
    message.replace(message.find('%'), 1, interval);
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
    for (double speed : SweepSpeeds(s.From, s.To, s.Count)) CheckSpeed(speed);
}

constexpr double Infinity = std::numeric_limits<double>::infinity();

// How often a running lane group looks at the cancel flag and reports progress.
constexpr std::int64_t ChunkSteps = 4096;

// The three stretches of a speed's steps: unmeasured, the first measured half
// (A1) and the rest (A2).
struct TPhases {
    std::int64_t Lead, First, Second;
};

TPhases PhasesOf(std::int32_t steps)
{
    const std::int64_t measured = steps / 5;
    return {steps - measured, measured / 2, measured - measured / 2};
}

void AddProgress(TSweepControl* control, std::int64_t laneSteps)
{
    if (!control) return;
    control->LaneStepsDone.fetch_add(laneSteps, std::memory_order_relaxed);
    if (control->AfterChunk) control->AfterChunk(*control);
}

bool Cancelled(const TSweepControl* control)
{
    return control && control->Cancel.load(std::memory_order_relaxed);
}

struct TExtremes {
    double Min1, Max1, Min2, Max2, WMax;
};

void FillRow(TSweepRow& row, double endX, double endV, const TExtremes& e)
{
    row.EndX = endX;
    row.EndV = endV;
    if (!std::isfinite(endX) || !std::isfinite(endV)) {
        row.Regime = TSweepRegime::Error;
        row.Message = MsgOverflow;
        return;
    }
    // Ties keep the first half's value, as one running minimum would.
    row.XMin = e.Min2 < e.Min1 ? e.Min2 : e.Min1;
    row.XMax = e.Max2 > e.Max1 ? e.Max2 : e.Max1;
    row.WMax = e.WMax;
    row.A1 = (e.Max1 - e.Min1) / 2;
    row.A2 = (e.Max2 - e.Min2) / 2;
    row.Regime = ClassifyRegime(row.Speed, row.XMin, row.WMax, row.A1, row.A2);
}

// Runs `steps` steps of one phase in chunks; false when cancelled first.
template <class Advance>
bool RunPhase(std::int64_t steps, std::int64_t lanes, TSweepControl* control, Advance advance)
{
    while (steps > 0) {
        if (Cancelled(control)) return false;
        const std::int64_t chunk = std::min(steps, ChunkSteps);
        advance(chunk);
        steps -= chunk;
        AddProgress(control, chunk * lanes);
    }
    return true;
}

// One lane group from rest: rows[0 .. count) get the speeds' outcomes, unless
// the sweep is cancelled first.
void RunGroup(const TLaneConstants& k, std::int32_t steps, std::span<TSweepRow> rows, TSweepControl* control)
{
    const int count = static_cast<int>(rows.size());
    TLaneGroup g{};
    for (int i = 0; i < GroupLanes; ++i) g.V0[i] = rows[i < count ? i : 0].Speed;  // padding repeats a speed
    const TPhases phases = PhasesOf(steps);
    const auto advance = [&](bool measure) { return [&, measure](std::int64_t n) { AdvanceGroup(k, g, measure, n); }; };
    const auto resetX = [&] { std::fill_n(g.XMin, GroupLanes, Infinity), std::fill_n(g.XMax, GroupLanes, -Infinity); };

    if (!RunPhase(phases.Lead, count, control, advance(false))) return;
    resetX();
    std::fill_n(g.WMax, GroupLanes, -Infinity);
    if (!RunPhase(phases.First, count, control, advance(true))) return;
    TExtremes e[GroupLanes];
    for (int i = 0; i < count; ++i) e[i].Min1 = g.XMin[i], e[i].Max1 = g.XMax[i];
    resetX();
    if (!RunPhase(phases.Second, count, control, advance(true))) return;
    for (int i = 0; i < count; ++i) {
        e[i].Min2 = g.XMin[i], e[i].Max2 = g.XMax[i], e[i].WMax = g.WMax[i];
        FillRow(rows[i], g.X[i], g.V[i], e[i]);
    }
    if (control) control->SpeedsDone.fetch_add(count, std::memory_order_relaxed);
}

// One speed from the given state, alone; false when cancelled first.
bool RunSingle(const TLaneConstants& k, std::int32_t steps, TSweepRow& row, double x, double v,
               TSweepControl* control)
{
    TLaneState s;
    s.V0 = row.Speed;
    s.X = x;
    s.V = v;
    const TPhases phases = PhasesOf(steps);
    const auto advance = [&](bool measure) { return [&, measure](std::int64_t n) { AdvanceSingle(k, s, measure, n); }; };
    TExtremes e;
    if (!RunPhase(phases.Lead, 1, control, advance(false))) return false;
    s.XMin = Infinity, s.XMax = -Infinity, s.WMax = -Infinity;
    if (!RunPhase(phases.First, 1, control, advance(true))) return false;
    e.Min1 = s.XMin, e.Max1 = s.XMax;
    s.XMin = Infinity, s.XMax = -Infinity;
    if (!RunPhase(phases.Second, 1, control, advance(true))) return false;
    e.Min2 = s.XMin, e.Max2 = s.XMax, e.WMax = s.WMax;
    FillRow(row, s.X, s.V, e);
    if (control) control->SpeedsDone.fetch_add(1, std::memory_order_relaxed);
    return true;
}

std::vector<TSweepRow> EmptyRows(const TSweepRequest& request)
{
    const std::vector<double> speeds = SweepSpeeds(request.Settings.From, request.Settings.To, request.Settings.Count);
    std::vector<TSweepRow> rows(speeds.size());
    for (std::size_t i = 0; i < speeds.size(); ++i) rows[i].Speed = speeds[i];
    return rows;
}

// The next `count` speeds of a continued sweep from `state` into `rows`
// (indexed as the speeds); false when cancelled first.
bool RunStretch(const TSweepRequest& request, std::span<TSweepRow> rows, TContinuedState& state, std::size_t count,
                TSweepControl* control)
{
    const TLaneConstants k = LaneConstantsOf(request.Params);
    const bool up = request.Settings.Mode == TSweepMode::ContinuedUp;
    for (; count > 0 && state.Next < rows.size(); --count, ++state.Next) {
        TSweepRow& row = rows[up ? state.Next : rows.size() - 1 - state.Next];
        if (!RunSingle(k, request.Settings.Steps, row, state.X, state.V, control)) return false;
        // A failed speed leaves no state to continue from: the next one starts
        // from rest, as a sweep's first speed does.
        const bool failed = row.Regime == TSweepRegime::Error;
        state.X = failed ? 0 : row.EndX;
        state.V = failed ? 0 : row.EndV;
    }
    return true;
}

void RunContinued(const TSweepRequest& request, std::vector<TSweepRow>& rows, TSweepControl* control)
{
    TContinuedState state;
    RunStretch(request, rows, state, rows.size(), control);
}

// Lane groups of rows, taken by `threads` threads in turn.
void RunFromRest(const TSweepRequest& request, std::span<TSweepRow> rows, TSweepControl* control, unsigned threads)
{
    const TLaneConstants k = LaneConstantsOf(request.Params);
    const std::size_t groups = (rows.size() + GroupLanes - 1) / GroupLanes;
    if (groups == 0) return;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t g; (g = next.fetch_add(1, std::memory_order_relaxed)) < groups;) {
            const std::size_t first = g * GroupLanes;
            RunGroup(k, request.Settings.Steps, rows.subspan(first, std::min<std::size_t>(GroupLanes, rows.size() - first)),
                     control);
        }
    };
    threads = static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), groups));
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (unsigned i = 1; i < threads; ++i) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those running take the other groups
        }
    }
    work();
    for (std::thread& t : pool) t.join();
}

}  // namespace

TSweepTexts StartSweepTexts()
{
    return {std::string(SweepInputs[0].StartText), std::string(SweepInputs[1].StartText),
            std::string(SweepInputs[2].StartText), std::string(SweepInputs[3].StartText)};
}

std::vector<double> SweepSpeeds(double from, double to, std::int32_t count)
{
    std::vector<double> speeds(static_cast<std::size_t>(std::max(count, 0)));
    if (count == 1) speeds[0] = from;
    if (count < 2) return speeds;
    const double delta = to - from;
    const double div = count - 1;
    const double step = delta / div;
    for (std::int32_t i = 0; i < count; ++i) {
        const double index = i;
        // numpy falls back to (i / div) * delta where the step underflows to 0.
        speeds[i] = (step == 0 ? index / div * delta : index * step) + from;
    }
    speeds[count - 1] = to;
    return speeds;
}

std::optional<TSweepRequest> ReadSweepRequest(const TFieldTexts& fields, const TSweepTexts& sweep, TSweepMode mode,
                                              TMessageBox& box)
{
    TModelParams params;
    ReadParams(params, fields);
    if (!CheckRanges(params, box)) return std::nullopt;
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

std::string_view RegimeText(TSweepRegime regime)
{
    switch (regime) {
    case TSweepRegime::NotDone: break;
    case TSweepRegime::Growing: return RegimeGrowing;
    case TSweepRegime::Decaying: return RegimeDecaying;
    case TSweepRegime::Rest: return RegimeRest;
    case TSweepRegime::StickSlip: return RegimeStickSlip;
    case TSweepRegime::PureSlip: return RegimePureSlip;
    case TSweepRegime::Error: return RegimeError;
    }
    return "";
}

TSweepRegime ClassifyRegime(double v0, double xMin, double wMax, double a1, double a2)
{
    if (a2 > 1.01 * a1) return TSweepRegime::Growing;
    if (a2 < 0.99 * a1) return TSweepRegime::Decaying;
    if (a2 <= 1e-9 * (1 + std::fabs(xMin))) return TSweepRegime::Rest;
    if (wMax >= -0.01 * std::max(1.0, std::fabs(v0))) return TSweepRegime::StickSlip;
    return TSweepRegime::PureSlip;
}

std::int64_t TotalLaneSteps(const TSweepRequest& request)
{
    return std::int64_t{request.Settings.Count} * request.Settings.Steps;
}

std::vector<TSweepRow> RunSweep(const TSweepRequest& request, TSweepControl* control, unsigned threads)
{
    std::vector<TSweepRow> rows = EmptyRows(request);
    if (request.Settings.Mode != TSweepMode::FromRest) {
        RunContinued(request, rows, control);
        return rows;
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 1;  // the page spreads a sweep over Web Workers instead
#else
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
#endif
    RunFromRest(request, rows, control, threads);
    return rows;
}

std::vector<TSweepRow> RunSweepPart(const TSweepRequest& request, std::size_t first, std::size_t last,
                                    TSweepControl* control)
{
    std::vector<TSweepRow> rows = EmptyRows(request);
    last = std::min(last, rows.size());
    first = std::min(first, last);
    std::vector<TSweepRow> part(rows.begin() + first, rows.begin() + last);
    RunFromRest(request, part, control, 1);
    return part;
}

std::vector<TSweepRow> RunContinuedStretch(const TSweepRequest& request, TContinuedState& state, std::size_t count,
                                           TSweepControl* control)
{
    const std::vector<double> speeds = SweepSpeeds(request.Settings.From, request.Settings.To, request.Settings.Count);
    std::vector<TSweepRow> rows(speeds.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Speed = speeds[i];
    const bool up = request.Settings.Mode == TSweepMode::ContinuedUp;
    const std::size_t first = state.Next;
    RunStretch(request, rows, state, count, control);
    std::vector<TSweepRow> run;
    for (std::size_t n = first; n < state.Next; ++n) run.push_back(std::move(rows[up ? n : rows.size() - 1 - n]));
    return run;
}
