/*
 * Reads the local wall clock as calendar fields, sleeps to the next second, and formats a reading
 * as a stamp with a two-digit year.
 */
#include "files/file_stamp.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

constexpr long NanosecondsPerSecond = 1'000'000'000L;

}  // namespace

TClockReading ReadLocalClock()
{
    // The clock that SleepUntilNextSecond waits on; time() may lag it by a few
    // milliseconds at a second's boundary.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

void SleepUntilNextSecond()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // At tv_nsec 250000000 this leaves 750000000 ns, so wait is {0, 750000000}; on EINTR nanosleep
    // stores the rest in wait.
    const long left = NanosecondsPerSecond - now.tv_nsec;
    timespec wait{left / NanosecondsPerSecond, left % NanosecondsPerSecond};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

std::string FileStamp(const TClockReading& reading)
{
    char stamp[32];
    // Year 2024 prints 24, and the added 100 keeps a negative year from printing a minus sign: -5
    // gives 95.
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d_%02d%02d%02d", (reading.Year % 100 + 100) % 100,
                  reading.Month, reading.Day, reading.Hour, reading.Minute, reading.Second);
    return stamp;
}
