#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "model/param_table.h"
#include "sweep/lanes.h"
#include "sweep/sweep.h"
#include "sweep/sweep_csv.h"

namespace {

TSweepRequest Request(int count, int steps, TSweepMode mode = TSweepMode::FromRest)
{
    TSweepSettings s;
    s.From = 1, s.To = 30, s.Count = count, s.Steps = steps, s.Mode = mode;
    return MakeSweepRequest(StartParams(), s);
}

// Runs the sweep on its own thread, as a window would, and sets the cancel
// flag once `speedsBeforeCancel` speeds are done.
std::vector<TSweepRow> CancelledRun(const TSweepRequest& request, TSweepControl& control, int speedsBeforeCancel,
                                    unsigned threads)
{
    std::vector<TSweepRow> rows;
    std::thread worker([&] { rows = RunSweep(request, &control, threads); });
    while (control.SpeedsDone.load() < speedsBeforeCancel) std::this_thread::sleep_for(std::chrono::microseconds(200));
    control.Cancel = true;
    worker.join();
    return rows;
}

int DoneCount(const std::vector<TSweepRow>& rows)
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const TSweepRow& r) { return r.Done(); }));
}

TEST(SweepControl, CancelKeepsTheFinishedSpeeds)
{
    // Lane groups one after another on one thread: the flag is set once the
    // first group's speeds are done, and the group running then stops within
    // a few thousand steps.
    const TSweepRequest request = Request(60, 1000000);
    TSweepControl control;
    const std::vector<TSweepRow> rows = CancelledRun(request, control, GroupLanes, 1);
    ASSERT_EQ(rows.size(), 60u);
    const int done = control.SpeedsDone.load();
    EXPECT_EQ(DoneCount(rows), done);
    EXPECT_EQ(done % GroupLanes, 0);
    EXPECT_GE(done, GroupLanes);
    EXPECT_LT(done, 60);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(rows[i].Done(), i < done) << i;
    EXPECT_LT(control.LaneStepsDone.load(), TotalLaneSteps(request));

    // What was finished equals an uncancelled run of the same speeds.
    const std::vector<TSweepRow> part = RunSweepPart(request, 0, GroupLanes);
    for (int i = 0; i < GroupLanes; ++i) {
        EXPECT_EQ(rows[i].Regime, part[i].Regime);
        EXPECT_EQ(rows[i].XMin, part[i].XMin);
        EXPECT_EQ(rows[i].A2, part[i].A2);
    }
    // The CSV has the finished rows only.
    const std::string csv = SweepCsv(rows);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + done);
}

TEST(SweepControl, CancelOnEveryCore)
{
    const TSweepRequest request = Request(200, 1000000);
    TSweepControl control;
    const std::vector<TSweepRow> rows = CancelledRun(request, control, 1, 0);
    // Whichever groups finished before the flag, their rows are complete and counted.
    EXPECT_EQ(DoneCount(rows), control.SpeedsDone.load());
    EXPECT_GE(DoneCount(rows), 1);
    EXPECT_LT(DoneCount(rows), 200);
    for (const TSweepRow& row : rows)
        if (row.Done()) {
            EXPECT_NE(row.Regime, TSweepRegime::Error);
        }
}

TEST(SweepControl, CancelAContinuedSweep)
{
    for (TSweepMode mode : {TSweepMode::ContinuedUp, TSweepMode::ContinuedDown}) {
        const TSweepRequest request = Request(30, 1000000, mode);
        TSweepControl control;
        const std::vector<TSweepRow> rows = CancelledRun(request, control, 3, 0);
        const int done = control.SpeedsDone.load();
        EXPECT_EQ(DoneCount(rows), done);
        EXPECT_LT(done, 30);
        // The finished speeds are the first ones in sweep order.
        for (int i = 0; i < 30; ++i) {
            const int order = mode == TSweepMode::ContinuedUp ? i : 29 - i;
            EXPECT_EQ(rows[i].Done(), order < done) << i;
        }
    }
}

TEST(SweepControl, CancelledBeforeItStarts)
{
    TSweepControl control;
    control.Cancel = true;
    for (TSweepMode mode : {TSweepMode::FromRest, TSweepMode::ContinuedDown}) {
        const std::vector<TSweepRow> rows = RunSweep(Request(50, 1000000, mode), &control);
        EXPECT_EQ(DoneCount(rows), 0);
        EXPECT_EQ(rows[49].Speed, 30);  // the rows still name their speeds
    }
    EXPECT_EQ(control.LaneStepsDone.load(), 0);
    EXPECT_EQ(control.SpeedsDone.load(), 0);
}

TEST(SweepControl, ProgressRisesToTheTotal)
{
    for (TSweepMode mode : {TSweepMode::FromRest, TSweepMode::ContinuedUp}) {
        // 37 speeds: the last group has 13 real lanes, and padding does not count.
        const TSweepRequest request = Request(37, mode == TSweepMode::FromRest ? 400000 : 40000, mode);
        TSweepControl control;
        std::atomic<bool> finished{false};
        std::thread worker([&] { RunSweep(request, &control, 2), finished = true; });
        std::int64_t last = 0;
        int lastSpeeds = 0, distinct = 0;
        while (!finished) {
            const std::int64_t now = control.LaneStepsDone.load();
            const int speeds = control.SpeedsDone.load();
            EXPECT_GE(now, last);
            EXPECT_GE(speeds, lastSpeeds);
            EXPECT_LE(now, TotalLaneSteps(request));
            distinct += now != last;
            last = now, lastSpeeds = speeds;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        worker.join();
        EXPECT_EQ(control.LaneStepsDone.load(), TotalLaneSteps(request));
        EXPECT_EQ(control.SpeedsDone.load(), 37);
        EXPECT_GE(distinct, 3) << "progress moves while the sweep runs";
    }
}

// What AfterChunk saw: LaneStepsDone at each call.
std::vector<std::int64_t> SeenLaneSteps;

TEST(SweepControl, AfterChunkSeesEveryChunkCounted)
{
    // A part from rest (a whole group and a partial one) and a continued stretch, on the calling thread.
    const TSweepRequest fromRest = Request(37, 10000);
    const TSweepRequest continued = Request(5, 10000, TSweepMode::ContinuedDown);
    const auto run = [&](int which, TSweepControl& control) {
        TContinuedState state;
        if (which == 0) RunSweepPart(fromRest, 0, 37, &control);
        else RunContinuedStretch(continued, state, 3, &control);
    };
    for (const int which : {0, 1}) {
        TSweepControl control;
        control.AfterChunk = [](const TSweepControl& c) { SeenLaneSteps.push_back(c.LaneStepsDone.load()); };
        SeenLaneSteps.clear();
        run(which, control);
        ASSERT_GE(SeenLaneSteps.size(), 3u) << which;
        EXPECT_TRUE(std::is_sorted(SeenLaneSteps.begin(), SeenLaneSteps.end())) << which;
        EXPECT_GT(SeenLaneSteps.front(), 0) << which;
        EXPECT_EQ(SeenLaneSteps.back(), which == 0 ? 37 * 10000 : 3 * 10000) << which;
    }
}

}  // namespace

// A continued sweep run a stretch at a time gives the rows of one whole run,
// in the order they ran, through a speed that overflows as well.
TEST(SweepControl, ContinuedStretchesMakeTheWholeSweep)
{
    for (const TSweepMode mode : {TSweepMode::ContinuedUp, TSweepMode::ContinuedDown}) {
        TModelParams params = StartParams();
        params.CoefB = -0.001;  // the fastest speeds overflow
        TSweepSettings settings;
        settings.From = 1;
        settings.To = 40;
        settings.Count = 23;
        settings.Steps = 3000;
        settings.Mode = mode;
        const TSweepRequest request = MakeSweepRequest(params, settings);
        const std::vector<TSweepRow> whole = RunSweep(request);
        TContinuedState state;
        std::vector<TSweepRow> stretched;
        for (const std::size_t count : {1, 5, 0, 7, 100}) {
            for (TSweepRow& row : RunContinuedStretch(request, state, count)) stretched.push_back(std::move(row));
        }
        ASSERT_EQ(stretched.size(), whole.size());
        EXPECT_EQ(state.Next, whole.size());
        bool anyError = false;
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const TSweepRow& expected = whole[mode == TSweepMode::ContinuedUp ? n : whole.size() - 1 - n];
            const TSweepRow& row = stretched[n];
            EXPECT_EQ(row.Speed, expected.Speed);
            EXPECT_EQ(row.Regime, expected.Regime) << row.Speed;
            EXPECT_EQ(row.XMin, expected.XMin) << row.Speed;
            EXPECT_EQ(row.XMax, expected.XMax) << row.Speed;
            EXPECT_EQ(row.WMax, expected.WMax) << row.Speed;
            if (row.Regime != TSweepRegime::Error) {
                EXPECT_EQ(row.EndX, expected.EndX) << row.Speed;
            }
            anyError |= row.Regime == TSweepRegime::Error;
        }
        EXPECT_TRUE(anyError) << "the table should run through an overflow";
    }
}
