#include "sweep/sweep.h"

#include <algorithm>
#include <limits>
#include <span>

#include "sweep/lanes.h"
#include "sweep/task_threads.h"

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// How often a running lane group looks at the cancel flag and reports progress.
constexpr std::int64_t ChunkSteps = 4096;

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
    const TSweepPhases phases = SweepPhasesOf(steps);
    const auto advance = [&](bool measure) { return [&, measure](std::int64_t n) { AdvanceGroup(k, g, measure, n); }; };
    const auto resetX = [&] { std::fill_n(g.XMin, GroupLanes, Infinity), std::fill_n(g.XMax, GroupLanes, -Infinity); };

    if (!RunPhase(phases.Lead, count, control, advance(false))) return;
    resetX();
    std::fill_n(g.WMax, GroupLanes, -Infinity);
    if (!RunPhase(phases.First, count, control, advance(true))) return;
    TSweepExtremes e[GroupLanes];
    for (int i = 0; i < count; ++i) e[i].Min1 = g.XMin[i], e[i].Max1 = g.XMax[i];
    resetX();
    if (!RunPhase(phases.Second, count, control, advance(true))) return;
    for (int i = 0; i < count; ++i) {
        e[i].Min2 = g.XMin[i], e[i].Max2 = g.XMax[i], e[i].WMax = g.WMax[i];
        FillSweepRow(rows[i], g.X[i], g.V[i], e[i]);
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
    const TSweepPhases phases = SweepPhasesOf(steps);
    const auto advance = [&](bool measure) { return [&, measure](std::int64_t n) { AdvanceSingle(k, s, measure, n); }; };
    TSweepExtremes e;
    if (!RunPhase(phases.Lead, 1, control, advance(false))) return false;
    s.XMin = Infinity, s.XMax = -Infinity, s.WMax = -Infinity;
    if (!RunPhase(phases.First, 1, control, advance(true))) return false;
    e.Min1 = s.XMin, e.Max1 = s.XMax;
    s.XMin = Infinity, s.XMax = -Infinity;
    if (!RunPhase(phases.Second, 1, control, advance(true))) return false;
    e.Min2 = s.XMin, e.Max2 = s.XMax, e.WMax = s.WMax;
    FillSweepRow(row, s.X, s.V, e);
    if (control) control->SpeedsDone.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// One row per speed, nothing computed yet.
std::vector<TSweepRow> EmptyRows(const TSweepRequest& request)
{
    const std::vector<double> speeds = SweepSpeeds(request);
    std::vector<TSweepRow> rows(speeds.size());
    for (std::size_t i = 0; i < speeds.size(); ++i) rows[i].Speed = speeds[i];
    return rows;
}

// Index into the ascending rows of the n-th speed a continued sweep runs.
std::size_t ContinuedIndex(const TSweepRequest& request, std::size_t rowCount, std::size_t n)
{
    return request.Settings.Mode == TSweepMode::ContinuedUp ? n : rowCount - 1 - n;
}

// The next `count` speeds of a continued sweep from `state` into `rows`
// (indexed as the speeds); false when cancelled first.
bool RunStretch(const TSweepRequest& request, std::span<TSweepRow> rows, TContinuedState& state, std::size_t count,
                TSweepControl* control)
{
    const TLaneConstants k = LaneConstantsOf(request.Params);
    for (; count > 0 && state.Next < rows.size(); --count, ++state.Next) {
        TSweepRow& row = rows[ContinuedIndex(request, rows.size(), state.Next)];
        if (!RunSingle(k, request.Settings.Steps, row, state.X, state.V, control)) return false;
        // A failed speed leaves no state to continue from: the next one starts
        // from rest, as a sweep's first speed does.
        const bool failed = row.Regime == TSweepRegime::Error;
        state.X = failed ? 0 : row.EndX;
        state.V = failed ? 0 : row.EndV;
    }
    return true;
}

// Lane groups of rows, taken by `threads` threads in turn.
void RunFromRest(const TSweepRequest& request, std::span<TSweepRow> rows, TSweepControl* control, unsigned threads)
{
    const TLaneConstants k = LaneConstantsOf(request.Params);
    const std::size_t groups = (rows.size() + GroupLanes - 1) / GroupLanes;
    RunTasksOnThreads(groups, threads, [&](std::size_t g) {
        const std::size_t first = g * GroupLanes;
        RunGroup(k, request.Settings.Steps, rows.subspan(first, std::min<std::size_t>(GroupLanes, rows.size() - first)),
                 control);
    });
}

}  // namespace

std::int64_t TotalLaneSteps(const TSweepRequest& request)
{
    return std::int64_t{request.Settings.Count} * request.Settings.Steps;
}

std::vector<TSweepRow> RunSweep(const TSweepRequest& request, TSweepControl* control, unsigned threads)
{
    std::vector<TSweepRow> rows = EmptyRows(request);
    if (request.Settings.Mode != TSweepMode::FromRest) {
        TContinuedState state;
        RunStretch(request, rows, state, rows.size(), control);
        return rows;
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 1;  // the page spreads a sweep over Web Workers instead
#else
    if (threads == 0) threads = AllCores();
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

void RunSpeedsFromRest(const TSweepRequest& request, std::span<TSweepRow> rows, TSweepControl* control)
{
    RunFromRest(request, rows, control, 1);
}

std::vector<TSweepRow> RunContinuedStretch(const TSweepRequest& request, TContinuedState& state, std::size_t count,
                                           TSweepControl* control)
{
    std::vector<TSweepRow> rows = EmptyRows(request);
    const std::size_t first = state.Next;
    RunStretch(request, rows, state, count, control);
    std::vector<TSweepRow> run;
    for (std::size_t n = first; n < state.Next; ++n)
        run.push_back(std::move(rows[ContinuedIndex(request, rows.size(), n)]));
    return run;
}
