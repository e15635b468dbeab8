// Speed of the belt-speed sweep: the engine (lanes on every core) against the
// program's own scalar integrator looping over the speeds one by one, and
// against the Python peers (numpy and numba) in the same run. The job is the
// peers': speeds 1 ... 30 with the start values, from rest, keeping the
// extremes of the last fifth. Counters give lane-steps (one speed advanced by
// one step) per second and the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "model/integrator.h"
#include "model/oscillator.h"
#include "model/param_table.h"
#include "sweep/sweep.h"

namespace {

TSweepRequest Request(int count, int steps, TSweepMode mode = TSweepMode::FromRest)
{
    TSweepSettings s;
    s.From = 1, s.To = 30, s.Count = count, s.Steps = steps, s.Mode = mode;
    return MakeSweepRequest(StartParams(), s);
}

void SetLaneStepRate(benchmark::State& state, const TSweepRequest& request)
{
    state.counters["lane_steps_per_s"] =
        benchmark::Counter(static_cast<double>(TotalLaneSteps(request)), benchmark::Counter::kIsIterationInvariantRate);
}

// The program's scalar path, as a run calls it: IntegrateRKN with a plain
// function that reads the current parameters, one speed after another.
TModelParams Current;
double CurrentAcceleration(double t, double x, double v) { return Acceleration(Current, t, x, v); }

struct TScalarLoop {
    TSweepRequest Request;
    std::vector<double> Speeds, X, V;
    explicit TScalarLoop(const TSweepRequest& request)
        : Request(request), Speeds(SweepSpeeds(request.Settings.From, request.Settings.To, request.Settings.Count)),
          X(request.Settings.Steps + 1), V(request.Settings.Steps + 1)
    {
    }
    double Run()
    {
        const int steps = Request.Settings.Steps;
        double sum = 0;
        for (double speed : Speeds) {
            Current = Request.Params;
            Current.TransportVelocity = speed;
            IntegrateRKN(CurrentAcceleration, X, V, 0, 0, 0, Current.StepSize, steps);
            double lo = X[steps], hi = X[steps], w = V[steps] - speed;
            for (int i = steps - steps / 5 + 1; i <= steps; ++i)
                lo = std::min(lo, X[i]), hi = std::max(hi, X[i]), w = std::max(w, V[i] - speed);
            sum += lo + hi + w;
        }
        return sum;
    }
};

// 200 speeds x 20,000 steps on every core.
void BM_Engine(benchmark::State& state)
{
    const TSweepRequest request = Request(200, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(RunSweep(request));
    SetLaneStepRate(state, request);
}
BENCHMARK(BM_Engine)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on the calling thread alone (as one Web Worker runs its share).
void BM_EngineOneThread(benchmark::State& state)
{
    const TSweepRequest request = Request(200, 20000);
    for (auto _ : state) benchmark::DoNotOptimize(RunSweep(request, nullptr, 1));
    SetLaneStepRate(state, request);
}
BENCHMARK(BM_EngineOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default sweep of the analysis window, 200 x 100,000: within 250 ms.
void BM_EngineDefaultSweep(benchmark::State& state)
{
    const TSweepRequest request = Request(200, 100000);
    for (auto _ : state) benchmark::DoNotOptimize(RunSweep(request));
    SetLaneStepRate(state, request);
}
BENCHMARK(BM_EngineDefaultSweep)->Unit(benchmark::kMillisecond)->UseRealTime();

// A continued sweep runs speed after speed on one thread.
void BM_EngineContinued(benchmark::State& state)
{
    const TSweepRequest request = Request(200, 20000, TSweepMode::ContinuedUp);
    for (auto _ : state) benchmark::DoNotOptimize(RunSweep(request));
    SetLaneStepRate(state, request);
}
BENCHMARK(BM_EngineContinued)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScalarLoop(benchmark::State& state)
{
    TScalarLoop loop(Request(200, 20000));
    for (auto _ : state) benchmark::DoNotOptimize(loop.Run());
    SetLaneStepRate(state, loop.Request);
}
BENCHMARK(BM_ScalarLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peers' medians in seconds as the script prints them ("numpy: median
// 812.3 ms, ..."), or a message.
struct TPeerTimes {
    double Numpy = 0, Numba = 0;
    std::string Error;
};

TPeerTimes RunPeers(int speeds, int steps)
{
    const char* python = std::getenv("OSCILATOR_PEER_PYTHON");
    const char* other = std::getenv("OSCILATOR_SWEEP_PEER_SCRIPT");
    const std::string script = other && *other ? other : OSCILATOR_SOURCE_DIR "/bench/sweep_peer.py";
    const std::string command = std::string(python && *python ? python : "/usr/bin/python3") + " " + script +
                                " --speeds " + std::to_string(speeds) + " --steps " + std::to_string(steps) + " 2>&1";
    TPeerTimes times;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        if (pclose(pipe) != 0) times.Error = "the peer script failed: " + output;
    } else {
        times.Error = "cannot run " + command;
    }
    const auto median = [&](const char* name) {
        const std::size_t at = output.find(std::string(name) + ": median ");
        return at == std::string::npos ? 0.0 : std::strtod(output.c_str() + at + std::strlen(name) + 9, nullptr) / 1e3;
    };
    times.Numpy = median("numpy");
    times.Numba = median("numba");
    if (times.Error.empty() && (times.Numpy <= 0 || times.Numba <= 0)) times.Error = "no medians in: " + output;
    return times;
}

// Each repetition runs the peer script (bench/sweep_peer.py unless
// OSCILATOR_SWEEP_PEER_SCRIPT names another; numpy and numba, three runs each,
// numba compiled outside its timing; needs python3-numpy and python3-numba),
// then the engine and the scalar loop in turn, and reports every median and
// the ratios. Targets: the engine at least 8x numba and 10x the scalar loop.
void BM_EngineAgainstPeers(benchmark::State& state)
{
    constexpr int Speeds = 200, Steps = 20000;
    const TPeerTimes peers = RunPeers(Speeds, Steps);
    if (!peers.Error.empty()) {
        state.SkipWithError(peers.Error.c_str());
        return;
    }
    const TSweepRequest request = Request(Speeds, Steps);
    TScalarLoop loop(request);
    std::vector<double> engine, scalar;
    for (auto _ : state) {
        auto start = TSteady::now();
        benchmark::DoNotOptimize(RunSweep(request));
        engine.push_back(SecondsSince(start));
        start = TSteady::now();
        benchmark::DoNotOptimize(loop.Run());
        scalar.push_back(SecondsSince(start));
        state.SetIterationTime(engine.back());
    }
    const double laneSteps = double{Speeds} * Steps;
    state.counters["engine_ms"] = Median(engine) * 1e3;
    state.counters["scalar_ms"] = Median(scalar) * 1e3;
    state.counters["numba_ms"] = peers.Numba * 1e3;
    state.counters["numpy_ms"] = peers.Numpy * 1e3;
    state.counters["engine_Mlane_steps_per_s"] = laneSteps / Median(engine) / 1e6;
    state.counters["scalar_Mlane_steps_per_s"] = laneSteps / Median(scalar) / 1e6;
    state.counters["numba_Mlane_steps_per_s"] = laneSteps / peers.Numba / 1e6;
    state.counters["engine_vs_numba"] = peers.Numba / Median(engine);
    state.counters["engine_vs_scalar"] = Median(scalar) / Median(engine);
    state.counters["numba_vs_scalar"] = Median(scalar) / peers.Numba;
}
BENCHMARK(BM_EngineAgainstPeers)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
