#include "cmdline/sweep_job.h"

#include <chrono>
#include <future>
#include <thread>

#include "cmdline/interrupt.h"

namespace {

// How often the waiting thread looks at Ctrl+C and redraws the bar.
constexpr std::chrono::milliseconds WatchInterval{100};

}  // namespace

bool RunWatched(const std::function<void(TSweepControl&)>& job, std::int64_t totalLaneSteps,
                TProgressBar* progress)
{
    TSweepControl control;
    std::packaged_task<void()> task([&] { job(control); });
    std::future<void> finished = task.get_future();
    std::thread worker(std::move(task));
    const auto start = std::chrono::steady_clock::now();
    // At once, so that even a short job shows what it is doing.
    if (progress) progress->Show(0, totalLaneSteps, 0);
    while (finished.wait_for(WatchInterval) != std::future_status::ready) {
        if (Interrupted()) control.Cancel = true;
        if (progress && !control.Cancel) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            progress->Show(control.LaneStepsDone.load(), totalLaneSteps, elapsed.count());
        }
    }
    worker.join();
    if (progress) progress->Clear();
    if (Interrupted()) return false;
    // What the job threw, on this thread.
    finished.get();
    return true;
}

std::optional<std::vector<TSweepRow>> RunWatchedSweep(const TSweepRequest& request, unsigned threads,
                                                      TProgressBar* progress)
{
    std::vector<TSweepRow> rows;
    const auto sweep = [&](TSweepControl& control) { rows = RunSweep(request, &control, threads); };
    if (!RunWatched(sweep, TotalLaneSteps(request), progress)) return std::nullopt;
    return rows;
}
