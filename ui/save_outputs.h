#pragma once
// "Ulož": four chart bitmaps and the log, named from the local date and time,
// saved all or none into the directory the program was started in.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "ui/all_or_none_files.h"

struct TClockReading {
    int Year, Month, Day, Hour, Minute, Second;
};
using TClock = std::function<TClockReading()>;

TClockReading ReadLocalClock();

// Sleeps until the local clock's next second begins: never a whole second or more.
void SleepUntilNextSecond();

// "yymmdd_hhmmss"
std::string FileStamp(const TClockReading& reading);

// The current directory's absolute path, read once at start-up: saves go to
// that path and name it, even after the directory was removed (and perhaps
// created again). A directory already removed before start-up is named by an
// absolute $PWD, or else by ".".
std::string StartDirectory();


// The saves of one program run.
struct TSaveSession {
    explicit TSaveSession(std::string directory) : Directory(std::move(directory)) {}

    std::string Directory;  // from StartDirectory
    TClock Clock = ReadLocalClock;
    std::function<void()> WaitForNextSecond = SleepUntilNextSecond;
    TWriteFunction Write = ::write;
    bool AnonymousTemporaries = true;  // O_TMPFILE, where the file system has it
    std::string LastStamp;             // of the latest save that wrote its files
};

struct TSaveSources {
    std::function<std::string(int chart)> ChartBmp;  // chart 1..4 -> BMP bytes
    std::function<std::string()> LogText;            // whole text of the output area, UTF-8, CR LF
};

// Writes the five outputs, in order and named from one clock reading each,
// into the session's directory, all or none:
// - A save never takes the latest stamp of an earlier save of the session:
//   while the clock still shows it, the save waits once for the next second.
// - Each output is written to a temporary file and flushed to the disk; only
//   when all five are, they take their names. A failure before that removes
//   the temporaries and replaces nothing.
// - Temporaries that a killed save left in the directory are removed first.
// Throws TAppError with "Cannot create file "<full path>". <reason>" or
// "Stream write error".
void SaveOutputs(TSaveSession& session, const TSaveSources& sources);
