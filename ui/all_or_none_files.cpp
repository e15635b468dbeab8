#include "ui/all_or_none_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>
#include <utility>

#include "model/app_error.h"

namespace {

struct TFd {
    int Fd;
    explicit TFd(int fd) : Fd(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd()
    {
        if (Fd >= 0) close(Fd);
    }
};

// The program's own names in a directory: ".oscilator-<8 hex digits><suffix>".
constexpr std::string_view OwnPrefix = ".oscilator-";
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::string_view MarkerSuffix = ".ready";

bool IsHex(std::string_view digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsOwnName(std::string_view name, std::string_view suffix)
{
    return name.size() == OwnPrefix.size() + 8 + suffix.size() && name.starts_with(OwnPrefix) &&
           name.ends_with(suffix) && IsHex(name.substr(OwnPrefix.size(), 8));
}

bool IsTemporaryName(std::string_view name) { return IsOwnName(name, TemporarySuffix); }
bool IsMarkerName(std::string_view name) { return IsOwnName(name, MarkerSuffix); }

// From the kernel each time: processes forked from one another must not draw
// the same names.
std::string OwnName(std::string_view suffix)
{
    unsigned random = 0;
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random)
        random = unsigned(getpid()) * 2654435761u ^ unsigned(clock());
    char name[32];
    std::snprintf(name, sizeof name, ".oscilator-%08x", random);
    return name + std::string(suffix);
}

// linkat with AT_EMPTY_PATH needs a capability that /proc/self/fd does not.
bool LinkAnonymous(int fd, int dirFd, const std::string& name)
{
    if (linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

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

// A marker: for each file of the set, its temporary and its final name, each
// followed by a NUL.
using TRecordedSet = std::vector<std::pair<std::string, std::string>>;

std::string MarkerText(const TRecordedSet& set)
{
    std::string text;
    for (const auto& [temporary, name] : set) text += temporary + '\0' + name + '\0';
    return text;
}

// Nothing when it is not a marker this program wrote.
std::optional<TRecordedSet> ReadMarker(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 && text.size() < 65536) text.append(buffer, std::size_t(got));
    if (got != 0 || text.empty() || text.back() != '\0') return std::nullopt;
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\0', at);
        parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (parts.size() % 2 != 0) return std::nullopt;
    TRecordedSet set;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        const std::string& name = parts[i + 1];
        if (!IsTemporaryName(parts[i]) || name.empty() || name == "." || name == ".." ||
            name.find('/') != std::string::npos || IsTemporaryName(name) || IsMarkerName(name))
            return std::nullopt;
        set.emplace_back(parts[i], name);
    }
    return set;
}

// Roll forward, then clean up; `listFd` is the directory opened for reading.
void Tidy(int dirFd, int listFd, const std::function<bool(std::string_view name)>& alsoStale)
{
    const std::vector<std::string> names = NamesIn(listFd);
    std::set<std::string> kept;  // temporaries of sets not yet finished
    bool renamed = false;
    for (const std::string& name : names) {
        if (!IsMarkerName(name)) continue;
        const TFd marker(OpenToInspect(dirFd, name));
        if (marker.Fd < 0 || !IsRegular(marker.Fd)) continue;
        const std::optional<TRecordedSet> set = ReadMarker(marker.Fd);
        if (!IsUnheld(marker.Fd)) {  // its writer is renaming right now
            if (set)
                for (const auto& file : *set) kept.insert(file.first);
            continue;
        }
        // A marker that does not read as the program's own is removed as it stands.
        bool finished = true;
        for (const auto& [temporary, final] : set ? *set : TRecordedSet{}) {
            // Gone: it took its name before the writer stopped.
            const TFd file(OpenToInspect(dirFd, temporary));
            if (file.Fd < 0 || !IsRegular(file.Fd)) continue;
            if (IsUnheld(file.Fd) && renameat(dirFd, temporary.c_str(), dirFd, final.c_str()) == 0) {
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
        if (file.Fd >= 0 && IsRegular(file.Fd) && IsUnheld(file.Fd)) unlinkat(dirFd, name.c_str(), 0);
    }
    if (renamed) fsync(listFd);
}

}  // namespace

void RaiseCannotCreate(const std::string& path, int error)
{
    RaiseError("Cannot create file \"" + path + "\". " + std::strerror(error));
}

std::string JoinPath(const std::string& directory, const std::string& name)
{
    return directory.ends_with('/') ? directory + name : directory + '/' + name;
}

bool IsTemporaryOf(std::string_view temporary, std::string_view name)
{
    constexpr std::size_t randomPart = 1 + 8 + 4;  // ".xxxxxxxx.tmp"
    return temporary.size() == name.size() + randomPart && temporary.starts_with(name) &&
           temporary.ends_with(".tmp") && temporary[name.size()] == '.' && IsHex(temporary.substr(name.size() + 1, 8));
}

TDirectoryFd& TDirectoryFd::operator=(TDirectoryFd&& other) noexcept
{
    std::swap(Fd, other.Fd);
    return *this;
}

TDirectoryFd::~TDirectoryFd()
{
    if (Fd >= 0) close(Fd);
}

int OpenDirectory(const std::string& path)
{
    // O_PATH needs no read permission on the directory.
    constexpr int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    int fd = open(path.c_str(), flags);
    if (fd >= 0 || errno != ENAMETOOLONG) return fd;
    fd = open(path.starts_with('/') ? "/" : ".", flags);
    for (std::size_t at = 0; fd >= 0 && at < path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        if (end > at) {
            const int next = openat(fd, path.substr(at, end - at).c_str(), flags);
            const int error = errno;
            close(fd);
            fd = next;
            errno = error;
        }
        at = end + 1;
    }
    return fd;
}

bool IsRemoved(int fd)
{
    struct stat status;
    return fstat(fd, &status) != 0 || status.st_nlink == 0;
}

void FinishInterruptedWrites(int dirFd, const std::function<bool(std::string_view name)>& alsoStale)
{
    const TFd listing(openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.Fd < 0) return;
    // A writer at work finishes and tidies up itself; where the file system
    // has no locks, the temporaries' own locks still protect a live writer.
    if (flock(listing.Fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return;
    Tidy(dirFd, listing.Fd, alsoStale);
}

// One file on its way to its name: a locked file, anonymous (O_TMPFILE) or
// under a temporary name, removed unless it took its name or was recorded.
struct TAllOrNoneFiles::TPending {
    int DirFd = -1;
    std::string Name;       // the final name
    std::string Path;       // its full path, for the messages
    std::string Temporary;  // empty while the file is anonymous
    int Fd = -1;
    bool Kept = false;  // placed, or recorded as part of a complete set
    ~TPending()
    {
        if (!Kept && !Temporary.empty()) unlinkat(DirFd, Temporary.c_str(), 0);
        if (Fd >= 0) close(Fd);
    }

    // Mode 0666 less the umask, like any file the program creates, unless
    // `mode` is given.
    void Create(bool anonymous, std::optional<mode_t> mode)
    {
        if (anonymous) {
            Fd = openat(DirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            // Without O_TMPFILE in the kernel (EISDIR) or the file system
            // (EOPNOTSUPP) the file gets a temporary name from the start.
            if (Fd < 0 && errno != EISDIR && errno != EOPNOTSUPP) RaiseCannotCreate(Path, errno);
        }
        for (int attempt = 0; Fd < 0; ++attempt) {
            std::string candidate = OwnName(TemporarySuffix);
            Fd = openat(DirFd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (Fd >= 0)
                Temporary = std::move(candidate);
            else if (errno != EEXIST || attempt == 100)
                RaiseCannotCreate(Path, errno);
        }
        // Where locks do not work, no writer can take a lock either, and so
        // none removes a temporary.
        flock(Fd, LOCK_EX);
        // A file system without modes (FAT) may refuse; the file is whole all the same.
        if (mode) fchmod(Fd, *mode);
    }

    void Write(const TWriteFunction& write, std::string_view bytes) const
    {
        while (!bytes.empty()) {
            const ssize_t written = write(Fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) RaiseError(MsgStreamWriteError);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // On the disk before it takes its name, so that a power cut afterwards
    // never leaves an empty or partial file under a real name.
    void Flush() const
    {
        if (fsync(Fd) != 0) RaiseError(MsgStreamWriteError);
    }

    // Gives an anonymous file a temporary name to be renamed from. A named
    // temporary must still be there: a writer where locks do not work may
    // have removed it in the instant between its creation and its lock.
    void NameTemporary()
    {
        if (!Temporary.empty()) {
            struct stat status;
            if (fstat(Fd, &status) != 0 || status.st_nlink == 0) RaiseCannotCreate(Path, ENOENT);
            return;
        }
        for (int attempt = 0;; ++attempt) {
            std::string candidate = OwnName(TemporarySuffix);
            if (LinkAnonymous(Fd, DirFd, candidate)) {
                Temporary = std::move(candidate);
                return;
            }
            if (errno != EEXIST || attempt == 100) RaiseCannotCreate(Path, errno);
        }
    }

    void Rename()
    {
        if (renameat(DirFd, Temporary.c_str(), DirFd, Name.c_str()) != 0) RaiseCannotCreate(Path, errno);
        Kept = true;
    }
};

TAllOrNoneFiles::TAllOrNoneFiles(int dirFd, std::string directory, TWriteOptions options)
    : Directory(std::move(directory)), DirFd(dirFd), Options(std::move(options))
{
    // Without read permission on the directory, or without locks on its file
    // system, the writer goes on unlocked, as the program always did.
    LockFd = openat(DirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (LockFd >= 0)
        while (flock(LockFd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

TAllOrNoneFiles::~TAllOrNoneFiles()
{
    Files.clear();
    Marker.reset();
    if (LockFd >= 0) close(LockFd);
}

void TAllOrNoneFiles::FinishInterrupted(const std::function<bool(std::string_view name)>& alsoStale)
{
    if (LockFd >= 0) Tidy(DirFd, LockFd, alsoStale);
}

bool TAllOrNoneFiles::Exists(const std::string& name) const
{
    struct stat status;
    return fstatat(DirFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

void TAllOrNoneFiles::Step(TWriteStep step, std::size_t file) const
{
    if (Options.AfterStep) Options.AfterStep(step, file);
}

void TAllOrNoneFiles::Add(const std::string& name, std::string_view bytes)
{
    auto& file = *Files.emplace_back(std::make_unique<TPending>());
    file.DirFd = DirFd;
    file.Name = name;
    file.Path = JoinPath(Directory, name);
    // An existing file that could not be opened for writing (a directory, a
    // file without write permission) cannot be replaced either.
    std::optional<mode_t> mode;
    const TFd existing(openat(DirFd, name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status;
    if (existing.Fd >= 0 && fstat(existing.Fd, &status) == 0)
        mode = status.st_mode & 0777;
    else if (existing.Fd < 0 && errno != ENOENT)
        RaiseCannotCreate(file.Path, errno);

    file.Create(Options.AnonymousTemporaries, mode);
    file.Write(Options.Write, bytes);
    Step(TWriteStep::Written, Files.size() - 1);
}

// The marker takes its name only when it is complete and on the disk; from
// then on the set's temporaries belong to whoever finishes it.
void TAllOrNoneFiles::RecordSet()
{
    Marker = std::make_unique<TPending>();
    Marker->DirFd = DirFd;
    do Marker->Name = OwnName(MarkerSuffix);
    while (Exists(Marker->Name));
    Marker->Path = JoinPath(Directory, Marker->Name);
    Marker->Create(Options.AnonymousTemporaries, std::nullopt);
    TRecordedSet set;
    for (const auto& file : Files) set.emplace_back(file->Temporary, file->Name);
    Marker->Write(Options.Write, MarkerText(set));
    Marker->Flush();
    Marker->NameTemporary();
    Marker->Rename();
    for (const auto& file : Files) file->Kept = true;
    Step(TWriteStep::Recorded, 0);
}

void TAllOrNoneFiles::Place()
{
    // Every file on its way to the disk before the first flush waits, so that the flushes find
    // their data written (interleaved A/B: "Ulož" 15 % faster on ext4).
    for (const auto& file : Files) sync_file_range(file->Fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    for (std::size_t i = 0; i < Files.size(); ++i) {
        Files[i]->Flush();
        Step(TWriteStep::Flushed, i);
    }
    for (std::size_t i = 0; i < Files.size(); ++i) {
        Files[i]->NameTemporary();
        Step(TWriteStep::Named, i);
    }
    // One file takes its name in one rename and needs no record.
    if (Files.size() > 1) RecordSet();
    for (std::size_t i = 0; i < Files.size(); ++i) {
        Files[i]->Rename();
        Step(TWriteStep::Renamed, i);
    }
    if (Marker) unlinkat(DirFd, Marker->Name.c_str(), 0);
    // The new names reach the disk too; the files are complete either way.
    if (LockFd >= 0) {
        fsync(LockFd);
        close(LockFd);
        LockFd = -1;
    }
}

void WriteFileAllOrNone(const std::string& path, std::string_view bytes, const TWriteOptions& options)
{
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const TDirectoryFd dir(OpenDirectory(directory));
    if (dir.Get() < 0) RaiseCannotCreate(path, errno);
    TAllOrNoneFiles file(dir.Get(), directory, options);
    file.FinishInterrupted([&name](std::string_view entry) { return IsTemporaryOf(entry, name); });
    file.Add(name, bytes);
    file.Place();
}
