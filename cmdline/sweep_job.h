#pragma once
// The analysis' sweep without the window: run on threads of its own while
// the calling thread watches it.
#include <optional>
#include <vector>

#include "cmdline/progress_bar.h"
#include "sweep/sweep.h"

// Runs the request on `threads` threads (0: every core) as the analysis
// window does; meanwhile the calling thread draws `progress` (when given)
// every tenth of a second and cancels the sweep once Ctrl+C is pressed
// (interrupt.h). The rows, or nullopt when interrupted.
std::optional<std::vector<TSweepRow>> RunWatchedSweep(const TSweepRequest& request, unsigned threads,
                                                      TProgressBar* progress);
