#include "cmdline/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "files/all_or_none_files.h"
#include "model/app_error.h"

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

void WriteOutput(const std::string& target, std::string_view bytes)
{
    if (target.empty() || target == "-") {
        // Named as a failed file is: where it went and the system's reason (a full disk, a closed pipe).
        if (!WriteAll(STDOUT_FILENO, bytes))
            RaiseError(std::string("Cannot write to standard output. ") + std::strerror(errno ? errno : EIO));
        return;
    }
    WriteFileAllOrNone(target, bytes);
}
