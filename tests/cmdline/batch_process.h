#pragma once
// oscilator-batch as a process of its own, as a user or a script runs it:
// its exit status and what it wrote to stdout and stderr.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#ifndef BATCH_PROGRAM
#error "BATCH_PROGRAM names the oscilator-batch binary"
#endif

struct TBatchResult {
    int Status = -1;  // the exit status, or 128 + the signal that ended it
    std::string Out, Err;
};

struct TBatchOptions {
    std::string Directory;                      // where it runs ("" for here)
    std::function<void()> InChild;              // before exec, in the child
    std::function<void(pid_t)> WhileRunning;    // in the parent, once it runs
    int StderrFd = -1;                          // a descriptor for its stderr instead of a pipe
};

inline TBatchResult RunBatchProgram(const std::vector<std::string>& args, const TBatchOptions& options = {})
{
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(options.StderrFd >= 0 ? options.StderrFd : err[1], STDERR_FILENO);
        if (!options.Directory.empty() && chdir(options.Directory.c_str()) != 0) _exit(120);
        if (options.InChild) options.InChild();
        std::vector<char*> argv{const_cast<char*>(BATCH_PROGRAM)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(BATCH_PROGRAM, argv.data());
        _exit(121);
    }
    close(out[1]), close(err[1]);
    if (options.WhileRunning) options.WhileRunning(pid);
    TBatchResult result;
    pollfd fds[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[] = {&result.Out, &result.Err};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, std::size_t(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
