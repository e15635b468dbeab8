/*
 * Runs the regime map under RunWatched, which reports progress against the total lane steps, then
 * places every result in a TMapGrid and returns its CSV, or nullopt when RunWatched returns false.
 */
#include "cmdline/map_job.h"

#include <vector>

#include "cmdline/sweep_job.h"
#include "sweep/map_grid.h"
#include "sweep/regime_map.h"

std::optional<std::string> RunMapCsv(const TMapRequest& request, unsigned threads, TProgressBar* progress)
{
    std::vector<TSweepRow> cells;
    const auto map = [&](TSweepControl& control) { cells = RunRegimeMap(request, &control, threads); };
    if (!RunWatched(map, TotalMapLaneSteps(request), progress)) return std::nullopt;
    // Every cell in, as in the window's grid once the map has finished.
    TMapGrid grid(request);
    for (std::size_t r = 0; r < grid.Rows(); ++r)
        for (std::size_t c = 0; c < grid.Columns(); ++c) grid.Put({r, c, cells[r * grid.Columns() + c]});
    return MapCsv(grid);
}
