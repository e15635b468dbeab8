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

// The current directory's absolute path (of any length), read once at
// start-up: messages name the saved files by it, and a directory removed and
// created again under it is used again. A directory already removed before
// start-up is named by an absolute $PWD, or else by ".".
std::string StartDirectory();


// The saves of one program run.
struct TSaveSession {
    // Opens `directory` and finishes there what a save killed in an earlier
    // run recorded as complete (see FinishInterruptedWrites).
    explicit TSaveSession(std::string directory);

    std::string Directory;  // from StartDirectory
    TClock Clock = ReadLocalClock;
    std::function<void()> WaitForNextSecond = SleepUntilNextSecond;
    TWriteFunction Write = ::write;
    bool AnonymousTemporaries = true;  // O_TMPFILE, where the file system has it
    TStepHook AfterStep;               // tests stop or fail a save after any step
    std::string LastStamp;             // of the latest save that wrote its files
    // The directory as opened at the start; opened by its path again once it
    // has been removed.
    TDirectoryFd Opened;
};

struct TSaveSources {
    std::function<std::string(int chart)> ChartBmp;  // chart 1..4 -> BMP bytes
    std::function<std::string()> LogText;            // whole text of the output area, UTF-8, CR LF
};

// Writes the five outputs, in order and all named from one clock reading,
// into the session's directory, all or none (see TAllOrNoneFiles):
// - A save never takes a stamp under which any of the five names exists, nor
//   the latest stamp of an earlier save of the session: while the clock shows
//   it, the save waits once for the next second. It holds the directory's
//   lock meanwhile, so that another instance of the program cannot take the
//   next second first.
// - Each output is written to a temporary file and flushed to the disk; only
//   when all five are, they take their names. A failure before that removes
//   the temporaries and replaces nothing.
// - What a killed save left in the directory is finished or removed first.
// Throws TAppError with "Cannot create file "<full path>". <reason>" or
// "Stream write error".
void SaveOutputs(TSaveSession& session, const TSaveSources& sources);
