/*
 * Runs write jobs strictly in order. Run tries a job on the caller's thread with a policy that
 * refuses any wait; a job that gives up, or that comes while others are still queued, goes to the
 * back of Jobs. A single Writer thread, started on first need, runs the front job outside the
 * mutex and pops it only afterwards, so Jobs is empty exactly when every job has ended. The
 * destructor sets Closing, which makes waiting jobs give up, then joins the thread.
 */
#include "files/background_writes.h"

#include <chrono>
#include <exception>

#include "model/app_error.h"

namespace {

// About a second of waiting for another writer before the job says so.
constexpr std::chrono::milliseconds WaitBeforeSaying{1000};

}  // namespace

TBackgroundWrites::~TBackgroundWrites()
{
    {
        const std::lock_guard lock(Mutex);
        Closing = true;
    }
    Changed.notify_all();
    if (Writer.joinable()) Writer.join();
}

void TBackgroundWrites::Run(TWriteJob job)
{
    {
        const std::lock_guard lock(Mutex);
        // An earlier job is still queued, so this one waits behind it even if it could be written
        // now, keeping the order.
        if (!Jobs.empty()) {
            Jobs.push_back(std::move(job));
            return;
        }
    }
    // Nothing is left before it, and nothing can be queued meanwhile: only
    // this thread queues.
    TWaitPolicy now;
    // Refuses the lock and the clock alike, so the attempt throws TWaitAbandoned instead of
    // blocking the caller.
    now.WhileLocked = [](std::chrono::milliseconds) { return false; };
    now.ForClock = false;
    try {
        job.Write(now);
        return;
    } catch (const TWaitAbandoned&) {
    }
    const std::lock_guard lock(Mutex);
    Jobs.push_back(std::move(job));
    // Started only once; after Closing it returns and is never restarted.
    if (!Writer.joinable()) Writer = std::thread([this] { Work(); });
    Changed.notify_all();
}

void TBackgroundWrites::WaitUntilIdle()
{
    std::unique_lock lock(Mutex);
    Changed.wait(lock, [this] { return Jobs.empty(); });
}

void TBackgroundWrites::Work()
{
    std::unique_lock lock(Mutex);
    for (;;) {
        Changed.wait(lock, [this] { return Closing || !Jobs.empty(); });
        // Woken with nothing queued only when closing.
        if (Jobs.empty()) return;  // closing
        TWriteJob& job = Jobs.front();  // stays in place: only this thread takes jobs off
        lock.unlock();
        RunInBackground(job);
        lock.lock();
        // Popped only after the job has ended, so WaitUntilIdle cannot return while it is still
        // writing.
        Jobs.pop_front();
        Changed.notify_all();
    }
}

void TBackgroundWrites::RunInBackground(TWriteJob& job)
{
    bool said = false;
    TWaitPolicy waits;
    waits.WhileLocked = [&](std::chrono::milliseconds waited) {
        {
            const std::lock_guard lock(Mutex);
            // Once closing, the job gives up waiting so that the destructor's join cannot hang; it
            // then ends as abandoned, with no failure.
            if (Closing) return false;
        }
        // The Waiting callback fires once, at the first check after a second of waiting.
        if (waited >= WaitBeforeSaying && !said) {
            said = true;
            if (job.Waiting) job.Waiting();
        }
        return true;
    };
    std::optional<std::string> failure;
    try {
        job.Write(waits);
    } catch (const TWaitAbandoned&) {
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    } catch (...) {
        failure = "Unknown error";
    }
    if (job.Ended) job.Ended(failure);
}
