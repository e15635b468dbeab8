#pragma once
// Files written into one directory so that they take their names all together
// or not at all.
//
// Each file is written to a temporary in that directory (anonymous where the
// file system has O_TMPFILE, else one of the program's own names, see
// own_names.h) and flushed to the disk. A set of several files is then
// recorded as complete in a marker (set_marker.h), and only then do the
// temporaries take their names. A failure before the marker removes the
// temporaries and replaces nothing; after it, what is left is finished by the
// next writer in the directory (interrupted_writes.h).
//
// A writer holds an advisory lock (flock) on the directory from the moment it
// starts until its files have their names, so that writers of other instances
// of the program in the same directory take turns. Temporaries are locked too
// while their writer lives: a later writer removes only temporaries nobody
// holds that no marker names.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/interrupted_writes.h"

// write(2) and fsync(2) as the writer calls them; tests inject failures through them.
using TWriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
using TFlushFunction = std::function<int(int fd)>;

// The steps of writing a set, in order; `file` counts the set's files from 0.
enum class TWriteStep {
    Written,   // a file's bytes are written
    Flushed,   // a file is on the disk
    Named,     // a file has a temporary name
    Recorded,  // the set's marker is on the disk (sets of more than one file)
    Renamed,   // a file has its final name
};
// Called after each step: tests stop the process there or throw.
using TStepHook = std::function<void(TWriteStep step, std::size_t file)>;

struct TWriteOptions {
    TWriteFunction Write = ::write;
    TFlushFunction Flush = ::fsync;
    bool AnonymousTemporaries = true;  // O_TMPFILE, where the file system has it
    TStepHook AfterStep;
};

class TAllOrNoneFiles {
public:
    // Works in the directory `dirFd` (kept open by the caller), named
    // `directory` in messages; waits for the directory's lock (where the file
    // system has locks) and holds it until Place() ends or the writer goes.
    // The calls below throw TAppError "Cannot create file "<directory>/<name>".
    // <the system's reason>" for whatever fails: creating, writing, flushing,
    // naming.
    TAllOrNoneFiles(int dirFd, std::string directory, TWriteOptions options = {});
    ~TAllOrNoneFiles();  // removes every temporary not yet placed or recorded
    TAllOrNoneFiles(const TAllOrNoneFiles&) = delete;
    TAllOrNoneFiles& operator=(const TAllOrNoneFiles&) = delete;

    // FinishInterruptedWrites under this writer's lock.
    void FinishInterrupted(const TStaleNameTest& alsoStale = {});

    // Whether anything has the name `name` in the directory.
    bool Exists(const std::string& name) const;

    // Writes `bytes` to a new temporary that is to become `name`. A file it
    // replaces keeps its permission bits.
    void Add(const std::string& name, std::string_view bytes);

    // Flushes every file to the disk, records a set of several as complete,
    // renames them into place and lets go of the directory.
    void Place();

private:
    struct TPending;
    void RecordSet();
    void Step(TWriteStep step, std::size_t file) const;

    std::string Directory;
    int DirFd;
    int LockFd = -1;  // the directory opened for its lock and listing
    TWriteOptions Options;
    std::vector<std::unique_ptr<TPending>> Files;
    std::unique_ptr<TPending> Marker;
};

// One file, all or none, at `path` (a file chosen in a dialog); what a killed
// writer left in that directory is finished or removed first.
void WriteFileAllOrNone(const std::string& path, std::string_view bytes, const TWriteOptions& options = {});
