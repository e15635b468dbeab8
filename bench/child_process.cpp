#include "bench/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace {

std::vector<char*> PointersTo(const std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Spawns argv[0] (searched on PATH) with the write end of a fresh pipe as its
// descriptor `childFd`; returns the read end, or -1.
int SpawnWithPipe(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int childFd,
                  pid_t& pid)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Closed first: the read end may have the number the write end is to get.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], childFd);
    const std::vector<char*> args = PointersTo(argv), env = PointersTo(environment);
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }
    return fds[0];
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

struct TXvfbServer {
    pid_t Pid = -1;
    std::string Display;

    TXvfbServer()
    {
        const int fd = SpawnWithPipe({"Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                                     EnvironmentWith({}), 3, Pid);
        if (fd < 0) return;
        std::string number;
        char c;
        while (ReadSome(fd, &c, 1) == 1 && c != '\n') number += c;
        close(fd);
        if (!number.empty()) Display = ":" + number;
    }
    ~TXvfbServer()
    {
        if (Pid <= 0) return;
        kill(Pid, SIGTERM);
        int status = 0;
        waitpid(Pid, &status, 0);
    }
};

}  // namespace

TChildResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                        int reportFd)
{
    TChildResult result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int fd = SpawnWithPipe(argv, environment, reportFd, pid);
    if (fd < 0) return result;
    char buffer[4096];
    bool first = true;
    for (ssize_t n; (n = ReadSome(fd, buffer, sizeof buffer)) > 0;) {
        if (first) {
            result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            first = false;
        }
        result.Output.append(buffer, std::size_t(n));
    }
    close(fd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.Ok = !first && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

std::vector<std::string> EnvironmentWith(std::initializer_list<std::string> changes)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view current(*entry);
        bool replaced = false;
        for (const std::string& change : changes)
            replaced = replaced || current.substr(0, current.find('=') + 1) == change.substr(0, change.find('=') + 1);
        if (!replaced) environment.emplace_back(current);
    }
    environment.insert(environment.end(), changes.begin(), changes.end());
    return environment;
}

std::string XvfbDisplay()
{
    static const TXvfbServer server;
    return server.Display;
}
