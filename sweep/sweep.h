#pragma once
// The belt-speed sweep: for each of many belt speeds, the program's own
// integration (same right-hand side, same step formulas, bit for bit) over
// many steps, and what its last fifth shows: the extremes of the position, the
// largest relative velocity, the amplitude in two halves and the regime they
// make. Plain C++ without Qt, for the desktop window and the page alike.
// This header runs it; sweep_request.h reads and checks what is asked,
// sweep_regime.h turns what a speed's steps show into its row.
//
// A front end reads its inputs with ReadSweepRequest (on bad input it shows
// the message and runs nothing), runs RunSweep on a thread of its own with a
// TSweepControl, polls the control's counters for its progress bar, sets
// Cancel for "Zrušiť", and draws the rows that are Done() with the marks of
// sweep_marks.h; SweepCsv (sweep_csv.h) gives the rows' CSV and
// sweep_texts.h every Slovak text. The page splits a sweep from rest over its
// Web Workers with RunSweepPart.
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "sweep/sweep_regime.h"
#include "sweep/sweep_request.h"

// Shared between a running sweep and whoever watches it (a UI polling from
// another thread). All members may be read at any time.
struct TSweepControl {
    // Set it to stop: each lane group looks at it every few thousand steps.
    // Speeds already finished keep their rows; the others stay NotDone.
    std::atomic<bool> Cancel{false};
    // Lane-steps done so far, counting only real speeds (a group's padding
    // lanes do not count); reaches TotalLaneSteps(request) when complete.
    std::atomic<std::int64_t> LaneStepsDone{0};
    // Speeds whose rows are final.
    std::atomic<std::int32_t> SpeedsDone{0};
    // When set, called on the sweeping thread after each few thousand steps,
    // once LaneStepsDone counts them: a Web Worker, whose page cannot look at
    // these counters while the call runs, reports its progress from here.
    void (*AfterChunk)(const TSweepControl& control) = nullptr;
};

// Count x Steps: what LaneStepsDone reaches.
std::int64_t TotalLaneSteps(const TSweepRequest& request);

// Runs the whole sweep; returns one row per speed in ascending speed order.
// From rest, lane groups are spread over `threads` threads (0: every core;
// 1: only the calling thread, as in a Web Worker); the continued modes run
// speed after speed on the calling thread. `control` may be null.
std::vector<TSweepRow> RunSweep(const TSweepRequest& request, TSweepControl* control = nullptr,
                                unsigned threads = 0);

// From rest, whatever the request's mode: the rows of speeds [first, last) of
// the sweep (indices into SweepSpeeds), on the calling thread; for splitting
// a sweep over Web Workers. Rows equal those RunSweep gives for the same
// speeds. Parts whose sizes are multiples of GroupLanes (sweep/lanes.h, 24)
// leave no lane of a group idle but the last.
std::vector<TSweepRow> RunSweepPart(const TSweepRequest& request, std::size_t first, std::size_t last,
                                    TSweepControl* control = nullptr);

// From rest, whatever the request's mode: `rows`, their speeds set (any
// speeds, in any order), filled on the calling thread, in lane groups of
// GroupLanes rows as they come; rows a cancel reaches first stay NotDone.
// The regime map runs its cells so, a row's parameter shared by a group.
void RunSpeedsFromRest(const TSweepRequest& request, std::span<TSweepRow> rows, TSweepControl* control = nullptr);

// A continued sweep a stretch at a time (for a Web Worker, which reports each
// stretch's rows as it goes, so that a cancel keeps them): where it stands
// (how many speeds are done in the mode's order, and the final state of the
// last one; rest at first) ...
struct TContinuedState {
    std::size_t Next = 0;
    double X = 0, V = 0;
};
// ... and the rows of its next `count` speeds in the order they ran
// (ascending going up, descending going down), equal to RunSweep's.
std::vector<TSweepRow> RunContinuedStretch(const TSweepRequest& request, TContinuedState& state, std::size_t count,
                                           TSweepControl* control = nullptr);
