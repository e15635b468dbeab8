#pragma once
// Child processes of the benchmarks: this program in a child mode, the peer
// plotting script, and a virtual X server for the figures under X.
#include <initializer_list>
#include <string>
#include <vector>

struct TChildResult {
    std::string Output;  // what the child wrote to its report descriptor
    double Seconds = 0;  // from the spawn until the first byte of it arrived
    bool Ok = false;     // something arrived and the child exited with 0
};

// Runs argv[0] with `environment` ("NAME=value" each); the child's descriptor
// `reportFd` is the write end of a pipe that is read until the child closes it.
TChildResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                        int reportFd);

// This process's environment with `changes` ("NAME=value") replacing or
// adding entries.
std::vector<std::string> EnvironmentWith(std::initializer_list<std::string> changes);

// The DISPLAY of an Xvfb server (1600x1000, 24 bits) that lives as long as
// this process, started on first use; empty when it cannot be started.
std::string XvfbDisplay();
