#pragma once
// A file descriptor, closed with its owner.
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
