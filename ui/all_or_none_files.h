#pragma once
// Files written into one directory so that they take their names all together
// or not at all: each is written to a temporary file there (anonymous where
// the file system has O_TMPFILE), flushed to the disk, and only when every one
// is complete are they renamed into place. A failure before that removes the
// temporaries and replaces nothing. Temporaries stay locked while their
// writer lives, so that a later writer can tell a killed writer's leftovers
// from a live one's.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// write(2) as the writer calls it; tests inject failures through it.
using TWriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// "<name>.<8 lower-case hex digits>.tmp": the named temporary of `name`.
bool IsTemporaryOf(std::string_view temporary, std::string_view name);

class TAllOrNoneFiles {
public:
    // Opens `directory` by its path; `firstName` names the file a message
    // reports when the directory cannot be used. Throws TAppError with
    // "Cannot create file "<directory>/<name>". <reason>" or "Stream write
    // error" here and from the calls below.
    TAllOrNoneFiles(std::string directory, const std::string& firstName, TWriteFunction write = ::write,
                    bool anonymousTemporaries = true);
    ~TAllOrNoneFiles();  // removes every temporary not yet placed
    TAllOrNoneFiles(const TAllOrNoneFiles&) = delete;
    TAllOrNoneFiles& operator=(const TAllOrNoneFiles&) = delete;

    // Removes the unlocked temporaries (regular files) whose names `stale`
    // accepts, and nothing else.
    void RemoveStaleTemporaries(const std::function<bool(std::string_view name)>& stale);

    // Writes `bytes` to a new temporary that is to become `name`.
    void Add(const std::string& name, std::string_view bytes);

    // Flushes every file to the disk, then renames them into place.
    void Place();

    static std::string JoinPath(const std::string& directory, const std::string& name);

private:
    struct TPending;
    std::string Directory;
    int DirFd = -1;
    TWriteFunction Write;
    bool Anonymous;
    std::vector<std::unique_ptr<TPending>> Files;
};

// One file, all or none, at `path` (a file chosen in a dialog).
void WriteFileAllOrNone(const std::string& path, std::string_view bytes);
