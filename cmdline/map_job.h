#pragma once
// The regime map without the window.
#include <optional>
#include <string>

#include "cmdline/progress_bar.h"
#include "sweep/map_request.h"

// The map of the request on `threads` threads (0: every core), watched as a
// sweep is (sweep_job.h): its CSV as the map's "Uložiť body ako CSV…" saves
// it, or nullopt when interrupted.
std::optional<std::string> RunMapCsv(const TMapRequest& request, unsigned threads, TProgressBar* progress);
