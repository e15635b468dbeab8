#pragma once
// The local clock as saved files are named by it: "yymmdd_hhmmss".
#include <functional>
#include <string>

struct TClockReading {
    int Year, Month, Day, Hour, Minute, Second;
};
using TClock = std::function<TClockReading()>;

TClockReading ReadLocalClock();

// Sleeps until the local clock's next second begins: never a whole second or more.
void SleepUntilNextSecond();

// "yymmdd_hhmmss"
std::string FileStamp(const TClockReading& reading);
