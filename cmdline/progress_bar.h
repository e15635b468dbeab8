#pragma once
// The progress of a long job on a terminal's line, redrawn in place:
// "[######..........]  37 %  7 400 000 z 20 000 000 krokov, zostáva 4 s".
#include <cstdint>
#include <string>

// The line for `done` of `total` lane-steps after `seconds`; the time left
// is estimated from the rate so far, once there is one.
std::string ProgressText(std::int64_t done, std::int64_t total, double seconds);

class TProgressBar {
public:
    explicit TProgressBar(int fd) : Fd(fd) {}
    void Show(std::int64_t done, std::int64_t total, double seconds);
    // Leaves the line empty, for what follows.
    void Clear();

private:
    int Fd;
    std::size_t Shown = 0;  // characters of the line drawn last
};

// Whether a job shows its progress: on a terminal only, unless told not to.
bool ProgressWanted(bool quiet, int fd);
