#pragma once
// Files written into one directory so that they take their names all together
// or not at all.
//
// Each file is written to a temporary in that directory (anonymous where the
// file system has O_TMPFILE, else one of the program's own names, see
// own_names.h) and flushed to the disk. A set of several files is then
// recorded as complete in a marker (set_marker.h), and only then do the files
// take their names. A failure removes every name the writer gave and every
// temporary: nothing is written. What a kill leaves after the marker is
// finished by the next writer in the directory (interrupted_writes.h), the
// rest removed.
//
// A set takes names nobody has: each name is a new link to its temporary, so
// a file that has the name, or takes it meanwhile, is never replaced. Only a
// file chosen to be replaced (WriteFileAllOrNone) is renamed over.
//
// A writer holds an advisory lock (flock) on the directory from the moment it
// starts until its files have their names, so that writers of other instances
// of the program in the same directory take turns. Temporaries are locked too
// while their writer lives: a later writer removes only temporaries nobody
// holds.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/interrupted_writes.h"
#include "files/wait_policy.h"

// write(2) and fsync(2) as the writer calls them; tests inject failures through them.
using TWriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
using TFlushFunction = std::function<int(int fd)>;

// The steps of writing a set, in order; `file` counts the set's files from 0.
enum class TWriteStep {
    Written,   // a file's bytes are written
    Flushed,   // a file is on the disk
    Named,     // a file has a temporary name
    Recorded,  // the set's marker is on the disk (sets of more than one file)
    Placed,    // a file has its final name
};
// Called after each step: tests stop the process there or throw.
using TStepHook = std::function<void(TWriteStep step, std::size_t file)>;

struct TWriteOptions {
    TWriteFunction Write = ::write;
    TFlushFunction Flush = ::fsync;
    bool AnonymousTemporaries = true;  // O_TMPFILE, where the file system has it
    TStepHook AfterStep;
    TLockWait WhileLocked;  // see LockDirectory; empty: waits for the lock
};

struct TPendingFile;

class TAllOrNoneFiles {
public:
    // Works in the directory `dirFd` (kept open by the caller), named
    // `directory` in messages; takes the directory's lock (LockDirectory,
    // which may throw TWaitAbandoned) and holds it until the files have
    // their names or the writer goes. The calls below throw TAppError
    // "Cannot create file "<directory>/<name>". <the system's reason>" for
    // whatever fails: creating, writing, flushing, naming.
    TAllOrNoneFiles(int dirFd, std::string directory, TWriteOptions options = {});
    ~TAllOrNoneFiles();  // removes every temporary
    TAllOrNoneFiles(const TAllOrNoneFiles&) = delete;
    TAllOrNoneFiles& operator=(const TAllOrNoneFiles&) = delete;

    // FinishInterruptedWrites under this writer's lock.
    void FinishInterrupted(const TStaleNameTest& alsoStale = {});

    // The first of `names` that anything has in the directory.
    std::optional<std::string> FirstTaken(const std::vector<std::string>& names) const;

    // Writes `bytes` to a new temporary that is to become `name`.
    void Add(const std::string& name, std::string_view bytes);

    // Gives the files other names, in the order they were added, for another Claim().
    void Rename(const std::vector<std::string>& names);

    // Flushes every file to the disk, records a set of several as complete
    // and gives each file its name, replacing nothing. Returns a name that
    // was taken, having given none (the files stay for another Claim()), or
    // nothing once all have their names and the directory is let go.
    std::optional<std::string> Claim();

    // For a writer of one file: flushes it and gives it its name over
    // whatever has it, keeping the owner and mode of the file it replaces.
    void Replace();

private:
    void FlushAndName();
    void RecordSet();
    void Unclaim(bool again);
    void LetGo();
    void Step(TWriteStep step, std::size_t file) const;

    std::string Directory;
    int DirFd;
    int LockFd = -1;  // the directory opened for its lock and listing
    TWriteOptions Options;
    std::vector<std::unique_ptr<TPendingFile>> Files;
    std::unique_ptr<TPendingFile> Marker;
    bool Flushed = false;
};

// One file, all or none, at `path` (a file chosen in a dialog), replacing the
// file there; a symbolic link stays and the file it points to is replaced.
// What a killed writer left in that directory is finished or removed first.
void WriteFileAllOrNone(const std::string& path, std::string_view bytes, const TWriteOptions& options = {});
