#include "files/interrupted_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/fd.h"
#include "files/own_names.h"
#include "files/set_marker.h"

namespace {

bool IsRegular(int fd)
{
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

int OpenToInspect(int dirFd, const std::string& name)
{
    return openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Nobody holds it: its writer is gone (or never took locks).
bool IsUnheld(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

std::vector<std::string> NamesIn(int listFd)
{
    std::vector<std::string> names;
    DIR* const dir = fdopendir(dup(listFd));
    if (!dir) return names;
    rewinddir(dir);  // the copy shares its position with `listFd`
    while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

}  // namespace

void TidyDirectory(int dirFd, int listFd, const TStaleNameTest& alsoStale)
{
    const std::vector<std::string> names = NamesIn(listFd);
    std::set<std::string> kept;  // temporaries of sets not yet finished
    bool renamed = false;
    for (const std::string& name : names) {
        if (!IsMarkerName(name)) continue;
        const TFd marker(OpenToInspect(dirFd, name));
        if (marker.Get() < 0 || !IsRegular(marker.Get())) continue;
        const std::optional<TRecordedSet> set = ReadMarker(marker.Get());
        if (!IsUnheld(marker.Get())) {  // its writer is renaming right now
            if (set)
                for (const auto& file : *set) kept.insert(file.first);
            continue;
        }
        // A marker that does not read as the program's own is removed as it stands.
        bool finished = true;
        for (const auto& [temporary, final] : set ? *set : TRecordedSet{}) {
            // Gone: it took its name before the writer stopped.
            const TFd file(OpenToInspect(dirFd, temporary));
            if (file.Get() < 0 || !IsRegular(file.Get())) continue;
            if (IsUnheld(file.Get()) && renameat(dirFd, temporary.c_str(), dirFd, final.c_str()) == 0) {
                renamed = true;
                continue;
            }
            finished = false;  // tried again next time
            kept.insert(temporary);
        }
        if (finished) unlinkat(dirFd, name.c_str(), 0);
    }
    for (const std::string& name : names) {
        if (!(IsTemporaryName(name) || (alsoStale && alsoStale(name))) || kept.contains(name)) continue;
        const TFd file(OpenToInspect(dirFd, name));
        if (file.Get() >= 0 && IsRegular(file.Get()) && IsUnheld(file.Get())) unlinkat(dirFd, name.c_str(), 0);
    }
    if (renamed) fsync(listFd);
}

void FinishInterruptedWrites(int dirFd, const TStaleNameTest& alsoStale)
{
    const TFd listing(openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.Get() < 0) return;
    // A writer at work finishes and tidies up itself; where the file system
    // has no locks, the temporaries' own locks still protect a live writer.
    if (flock(listing.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return;
    TidyDirectory(dirFd, listing.Get(), alsoStale);
}
