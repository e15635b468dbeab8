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

// Writes `contents`, one file per suffix in order, all named from one clock
// reading, into the
// session's directory, all or none, never over a file it did not write:
// - The save takes the stamp of the clock's reading when all its names are
//   free and it is not the stamp of the session's latest save; otherwise the
//   next second's, waiting for the clock at most twice (< 2 s). Where no
//   names were free by then, it throws "Cannot create file "<full path of
//   the file in the way>". File exists" and has written nothing.
// - It holds the directory's lock meanwhile (see TAllOrNoneFiles), so that
//   another instance of the program cannot take the next second first.
// - The names are claimed without replacing (TAllOrNoneFiles::Claim): a file
//   that takes one of them meanwhile stays, and the save takes the next
//   second, as far as the waits allow.
// - What a killed save left in the directory is finished or removed first.
// `waits` says whether it may wait for another writer and for the clock; it
// throws TWaitAbandoned where it may not. Failures throw TAppError with
// "Cannot create file "<full path>". <the system's reason>".
void SaveStampedSet(TSaveSession& session, const std::vector<std::string>& contents, const TWaitPolicy& waits = {});
