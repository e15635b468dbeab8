#pragma once
// Writes that never keep the caller's thread waiting for another writer or
// for the clock. Each is tried at once, giving up where it would wait; what
// gave up goes on in turn on a thread of its own, where it may wait.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "files/wait_policy.h"

struct TWriteJob {
    // Writes as `waits` allows; throws TWaitAbandoned where it may not wait
    // (see SaveStampedSet, WriteFileAllOrNone) and TAppError when it fails.
    std::function<void(const TWaitPolicy& waits)> Write;
    // For a job in the background, on its thread: once it has waited about a
    // second for another writer, and when it has ended, with the message of
    // its failure if it failed.
    std::function<void()> Waiting;
    std::function<void(std::optional<std::string> failure)> Ended;
};

class TBackgroundWrites {
public:
    TBackgroundWrites() = default;
    // Jobs still to run, or waiting, give up where they would wait for
    // another writer; the rest are written.
    ~TBackgroundWrites();
    TBackgroundWrites(const TBackgroundWrites&) = delete;
    TBackgroundWrites& operator=(const TBackgroundWrites&) = delete;

    // Writes `job` at once when no earlier job is left and it need not wait
    // (what it throws then comes out here), else in the background after
    // the jobs before it.
    void Run(TWriteJob job);

    // Returns once every job has ended.
    void WaitUntilIdle();

private:
    void Work();
    void RunInBackground(TWriteJob& job);

    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<TWriteJob> Jobs;  // the first one is being written
    bool Closing = false;
    std::thread Writer;
};
