/*
 * Path helpers for the file writers. FollowLinks resolves a chain of symbolic links by opening
 * each link's directory with OpenDirectory. OpenDirectory falls back to opening component by
 * component when the system rejects the whole path as too long.
 */
#include "files/directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/fd.h"
#include "files/file_errors.h"

std::string JoinPath(const std::string& directory, const std::string& name)
{
    // "a" with "b" gives "a/b"; "/" with "b" gives "/b".
    return directory.ends_with('/') ? directory + name : directory + '/' + name;
}

std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    // "a/b/c" gives {"a/b", "c"} and "/x" gives {"/", "x"}.
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string FollowLinks(const std::string& chosen)
{
    constexpr int MostLinks = 40;  // as the kernel follows
    std::string path = chosen;
    for (int links = 0;; ++links) {
        const auto [directory, name] = SplitPath(path);
        const TFd dir(OpenDirectory(directory));
        struct stat status;
        // What cannot be looked at, the writer reports.
        if (dir.Get() < 0 || fstatat(dir.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(status.st_mode))
            return path;
        // The loop has already followed MostLinks links, so one more is treated as a loop.
        if (links == MostLinks) RaiseCannotCreate(chosen, ELOOP);
        std::string target(4096, '\0');
        ssize_t length;
        // A result that fills the buffer may be cut short, so the buffer is doubled and the link
        // read again.
        while ((length = readlinkat(dir.Get(), name.c_str(), target.data(), target.size())) == ssize_t(target.size()))
            target.resize(target.size() * 2);
        if (length < 0) return path;
        target.resize(std::size_t(length));
        // A relative target is taken relative to the link's own directory.
        path = target.starts_with('/') ? target : JoinPath(directory, target);
    }
}

int OpenDirectory(const std::string& path)
{
    constexpr int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    int fd = open(path.c_str(), flags);
    if (fd >= 0 || errno != ENAMETOOLONG) return fd;
    // Opens each component relative to the previous descriptor, starting at "/" or "." and
    // skipping empty components from doubled slashes. The first failure leaves fd at -1 and ends
    // the loop.
    fd = open(path.starts_with('/') ? "/" : ".", flags);
    for (std::size_t at = 0; fd >= 0 && at < path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        if (end > at) {
            const int next = openat(fd, path.substr(at, end - at).c_str(), flags);
            const int error = errno;
            close(fd);
            fd = next;
            // Restores openat's errno, which close could have changed, for the caller to report.
            errno = error;
        }
        at = end + 1;
    }
    return fd;
}

bool IsRemoved(int fd)
{
    struct stat status;
    // A failing fstat counts as removed too; a link count of zero means the directory has no name
    // left.
    return fstat(fd, &status) != 0 || status.st_nlink == 0;
}
