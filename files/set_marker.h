#pragma once
// The marker that records a set of files as complete: after a header, for
// each file its temporary name, its final name and the file as written
// (device, inode, size, modification time), each followed by a NUL.
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

// A file as written, to tell it from another under the same name.
struct TFileIdentity {
    unsigned long long Device = 0, Inode = 0, Size = 0, Seconds = 0, Nanoseconds = 0;
    bool operator==(const TFileIdentity&) const = default;
};

TFileIdentity IdentityOf(const struct stat& status);

struct TRecordedFile {
    std::string Temporary, Name;
    TFileIdentity Written;
};
using TRecordedSet = std::vector<TRecordedFile>;

std::string MarkerText(const TRecordedSet& set);

// Reads the marker open at `fd`; nothing when it is not one this version of
// the program wrote.
std::optional<TRecordedSet> ReadMarker(int fd);
