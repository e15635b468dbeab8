#include "cmdline/motion_job.h"

#include "cmdline/sweep_job.h"
#include "model/param_table.h"
#include "sweep/settled_motion.h"

std::optional<TMotionOutput> RunMotion(const TSweepRequest& read, unsigned threads, TProgressBar* progress)
{
    const double speed = read.Params.TransportVelocity;
    // A sweep of two speeds, this one exactly its first, or its last at the
    // top of the belt speed's range. Both share one lane group: no more work
    // than the one speed.
    const bool atTop = speed + 1 > BeltSpeedField().Range.Upper;
    TSweepSettings settings = read.Settings;
    settings.Mode = TSweepMode::FromRest;
    settings.Count = 2;
    settings.From = atTop ? speed - 1 : speed;
    settings.To = atTop ? speed : speed + 1;
    const TSweepRequest request = MakeSweepRequest(read.Params, settings);
    const auto rows = RunWatchedSweep(request, threads, progress);
    if (!rows) return std::nullopt;
    const TSettledMotion motion = SettledMotionOf(request, rows->at(atTop ? 1 : 0));
    return TMotionOutput{SettledMotionCsv(motion), motion.Error};
}
