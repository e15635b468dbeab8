#pragma once
// How long a writer may wait for others: for another writer's lock on the
// directory, and for the clock's next second.
#include <chrono>
#include <functional>

// Asked about every 10 ms while another writer holds the directory, with the
// time waited so far: true waits on, false gives up.
using TLockWait = std::function<bool(std::chrono::milliseconds waited)>;

struct TWaitPolicy {
    TLockWait WhileLocked;  // empty: waits as long as the other writer takes
    bool ForClock = true;   // false: gives up rather than wait for the next second
};

// Thrown where a writer gives up waiting; it has written nothing.
struct TWaitAbandoned {};
