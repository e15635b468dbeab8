#include "files/all_or_none_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "files/directory.h"
#include "files/fd.h"
#include "files/file_errors.h"
#include "files/own_names.h"
#include "files/set_marker.h"

namespace {

// linkat with AT_EMPTY_PATH needs a capability that /proc/self/fd does not.
bool LinkAnonymous(int fd, int dirFd, const std::string& name)
{
    if (linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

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
            std::string candidate = NewTemporaryName();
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
            // A regular file takes at least one byte or says why not.
            if (written <= 0) RaiseCannotCreate(Path, written < 0 ? errno : EIO);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // On the disk before it takes its name, so that a power cut afterwards
    // never leaves an empty or partial file under a real name.
    void Flush(const TFlushFunction& flush) const
    {
        if (flush(Fd) != 0) RaiseCannotCreate(Path, errno);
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
            std::string candidate = NewTemporaryName();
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

void TAllOrNoneFiles::FinishInterrupted(const TStaleNameTest& alsoStale)
{
    if (LockFd >= 0) TidyDirectory(DirFd, LockFd, alsoStale);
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
    if (existing.Get() >= 0 && fstat(existing.Get(), &status) == 0)
        mode = status.st_mode & 0777;
    else if (existing.Get() < 0 && errno != ENOENT)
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
    do Marker->Name = NewMarkerName();
    while (Exists(Marker->Name));
    Marker->Path = JoinPath(Directory, Marker->Name);
    Marker->Create(Options.AnonymousTemporaries, std::nullopt);
    TRecordedSet set;
    for (const auto& file : Files) set.emplace_back(file->Temporary, file->Name);
    Marker->Write(Options.Write, MarkerText(set));
    Marker->Flush(Options.Flush);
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
        Files[i]->Flush(Options.Flush);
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
    const TFd dir(OpenDirectory(directory));
    if (dir.Get() < 0) RaiseCannotCreate(path, errno);
    TAllOrNoneFiles file(dir.Get(), directory, options);
    file.FinishInterrupted([&name](std::string_view entry) { return IsTemporaryOf(entry, name); });
    file.Add(name, bytes);
    file.Place();
}
