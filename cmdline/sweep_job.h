#pragma once
// The analysis' long jobs (the sweep, the map) without the window: run on a
// thread of their own while the calling thread watches them.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "cmdline/progress_bar.h"
#include "sweep/sweep.h"

// Runs `job` with a control of its own on a thread of its own; meanwhile the
// calling thread draws `progress` (when given) from the control's lane-steps
// of `totalLaneSteps` every tenth of a second and cancels the job once
// Ctrl+C is pressed (interrupt.h). False when interrupted.
bool RunWatched(const std::function<void(TSweepControl&)>& job, std::int64_t totalLaneSteps,
                TProgressBar* progress);

// Runs the request on `threads` threads (0: every core) as the analysis
// window does, watched as above. The rows, or nullopt when interrupted.
std::optional<std::vector<TSweepRow>> RunWatchedSweep(const TSweepRequest& request, unsigned threads,
                                                      TProgressBar* progress);
