#include "files/pending_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "files/fd.h"
#include "files/file_errors.h"
#include "files/own_names.h"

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

TPendingFile::TPendingFile(int dirFd, std::string name, std::string path)
    : DirFd(dirFd), Name(std::move(name)), Path(std::move(path))
{
}

TPendingFile::~TPendingFile()
{
    if (!Temporary.empty()) unlinkat(DirFd, Temporary.c_str(), 0);
    if (Fd >= 0) close(Fd);
}

void TPendingFile::Create(bool anonymous)
{
    if (anonymous) {
        // Without O_TMPFILE in the kernel (EISDIR) or the file system
        // (EOPNOTSUPP) the file gets a temporary name from the start. So it
        // does after any other failure, whose reason the named file tells
        // truly: in a removed directory O_TMPFILE says EPERM, not ENOENT.
        Fd = openat(DirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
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
}

void TPendingFile::Write(const TWriteFunction& write, std::string_view bytes) const
{
    while (!bytes.empty()) {
        const ssize_t written = write(Fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A regular file takes at least one byte or says why not.
        if (written <= 0) RaiseCannotCreate(Path, written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void TPendingFile::Flush(const TFlushFunction& flush) const
{
    if (flush(Fd) != 0) RaiseCannotCreate(Path, errno);
}

// A named temporary must still be there: a writer where locks do not work
// may have removed it in the instant between its creation and its lock.
void TPendingFile::NameTemporary()
{
    if (!Temporary.empty()) {
        if (Status().st_nlink == 0) RaiseCannotCreate(Path, ENOENT);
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

bool TPendingFile::Link()
{
    if (linkat(DirFd, Temporary.c_str(), DirFd, Name.c_str(), 0) != 0) {
        if (errno == EEXIST) return false;
        RaiseCannotCreate(Path, errno);
    }
    unlinkat(DirFd, Temporary.c_str(), 0);
    Temporary.clear();
    return true;
}

void TPendingFile::RemoveName() const
{
    struct stat named;
    if (fstatat(DirFd, Name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && IsSameFile(named, Status()))
        unlinkat(DirFd, Name.c_str(), 0);
}

struct stat TPendingFile::Status() const
{
    struct stat status{};
    fstat(Fd, &status);
    return status;
}

void TPendingFile::KeepOwnerAndMode(const struct stat& replaced) const
{
    // Owner first: a change of owner clears the set-id bits a mode may hold.
    // Whoever may not give a file away may still keep its group.
    if (fchown(Fd, replaced.st_uid, replaced.st_gid) != 0 && fchown(Fd, uid_t(-1), replaced.st_gid) != 0) {
        // Neither: the file has the writer's owner and group, as a new one would.
    }
    // A file system without modes (FAT) may refuse; the file is whole all the same.
    fchmod(Fd, replaced.st_mode & 0777);
}

void TPendingFile::RenameOver()
{
    if (renameat(DirFd, Temporary.c_str(), DirFd, Name.c_str()) != 0) RaiseCannotCreate(Path, errno);
    Temporary.clear();
}
