#pragma once
// The regime map: the belt-speed sweep for each value of a second parameter,
// its cells the rows of those sweeps, bit for bit (each row's sweep is
// MapRowRequest, map_request.h). The cells run in the order of map_order.h on
// the sweep's lanes and threads, a row's parameter shared by a lane group;
// whoever watches gets each task's cells as soon as they are final.
//
// A front end reads its inputs with ReadMapRequest (on bad input it shows the
// message and runs nothing), runs RunRegimeMap on a thread of its own with a
// TSweepControl (its counters count cells and lane-steps; Cancel keeps the
// cells finished), puts the cells it is handed into a TMapGrid (map_grid.h),
// which draws the coarse grid as blocks until the rest is in, and writes the
// CSV with MapCsv. The page runs the tasks in its Web Workers (RunMapTask).
#include <cstdint>
#include <functional>
#include <vector>

#include "sweep/map_order.h"
#include "sweep/map_request.h"
#include "sweep/sweep.h"

// A finished cell: the row (parameter value) and column (speed) it stands at,
// and the sweep's row for them.
struct TMapCell {
    std::size_t Row = 0, Column = 0;
    TSweepRow Result;
};

// Called with the cells a task has finished: from rest once per task (its
// lane group), continued after each few cells along the row. Cells a cancel
// stopped are never handed over. RunRegimeMap calls it on its threads, at the
// same time from several of them.
using TMapCellsDone = std::function<void(std::vector<TMapCell>&& cells)>;

// Rows x columns x steps: what LaneStepsDone reaches.
std::int64_t TotalMapLaneSteps(const TMapRequest& request);

// One task on the calling thread (for a Web Worker, and for RunRegimeMap).
void RunMapTask(const TMapRequest& request, const TMapTask& task, TSweepControl* control, const TMapCellsDone& done);

// The whole map, its tasks taken in order by `threads` threads (0: every
// core). Returns the cells row by row (row r, column c at r * columns + c);
// those a cancel stopped stay NotDone.
std::vector<TSweepRow> RunRegimeMap(const TMapRequest& request, TSweepControl* control = nullptr,
                                    unsigned threads = 0, const TMapCellsDone& done = {});
