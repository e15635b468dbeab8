#include "cmdline/sweep_job.h"

#include <chrono>
#include <future>
#include <thread>

#include "cmdline/interrupt.h"

namespace {

// How often the waiting thread looks at Ctrl+C and redraws the bar.
constexpr std::chrono::milliseconds WatchInterval{100};

}  // namespace

std::optional<std::vector<TSweepRow>> RunWatchedSweep(const TSweepRequest& request, unsigned threads,
                                                      TProgressBar* progress)
{
    TSweepControl control;
    std::packaged_task<std::vector<TSweepRow>()> task([&] { return RunSweep(request, &control, threads); });
    std::future<std::vector<TSweepRow>> rows = task.get_future();
    std::thread worker(std::move(task));
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t total = TotalLaneSteps(request);
    // At once, so that even a short job shows what it is doing.
    if (progress) progress->Show(0, total, 0);
    while (rows.wait_for(WatchInterval) != std::future_status::ready) {
        if (Interrupted()) control.Cancel = true;
        if (progress && !control.Cancel) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            progress->Show(control.LaneStepsDone.load(), total, elapsed.count());
        }
    }
    worker.join();
    if (progress) progress->Clear();
    if (Interrupted()) return std::nullopt;
    return rows.get();
}
