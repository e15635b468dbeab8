#pragma once
// Tasks 0 ... count-1 taken in turn by a few threads: each thread takes the
// next task not yet taken as soon as it has finished its own, so a slow task
// holds up no other. The sweep's lane groups and the regime map's tasks run so.
#include <cstddef>
#include <functional>

// Runs task(i) for every i below `count` on `threads` threads, the calling
// thread one of them (at least one, at most `count`); returns when all are
// done. Where no more threads can be had, those running take the rest.
void RunTasksOnThreads(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task);

// Every core (at least 1); 1 in a WebAssembly build without threads, where the
// page spreads work over Web Workers instead.
unsigned AllCores();
