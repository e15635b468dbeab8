#include "files/directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

std::string JoinPath(const std::string& directory, const std::string& name)
{
    return directory.ends_with('/') ? directory + name : directory + '/' + name;
}

int OpenDirectory(const std::string& path)
{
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
