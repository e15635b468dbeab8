/*
 * Runs a regime map's tasks, either one at a time or over threads, and hands finished cells to a
 * callback. A from-rest task computes one lane group of a row in a single call and reports once. A
 * continued task walks its row in stretches and reports after each stretch, so the picture fills
 * in as it goes. RunRegimeMap also gathers every cell into a row-major grid that it returns.
 */
#include "sweep/regime_map.h"

#include <algorithm>

#include "sweep/task_threads.h"

namespace {

// Lane-steps after which a continued row hands over what it has: about ten
// milliseconds of one lane, so the picture fills along the row.
constexpr std::int64_t ContinuedReportSteps = 1 << 17;

void RunGroupTask(const TMapRequest& request, const TMapTask& task, TSweepControl* control, const TMapCellsDone& done)
{
    const TSweepRequest row = MapRowRequest(request, task.Row);
    const std::vector<double> speeds = SweepSpeeds(row);
    std::vector<TSweepRow> results(task.Columns.size());
    // Each result is seeded with the speed of its task column before the run.
    for (std::size_t i = 0; i < results.size(); ++i) results[i].Speed = speeds.at(task.Columns[i]);
    RunSpeedsFromRest(row, results, control);
    std::vector<TMapCell> cells;
    for (std::size_t i = 0; i < results.size(); ++i)
        if (results[i].Done()) cells.push_back({task.Row, task.Columns[i], std::move(results[i])});
    if (done && !cells.empty()) done(std::move(cells));
}

void RunContinuedTask(const TMapRequest& request, const TMapTask& task, TSweepControl* control,
                      const TMapCellsDone& done)
{
    const TSweepRequest row = MapRowRequest(request, task.Row);
    const std::size_t columns = std::size_t(row.Settings.Count);
    const bool down = row.Settings.Mode == TSweepMode::ContinuedDown;
    // Example: with 1000 steps per cell, a stretch is 131072 / 1000 = 131 cells; with more than
    // 131072 steps it is 1 cell.
    const std::size_t stretch = std::size_t(std::max<std::int64_t>(1, ContinuedReportSteps / row.Settings.Steps));
    TContinuedState state;
    while (state.Next < columns) {
        const std::size_t first = state.Next;
        std::vector<TSweepRow> results = RunContinuedStretch(row, state, stretch, control);
        std::vector<TMapCell> cells;
        for (std::size_t n = 0; n < results.size(); ++n) {
            const std::size_t order = first + n;
            // A downward sweep walks the columns from the last speed back, so the order is
            // mirrored to give the column index.
            cells.push_back({task.Row, down ? columns - 1 - order : order, std::move(results[n])});
        }
        if (done && !cells.empty()) done(std::move(cells));
        // A stretch that made no progress means the run was cancelled, which would otherwise loop
        // forever.
        if (state.Next == first) return;  // cancelled
    }
}

}  // namespace

std::int64_t TotalMapLaneSteps(const TMapRequest& request)
{
    // Every row runs the whole sweep once, so the total is the number of rows times one sweep's
    // lane-steps.
    return std::int64_t{request.Settings.Count} * TotalLaneSteps(request.Sweep);
}

void RunMapTask(const TMapRequest& request, const TMapTask& task, TSweepControl* control, const TMapCellsDone& done)
{
    if (request.Sweep.Settings.Mode == TSweepMode::FromRest) RunGroupTask(request, task, control, done);
    else RunContinuedTask(request, task, control, done);
}

std::vector<TSweepRow> RunRegimeMap(const TMapRequest& request, TSweepControl* control, unsigned threads,
                                    const TMapCellsDone& done)
{
    const std::size_t columns = std::size_t(request.Sweep.Settings.Count);
    std::vector<TSweepRow> grid(std::size_t(request.Settings.Count) * columns);
    // Zero threads means one thread per core.
    if (threads == 0) threads = AllCores();
    RunTasksOnThreads(MapTaskCount(request), threads, [&](std::size_t index) {
        // Tasks that start after a cancel return at once and leave their cells NotDone.
        if (control && control->Cancel.load(std::memory_order_relaxed)) return;
        RunMapTask(request, MapTask(request, index), control, [&](std::vector<TMapCell>&& cells) {
            // Each cell belongs to one task: no two threads write the same element.
            for (const TMapCell& cell : cells) grid[cell.Row * columns + cell.Column] = cell.Result;
            if (done) done(std::move(cells));
        });
    });
    return grid;
}
