// Speed of the belt-speed sweep: the engine (lanes on every core) against the
// program's own scalar integrator looping over the speeds one by one, and
// against the Python peers (numpy and numba) in the same run; and of the
// regime map against the sweep and the peer's numba map. The job is the
// peers': speeds 1 ... 30 with the start values, from rest, keeping the
// extremes of the last fifth. Counters give lane-steps (one speed advanced by
// one step) per second and the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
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
#include "sweep/regime_map.h"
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

// The peer script's output with `arguments`, or "" and a message in `error`.
std::string RunPeerScript(const std::string& arguments, std::string& error)
{
    const char* python = std::getenv("OSCILATOR_PEER_PYTHON");
    const char* other = std::getenv("OSCILATOR_SWEEP_PEER_SCRIPT");
    const std::string script = other && *other ? other : OSCILATOR_SOURCE_DIR "/bench/sweep_peer.py";
    const std::string command =
        std::string(python && *python ? python : "/usr/bin/python3") + " " + script + " " + arguments + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        if (pclose(pipe) != 0) error = "the peer script failed: " + output;
    } else {
        error = "cannot run " + command;
    }
    return output;
}

// The median in seconds on the line that starts with `name` ("numba: median
// 124.0 ms, ..."), 0 when there is none.
double PeerMedian(const std::string& output, const std::string& name)
{
    const std::size_t at = output.find(name + ": median ");
    return at == std::string::npos ? 0.0 : std::strtod(output.c_str() + at + name.size() + 9, nullptr) / 1e3;
}

TPeerTimes RunPeers(int speeds, int steps)
{
    TPeerTimes times;
    const std::string output =
        RunPeerScript("--speeds " + std::to_string(speeds) + " --steps " + std::to_string(steps), times.Error);
    times.Numpy = PeerMedian(output, "numpy");
    times.Numba = PeerMedian(output, "numba");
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

TMapRequest MapRequest(int speeds, int rows, int steps)
{
    TMapSettings map;
    map.Param = 0, map.From = 0.0005, map.To = 0.004, map.Count = rows;
    return MakeMapRequest(Request(speeds, steps), map);
}

// The regime map against the 1-D sweep doing the same total work (lane-steps)
// and against the numba map of the peer script, the peer's job: a from 0.0005
// to 0.004 in 80 rows, 120 speeds 1 ... 30, 20,000 steps, every core. The map
// and the sweep run in turn in each iteration; the peer (three runs, numba
// compiled outside its timing) once per repetition. Targets: the map at least
// 0.9x the sweep's lane-steps per second and 15x numba's.
void BM_MapAgainstSweepAndPeer(benchmark::State& state)
{
    constexpr int Speeds = 120, Rows = 80, Steps = 20000;
    std::string error;
    const std::string output = RunPeerScript("--map-param a --speeds 120 --map-rows 80 --steps 20000", error);
    const double numba = PeerMedian(output, "numba map 120 x 80 (a)");
    if (error.empty() && numba <= 0) error = "no median in: " + output;
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const TMapRequest map = MapRequest(Speeds, Rows, Steps);
    // The same lane-steps in one sweep: 2000 speeds x 96,000 steps.
    const TSweepRequest sweep = Request(2000, Speeds * Rows * Steps / 2000);
    static_assert(Speeds * Rows * Steps % 2000 == 0);
    std::vector<double> maps, sweeps;
    for (auto _ : state) {
        auto start = TSteady::now();
        benchmark::DoNotOptimize(RunRegimeMap(map));
        maps.push_back(SecondsSince(start));
        start = TSteady::now();
        benchmark::DoNotOptimize(RunSweep(sweep));
        sweeps.push_back(SecondsSince(start));
        state.SetIterationTime(maps.back());
    }
    const double laneSteps = double(TotalMapLaneSteps(map));
    state.counters["map_ms"] = Median(maps) * 1e3;
    state.counters["sweep_ms"] = Median(sweeps) * 1e3;
    state.counters["numba_ms"] = numba * 1e3;
    state.counters["map_Mlane_steps_per_s"] = laneSteps / Median(maps) / 1e6;
    state.counters["sweep_Mlane_steps_per_s"] = double(TotalLaneSteps(sweep)) / Median(sweeps) / 1e6;
    state.counters["numba_Mlane_steps_per_s"] = laneSteps / numba / 1e6;
    state.counters["map_vs_sweep"] = (laneSteps / Median(maps)) / (double(TotalLaneSteps(sweep)) / Median(sweeps));
    state.counters["map_vs_numba"] = numba / Median(maps);
}
BENCHMARK(BM_MapAgainstSweepAndPeer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

// The analysis window's default map (a in 25 rows, 200 speeds x 100,000
// steps, from rest, every core): the time until its coarse pass is in, and
// until it is complete.
void BM_MapDefault(benchmark::State& state)
{
    const TMapRequest map = MapRequest(200, 25, 100000);
    // The coarse grid: every 8th row and column.
    const std::size_t coarseCells = (25 + 7) / 8 * ((200 + 7) / 8);
    std::vector<double> coarse;
    for (auto _ : state) {
        const auto start = TSteady::now();
        std::atomic<std::size_t> cells{0};
        std::atomic<bool> timed{false};
        benchmark::DoNotOptimize(RunRegimeMap(map, nullptr, 0, [&](std::vector<TMapCell>&& done) {
            std::size_t in = 0;
            for (const TMapCell& cell : done) in += cell.Row % 8 == 0 && cell.Column % 8 == 0;
            if (cells.fetch_add(in) + in >= coarseCells && !timed.exchange(true)) coarse.push_back(SecondsSince(start));
        }));
    }
    state.counters["coarse_ms"] = Median(coarse) * 1e3;
    state.counters["lane_steps_per_s"] =
        benchmark::Counter(double(TotalMapLaneSteps(map)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MapDefault)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
