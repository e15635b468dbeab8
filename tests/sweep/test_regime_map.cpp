#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "model/param_table.h"
#include "scalar_reference.h"
#include "sweep/map_grid.h"
#include "sweep/lanes.h"
#include "sweep/map_marks.h"
#include "sweep/regime_map.h"
#include "sweep/sweep_csv.h"

namespace {

using scalar_reference::Same;

TMapRequest Map(std::size_t param, double from, double to, int rows, int speeds, int steps,
                TSweepMode mode = TSweepMode::FromRest, TModelParams params = StartParams(), double speedFrom = 1,
                double speedTo = 30)
{
    TSweepSettings sweep;
    sweep.From = speedFrom, sweep.To = speedTo, sweep.Count = speeds, sweep.Steps = steps, sweep.Mode = mode;
    TMapSettings map;
    map.Param = param, map.From = from, map.To = to, map.Count = rows;
    return MakeMapRequest(MakeSweepRequest(params, sweep), map);
}

void ExpectSameRow(const TSweepRow& cell, const TSweepRow& row)
{
    EXPECT_EQ(cell.Regime, row.Regime);
    EXPECT_TRUE(Same(cell.Speed, row.Speed));
    for (auto [a, b] : {std::pair{cell.XMin, row.XMin}, {cell.XMax, row.XMax}, {cell.WMax, row.WMax},
                        {cell.A1, row.A1}, {cell.A2, row.A2}, {cell.EndX, row.EndX}, {cell.EndV, row.EndV}})
        EXPECT_TRUE(Same(a, b)) << a << " vs " << b;
    EXPECT_EQ(cell.Message, row.Message);
}

// Every cell equals the row of the 1-D sweep with the parameter set to the
// cell's value: for each parameter, both modes, speeds that leave a lane
// group part-empty (37 = 24 + 13; the coarse pass 5 of them), on one thread
// and on several.
TEST(RegimeMap, CellsAreTheSweepsRows)
{
    struct Case {
        const char* name;
        std::size_t param;
        double from, to;
        TSweepMode mode;
    };
    const Case cases[] = {
        {"a from rest", 0, 0.0005, 0.004, TSweepMode::FromRest},
        {"b from rest", 1, 2e-7, 3e-6, TSweepMode::FromRest},
        {"c continued up", 2, 0, 8, TSweepMode::ContinuedUp},
        {"k from rest", 3, 0.5, 4, TSweepMode::FromRest},
        {"m continued down", 4, 0.25, 4, TSweepMode::ContinuedDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TMapRequest request = Map(c.param, c.from, c.to, 10, 37, 3000, c.mode);
        const std::vector<TSweepRow> grid = RunRegimeMap(request, nullptr, 1);
        const std::vector<TSweepRow> threaded = RunRegimeMap(request, nullptr, 3);
        ASSERT_EQ(grid.size(), 370u);
        for (std::size_t r = 0; r < 10; ++r) {
            const std::vector<TSweepRow> sweep = RunSweep(MapRowRequest(request, r));
            for (std::size_t s = 0; s < 37; ++s) {
                SCOPED_TRACE(::testing::Message() << "row " << r << " speed " << s);
                ExpectSameRow(grid[r * 37 + s], sweep[s]);
                ExpectSameRow(threaded[r * 37 + s], sweep[s]);
            }
        }
    }
    // And so the scalar integrator's, on a few cells of a mass map.
    const TMapRequest masses = Map(4, 0.5, 2, 4, 30, 2000);
    const std::vector<TSweepRow> grid = RunRegimeMap(masses);
    for (std::size_t r : {0, 3})
        for (std::size_t s : {0, 13, 29}) {
            TModelParams params = StartParams();
            params.Mass = MapValues(masses)[r];
            params.SpringRatio = params.SpringConstant / params.Mass;
            ExpectSameRow(grid[r * 30 + s], scalar_reference::Row(params, grid[r * 30 + s].Speed, 2000));
        }
}

// Negative b makes the friction run away at high speeds: those cells are
// "chyba" with the overflow message, the cells beside them are not, and both
// equal the 1-D sweep (from rest, and continued, where a failed speed hands
// rest to the next).
TEST(RegimeMap, OverflowingCellsBesideGoodOnes)
{
    for (TSweepMode mode : {TSweepMode::FromRest, TSweepMode::ContinuedDown}) {
        const TMapRequest request = Map(1, -1e-6, 1e-6, 3, 5, 2000, mode, StartParams(), 1, 200);
        const std::vector<TSweepRow> grid = RunRegimeMap(request, nullptr, 2);
        int errors = 0;
        for (std::size_t r = 0; r < 3; ++r) {
            const std::vector<TSweepRow> sweep = RunSweep(MapRowRequest(request, r));
            for (std::size_t s = 0; s < 5; ++s) {
                ExpectSameRow(grid[r * 5 + s], sweep[s]);
                errors += grid[r * 5 + s].Regime == TSweepRegime::Error;
            }
        }
        EXPECT_GT(errors, 0);
        EXPECT_LT(errors, 5);
        EXPECT_EQ(grid[0 * 5 + 4].Regime, TSweepRegime::Error);
        EXPECT_EQ(grid[0 * 5 + 4].Message, "Floating point overflow");
        for (std::size_t s = 0; s < 5; ++s) EXPECT_NE(grid[2 * 5 + s].Regime, TSweepRegime::Error) << s;
    }
}

// The tasks cover every cell once; the coarse pass comes first and holds
// every coarse cell; from rest no task has more cells than a lane group.
TEST(RegimeMap, TasksCoverEveryCellOnceCoarseFirst)
{
    for (auto [rows, speeds] : {std::pair{25, 200}, {17, 37}, {2, 2}, {80, 120}, {9, 300}}) {
        for (TSweepMode mode : {TSweepMode::FromRest, TSweepMode::ContinuedUp}) {
            SCOPED_TRACE(::testing::Message() << rows << " x " << speeds << " mode " << int(mode));
            const TMapRequest request = Map(0, 0.001, 0.003, rows, speeds, 10, mode);
            std::vector<int> seen(std::size_t(rows * speeds), 0);
            bool coarseOver = false;
            for (std::size_t i = 0; i < MapTaskCount(request); ++i) {
                const TMapTask task = MapTask(request, i);
                if (mode == TSweepMode::FromRest) {
                    EXPECT_LE(task.Columns.size(), std::size_t(GroupLanes));
                }
                EXPECT_FALSE(task.Coarse && coarseOver);
                coarseOver |= !task.Coarse;
                for (std::size_t c : task.Columns) {
                    ++seen[task.Row * speeds + c];
                    if (task.Row % 8 == 0 && c % 8 == 0 && mode == TSweepMode::FromRest) {
                        EXPECT_TRUE(task.Coarse);
                    }
                }
            }
            EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
        }
    }
    EXPECT_EQ(InterlacedOrder(11), (std::vector<std::size_t>{0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9}));
}

// After the coarse pass the picture shows exactly the cells computed, each
// drawn as its block; a cancel then keeps them, equal to the sweep's rows.
TEST(RegimeMap, CoarsePassFirstAndCancelKeepsIt)
{
    const TMapRequest request = Map(0, 0.0005, 0.004, 20, 60, 200000);
    std::size_t coarseCells = 0;
    for (std::size_t i = 0; i < MapTaskCount(request); ++i) {
        const TMapTask task = MapTask(request, i);
        if (task.Coarse) coarseCells += task.Columns.size();
    }
    ASSERT_EQ(coarseCells, 3u * 24);  // rows 0, 8, 16: 8 coarse columns and 16 more each

    std::mutex lock;
    TMapGrid grid(request);
    TSweepControl control;
    const std::vector<TSweepRow> kept = RunRegimeMap(request, &control, 1, [&](std::vector<TMapCell>&& cells) {
        const std::lock_guard<std::mutex> guard(lock);
        for (const TMapCell& cell : cells) grid.Put(cell);
        if (grid.DoneCount() >= coarseCells) control.Cancel = true;
    });
    EXPECT_EQ(grid.DoneCount(), coarseCells);
    EXPECT_EQ(std::size_t(control.SpeedsDone.load()), coarseCells);
    std::set<std::pair<std::size_t, std::size_t>> shown, done;
    for (std::size_t r = 0; r < 20; ++r) {
        for (std::size_t c = 0; c < 60; ++c) {
            if (kept[r * 60 + c].Done()) done.insert({r, c});
            EXPECT_EQ(kept[r * 60 + c].Done(), grid.At(r, c).Done());
            const auto at = grid.ShownAt(r, c);
            ASSERT_TRUE(at.has_value()) << r << ", " << c;  // every block has its coarse cell
            shown.insert({at->Row, at->Column});
            // Drawn by itself where it is in, else by the nearest cell in
            // before it in its block's first row (the coarse pass's groups
            // take more cells of their row than the coarse ones).
            if (!grid.At(r, c).Done()) {
                EXPECT_EQ(at->Row, r - r % 8);
                EXPECT_TRUE(at->Column <= c && at->Column >= c - c % 8);
                for (std::size_t between = at->Column + 1; between <= c; ++between)
                    EXPECT_FALSE(grid.At(at->Row, between).Done());
            }
        }
    }
    EXPECT_EQ(shown, done);
    const std::vector<TSweepRow> row8 = RunSweep(MapRowRequest(request, 8));
    for (std::size_t c = 0; c < 60; c += 8) ExpectSameRow(kept[8 * 60 + c], row8[c]);
    // The CSV has the finished cells only.
    const std::string csv = MapCsv(grid);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), std::ptrdiff_t(1 + coarseCells));
}

// As rows complete, the rows after them in their block are drawn with them.
TEST(RegimeMap, CompleteRowsStandForTheRowsAfterThem)
{
    const TMapRequest request = Map(0, 0.001, 0.003, 9, 3, 10);
    TMapGrid grid(request);
    const auto put = [&](std::size_t r, std::size_t c) { grid.Put({r, c, RunSweep(MapRowRequest(request, r))[c]}); };
    put(0, 0);
    EXPECT_EQ(grid.ShownAt(5, 2), (TMapGrid::TAt{0, 0}));
    put(0, 1);
    EXPECT_EQ(grid.ShownAt(5, 2), (TMapGrid::TAt{0, 1}));
    EXPECT_EQ(grid.ShownAt(8, 1), std::nullopt);  // its block's coarse cell is not in
    for (std::size_t c = 0; c < 3; ++c) put(0, c), put(4, c);
    EXPECT_EQ(grid.ShownAt(8, 0), std::nullopt);
    EXPECT_EQ(grid.ShownAt(3, 2), (TMapGrid::TAt{0, 2}));
    EXPECT_EQ(grid.ShownAt(7, 1), (TMapGrid::TAt{4, 1}));
    EXPECT_EQ(grid.PaletteIndices()[7 * 3 + 1], grid.PaletteIndices()[4 * 3 + 1]);
    EXPECT_EQ(grid.PaletteIndices()[8 * 3 + 1], -1);
}

// The map's CSV is the rows' sweep CSVs with the parameter's value after the
// speed, rows by parameter and then by speed.
TEST(RegimeMap, CsvIsTheSweepsCsvWithTheValue)
{
    const TMapRequest request = Map(3, 0.5, 3, 3, 7, 1000, TSweepMode::ContinuedUp);
    TMapGrid grid(request);
    const std::vector<TSweepRow> cells = RunRegimeMap(request);
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 7; ++c) grid.Put({r, c, cells[r * 7 + c]});
    std::string expected = "v0,SpringConstant,x_min,x_max,w_max,A1,A2,regime\r\n";
    for (std::size_t r = 0; r < 3; ++r) {
        const std::string sweep = SweepCsv(RunSweep(MapRowRequest(request, r)));
        const std::string value = r == 0 ? "0.5" : r == 1 ? "1.75" : "3";
        for (std::size_t at = sweep.find('\n') + 1; at < sweep.size();) {
            const std::size_t comma = sweep.find(',', at), end = sweep.find('\n', at) + 1;
            expected += sweep.substr(at, comma - at) + "," + value + sweep.substr(comma, end - comma);
            at = end;
        }
    }
    EXPECT_EQ(MapCsv(grid), expected);
    EXPECT_TRUE(grid.CellText({1, 0}).starts_with("v₀ = 1, k = 1.75, x_min = ")) << grid.CellText({1, 0});
}

// v_H = √(a/(3b)) and v_S = √(4a/(15b)) along the parameter; vertical lines
// for c, k and m; none where k or m is not positive.
TEST(RegimeMap, AnalyticCurves)
{
    TMapCurves a = MapCurves(Map(0, 0.002, 0.004, 2, 2, 10));
    EXPECT_NEAR(a.Instability[0], 25.82, 0.005);
    EXPECT_NEAR(a.StickSlip[0], 23.09, 0.005);
    EXPECT_EQ(a.Values.back(), 0.004);
    EXPECT_NEAR(a.Instability.back(), std::sqrt(0.004 / 3e-6), 1e-12);
    TMapCurves b = MapCurves(Map(1, 1e-6, 2e-6, 2, 2, 10));
    EXPECT_NEAR(b.Instability[0], 25.82, 0.005);
    EXPECT_NEAR(b.StickSlip[0], 23.09, 0.005);
    EXPECT_LT(b.Instability.back(), b.Instability.front());
    const TMapCurves c = MapCurves(Map(2, 0, 8, 2, 2, 10));
    for (double v : c.Instability) EXPECT_EQ(v, c.Instability[0]);
    EXPECT_NEAR(c.Instability[0], 25.82, 0.005);
    const TMapCurves k = MapCurves(Map(3, -1, 1, 2, 2, 10));
    EXPECT_TRUE(std::isnan(k.Instability.front()));
    EXPECT_NEAR(k.Instability.back(), 25.82, 0.005);
    EXPECT_NEAR(k.StickSlip.back(), 23.09, 0.005);
}

}  // namespace
