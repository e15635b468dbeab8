#pragma once
// A file descriptor, closed with its owner.
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

class TFd {
public:
    TFd() = default;
    explicit TFd(int fd) : Fd(fd) {}
    TFd(TFd&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    TFd& operator=(TFd&& other) noexcept
    {
        std::swap(Fd, other.Fd);
        return *this;
    }
    ~TFd()
    {
        if (Fd >= 0) close(Fd);
    }
    int Get() const { return Fd; }

private:
    int Fd = -1;
};

// Whether two stat results describe one file.
inline bool IsSameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
