/*
 * Takes the directory's exclusive flock, either blocking or polling every 10 ms for as long as the
 * caller's wait callback allows.
 */
#include "files/directory_lock.h"

#include <sys/file.h>

#include <cerrno>
#include <thread>

void LockDirectory(int fd, const TLockWait& whileLocked)
{
    using namespace std::chrono;
    const int mode = whileLocked ? LOCK_EX | LOCK_NB : LOCK_EX;
    const auto start = steady_clock::now();
    while (flock(fd, mode) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return;
        // The time passed counts from the first try, not from the latest sleep.
        if (!whileLocked(duration_cast<milliseconds>(steady_clock::now() - start))) throw TWaitAbandoned{};
        std::this_thread::sleep_for(10ms);
    }
}
