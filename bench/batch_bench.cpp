// oscilator-batch from process start to exit, against what it is made of,
// measured in the same run and interleaved: its sweep against the engine in
// this process on the same job (lane-steps per second), and its run of the
// start values against /bin/true plus the core's own run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "frontend/windows1250.h"
#include "model/param_table.h"
#include "runs/memory_sinks.h"
#include "runs/runs.h"
#include "runs/sim_state.h"
#include "sweep/sweep.h"
#include "bench/bench_timing.h"

extern char** environ;

namespace {

// CPU seconds (user and system) of this process so far, all its threads.
double OwnCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Seconds from spawning `args` to its exit, its stdout into /dev/null; -1
// when it fails. `cpu` gets the CPU seconds it used, all its threads: on a
// loaded machine that shows what the program costs, whatever the scheduler
// does with the wall time.
double ProcessSeconds(const std::vector<std::string>& args, double* cpu = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = TSteady::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = SecondsSince(start);
    if (cpu)
        *cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// The sweep of sweep_bench's job (200 speeds x steps, from rest, the start
// values, every core): the program, process start to exit with its CSV
// written to /dev/null, against the engine in this process, in turns.
// Target: the program at least 0.95x the engine's lane-steps per second.
void BM_BatchSweepAgainstEngine(benchmark::State& state)
{
    const int steps = static_cast<int>(state.range(0));
    TSweepSettings settings;
    settings.Count = 200, settings.Steps = steps;
    const TSweepRequest request = MakeSweepRequest(StartParams(), settings);
    const std::vector<std::string> batch = {BATCH_PROGRAM, "sweep", "--SweepCount", "200",
                                            "--SweepSteps", std::to_string(steps)};
    std::vector<double> engine, program, engineCpu, programCpu;
    for (auto _ : state) {
        auto start = TSteady::now();
        const double cpuBefore = OwnCpuSeconds();
        benchmark::DoNotOptimize(RunSweep(request));
        engine.push_back(SecondsSince(start));
        engineCpu.push_back(OwnCpuSeconds() - cpuBefore);
        double cpu = 0;
        program.push_back(ProcessSeconds(batch, &cpu));
        programCpu.push_back(cpu);
        if (program.back() < 0) {
            state.SkipWithError("oscilator-batch sweep failed");
            return;
        }
        state.SetIterationTime(program.back());
    }
    const double laneSteps = double(TotalLaneSteps(request));
    state.counters["engine_ms"] = Median(engine) * 1e3;
    state.counters["batch_ms"] = Median(program) * 1e3;
    state.counters["engine_Mlane_steps_per_s"] = laneSteps / Median(engine) / 1e6;
    state.counters["batch_Mlane_steps_per_s"] = laneSteps / Median(program) / 1e6;
    state.counters["batch_vs_engine"] = Median(engine) / Median(program);
    state.counters["engine_cpu_ms"] = Median(engineCpu) * 1e3;
    state.counters["batch_cpu_ms"] = Median(programCpu) * 1e3;
    state.counters["batch_vs_engine_cpu"] = Median(engineCpu) / Median(programCpu);
}
BENCHMARK(BM_BatchSweepAgainstEngine)
    ->Arg(20000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(3);

// "run" with the start values, process start to exit with the log written to
// /dev/null, against /bin/true (a process that does nothing) and the core's
// own run (RunFull into memory and the log's Windows-1250 bytes), in turns.
// Target: batch_ms at most 3 x true_ms + core_ms (budget_ratio <= 1).
void BM_BatchRunAgainstTrue(benchmark::State& state)
{
    std::vector<double> program, nothing, core;
    for (auto _ : state) {
        nothing.push_back(ProcessSeconds({"/bin/true"}));
        program.push_back(ProcessSeconds({BATCH_PROGRAM, "run"}));
        if (program.back() < 0 || nothing.back() < 0) {
            state.SkipWithError("a process failed");
            return;
        }
        const auto start = TSteady::now();
        ResetSimulationState();
        TMemoryLog log;
        TMemoryCharts charts;
        TRecordingBox box;
        RunFull(StartFieldTexts(), TRunPorts{log, charts, box});
        benchmark::DoNotOptimize(ToWindows1250(log.Text()));
        core.push_back(SecondsSince(start));
        state.SetIterationTime(program.back());
    }
    state.counters["batch_ms"] = Median(program) * 1e3;
    state.counters["true_ms"] = Median(nothing) * 1e3;
    state.counters["core_ms"] = Median(core) * 1e3;
    state.counters["budget_ratio"] = Median(program) / (3 * Median(nothing) + Median(core));
}
BENCHMARK(BM_BatchRunAgainstTrue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
