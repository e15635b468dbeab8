#pragma once
// The settled motion without the window: at the belt speed of the fields,
// from rest after the sweep's steps per speed.
#include <optional>
#include <string>

#include "cmdline/progress_bar.h"
#include "sweep/sweep_request.h"

struct TMotionOutput {
    std::string Csv;    // as the settled-motion part saves it
    std::string Error;  // the part's message when a value left the double range
};

// The settled motion at `read`'s belt speed (its parameters' TransportVelocity)
// after its steps per speed, from rest: the motion the part shows for that
// speed's row of a sweep "od pokoja", whatever the sweep's other speeds (a
// row from rest depends on its own speed alone). Watched as a sweep is
// (sweep_job.h): nullopt when interrupted.
std::optional<TMotionOutput> RunMotion(const TSweepRequest& read, unsigned threads, TProgressBar* progress);
