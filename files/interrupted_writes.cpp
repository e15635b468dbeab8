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

// Where a file of a recorded set is: under its temporary name only (still to
// be named), under its own name as written (named: the temporary name, if
// still there, goes), or neither: removed or replaced.
enum class TWhere { ToBeNamed, Named, Lost };

TWhere WhereIs(int dirFd, const TRecordedFile& file, std::vector<TFd>& held)
{
    TFd temporary(OpenToInspect(dirFd, file.Temporary));
    struct stat status;
    const bool asTemporary = temporary.Get() >= 0 && fstat(temporary.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
                             IdentityOf(status) == file.Written && IsUnheld(temporary.Get());
    if (asTemporary) held.push_back(std::move(temporary));
    const bool named = fstatat(dirFd, file.Name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (named) return IdentityOf(status) == file.Written ? TWhere::Named : TWhere::Lost;
    return asTemporary ? TWhere::ToBeNamed : TWhere::Lost;
}

// Finishes the set recorded in `marker` where every file of it is still
// there as written, else removes its temporaries and the marker; keeps both
// in `kept` when it may be finished later. True when names were given.
bool FinishOrRemoveSet(int dirFd, const std::string& marker, const TRecordedSet& set, std::set<std::string>& kept)
{
    std::vector<TFd> held;  // the temporaries, locked against other writers meanwhile
    std::vector<const TRecordedFile*> toBeNamed;
    bool whole = true;
    for (const TRecordedFile& file : set) {
        const TWhere where = WhereIs(dirFd, file, held);
        whole = whole && where != TWhere::Lost;
        if (where == TWhere::ToBeNamed) toBeNamed.push_back(&file);
    }
    std::vector<const TRecordedFile*> named;
    int error = 0;
    for (const TRecordedFile* file : whole ? toBeNamed : std::vector<const TRecordedFile*>{}) {
        if (linkat(dirFd, file->Temporary.c_str(), dirFd, file->Name.c_str(), 0) != 0) {
            error = errno;
            break;
        }
        named.push_back(file);
    }
    if (error != 0) {
        for (const TRecordedFile* file : named) unlinkat(dirFd, file->Name.c_str(), 0);
        named.clear();
        // Anything but a name taken meanwhile may pass: tried again next time.
        if (error != EEXIST) {
            for (const TRecordedFile& file : set) kept.insert(file.Temporary);
            return false;
        }
    }
    unlinkat(dirFd, marker.c_str(), 0);
    for (const TRecordedFile& file : set) {
        struct stat status;
        const TFd temporary(OpenToInspect(dirFd, file.Temporary));
        if (temporary.Get() >= 0 && fstat(temporary.Get(), &status) == 0 && IdentityOf(status) == file.Written)
            unlinkat(dirFd, file.Temporary.c_str(), 0);
    }
    return !named.empty();
}

}  // namespace

void TidyDirectory(int dirFd, int listFd, const TStaleNameTest& alsoStale)
{
    const std::vector<std::string> names = NamesIn(listFd);
    std::set<std::string> kept;  // temporaries of sets not finished
    bool changed = false;
    for (const std::string& name : names) {
        if (!IsMarkerName(name)) continue;
        const TFd marker(OpenToInspect(dirFd, name));
        if (marker.Get() < 0 || !IsRegular(marker.Get())) continue;
        const std::optional<TRecordedSet> set = ReadMarker(marker.Get());
        if (!IsUnheld(marker.Get())) {  // its writer is giving the names right now
            if (set)
                for (const TRecordedFile& file : *set) kept.insert(file.Temporary);
            continue;
        }
        // A marker that does not read as the program's own goes as it stands.
        if (set) changed |= FinishOrRemoveSet(dirFd, name, *set, kept);
        else unlinkat(dirFd, name.c_str(), 0);
    }
    for (const std::string& name : names) {
        if (!(IsTemporaryName(name) || (alsoStale && alsoStale(name))) || kept.contains(name)) continue;
        const TFd file(OpenToInspect(dirFd, name));
        if (file.Get() >= 0 && IsRegular(file.Get()) && IsUnheld(file.Get())) unlinkat(dirFd, name.c_str(), 0);
    }
    if (changed) fsync(listFd);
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
