#pragma once
// "Ulož": four chart bitmaps and the log, named from the local date and time,
// saved all or none into the directory the program was started in.
#include <functional>
#include <string>

#include "files/all_or_none_files.h"
#include "files/fd.h"
#include "files/file_stamp.h"

// The saves of one program run.
struct TSaveSession {
    // Opens `directory` and finishes there what a save killed in an earlier
    // run recorded as complete (see FinishInterruptedWrites).
    explicit TSaveSession(std::string directory);

    std::string Directory;  // from StartDirectory (files/start_directory.h)
    TClock Clock = ReadLocalClock;
    std::function<void()> WaitForNextSecond = SleepUntilNextSecond;
    TWriteFunction Write = ::write;
    bool AnonymousTemporaries = true;  // O_TMPFILE, where the file system has it
    TStepHook AfterStep;               // tests stop or fail a save after any step
    std::string LastStamp;             // of the latest save that wrote its files
    // The directory as opened at the start; opened by its path again once it
    // has been removed.
    TFd Opened;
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
