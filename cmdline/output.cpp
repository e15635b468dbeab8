#include "cmdline/output.h"

#include <unistd.h>

#include <cerrno>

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
        if (!WriteAll(STDOUT_FILENO, bytes)) RaiseError(MsgStreamWriteError);
        return;
    }
    WriteFileAllOrNone(target, bytes);
}
