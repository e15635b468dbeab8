/*
 * Hands task indices out from one shared atomic counter to extra std::thread workers and to the
 * calling thread, and reports how many cores there are.
 */
#include "sweep/task_threads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

void RunTasksOnThreads(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task)
{
    if (count == 0) return;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // fetch_add gives each index to exactly one thread; an index at or past count ends that
        // thread's loop.
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) task(i);
    };
    // At least one thread and never more than there are tasks: threads 8 with count 3 gives 3.
    threads = static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), count));
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (unsigned i = 1; i < threads; ++i) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those running take the other tasks
        }
    }
    work();
    for (std::thread& t : pool) t.join();
}

unsigned AllCores()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;
#else
    return std::max(1u, std::thread::hardware_concurrency());
#endif
}
