#include "ui/write_file_all_or_none.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/app_error.h"

namespace {

[[noreturn]] void RaiseCannotCreate(const std::string& path, int error)
{
    RaiseError("Cannot create file \"" + path + "\". " + std::strerror(error));
}

// The temporary file goes unless it was renamed into place.
struct TTemporary {
    std::string Path;
    int Fd = -1;
    bool Renamed = false;
    ~TTemporary()
    {
        if (Fd >= 0) close(Fd);
        if (!Renamed && !Path.empty()) unlink(Path.c_str());
    }
};

// mkstemp makes the file private (0600); the saved file gets the mode any
// new file of the program gets, 0666 less the umask.
mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void WriteFileAllOrNone(const std::string& path, std::string_view bytes)
{
    // What cannot be opened for writing (a directory, a read-only file)
    // must not be replaced either.
    const int existing = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (existing >= 0) {
        close(existing);
    } else if (errno != ENOENT) {
        RaiseCannotCreate(path, errno);
    }

    TTemporary temp{path + ".XXXXXX"};
    temp.Fd = mkostemp(temp.Path.data(), O_CLOEXEC);
    if (temp.Fd < 0) {
        const int error = errno;
        temp.Path.clear();
        RaiseCannotCreate(path, error);
    }
    if (fchmod(temp.Fd, NewFileMode()) != 0) RaiseCannotCreate(path, errno);
    while (!bytes.empty()) {
        const ssize_t written = write(temp.Fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) RaiseError(MsgStreamWriteError);
        bytes.remove_prefix(std::size_t(written));
    }
    if (fsync(temp.Fd) != 0) RaiseError(MsgStreamWriteError);
    const int fd = temp.Fd;
    temp.Fd = -1;
    if (close(fd) != 0) RaiseError(MsgStreamWriteError);
    if (rename(temp.Path.c_str(), path.c_str()) != 0) RaiseCannotCreate(path, errno);
    temp.Renamed = true;
}
