#pragma once
// A set of files named by one reading of the local clock, "<stamp><suffix>"
// for each of the set's suffixes, saved all or none (see TAllOrNoneFiles)
// into the directory of a session.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "files/all_or_none_files.h"
#include "files/fd.h"
#include "files/file_stamp.h"

// The saves of one program run into one directory.
struct TSaveSession {
    // Opens `directory` and finishes there what a save killed in an earlier
    // run recorded as complete (see FinishInterruptedWrites). The sets saved
    // are named by `suffixes`, in order.
    TSaveSession(std::string directory, std::vector<std::string> suffixes);

    std::string Directory;  // from StartDirectory (files/start_directory.h)
    std::vector<std::string> Suffixes;
    TClock Clock = ReadLocalClock;
    std::function<void()> WaitForNextSecond = SleepUntilNextSecond;
    TWriteOptions Options;  // tests fail or stop a save through them
    std::string LastStamp;  // of the latest save that wrote its files
    // The directory as opened at the start; opened by its path again once it
    // has been removed.
    TFd Opened;
};

// The bytes of the file with the session's suffix number `file`, asked for
// in order as the files are written.
using TContentOf = std::function<std::string(std::size_t file)>;

// Writes one file per suffix, all named from one clock reading, into the
// session's directory, all or none:
// - A save never takes a stamp under which any of the names exists, nor the
//   latest stamp of an earlier save of the session: while the clock shows
//   it, the save waits once for the next second. It holds the directory's
//   lock meanwhile, so that another instance of the program cannot take the
//   next second first.
// - Each file is written to a temporary file and flushed to the disk; only
//   when all are, they take their names. A failure before that removes the
//   temporaries and replaces nothing.
// - What a killed save left in the directory is finished or removed first.
// Throws TAppError with "Cannot create file "<full path>". <the system's reason>".
void SaveStampedSet(TSaveSession& session, const TContentOf& contentOf);
