// Writes, to standard output, the CSV of a few small sweeps (both modes, a
// mass that divides, a backward step, an overflowing speed, odd counts) and
// the shortest text of a table of doubles. Built natively and with
// emscripten; tests/sweep/wasm_check.sh compares the two outputs byte for byte.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/param_table.h"
#include "runs/shortest_number.h"
#include "sweep/sweep.h"
#include "sweep/sweep_csv.h"

namespace {

void Sweep(const char* name, TModelParams params, TSweepSettings settings)
{
    const std::string csv = SweepCsv(RunSweep(MakeSweepRequest(params, settings)));
    std::printf("== %s\n%s", name, csv.c_str());
}

// A fixed pseudo-random sequence (the same on every build).
std::uint64_t Next(std::uint64_t& state)
{
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state ^ (state >> 29);
}

}  // namespace

int main()
{
    const TModelParams start = StartParams();
    Sweep("start values", start, {1, 30, 37, 20000, TSweepMode::FromRest});
    Sweep("continued up", start, {20, 26, 7, 20000, TSweepMode::ContinuedUp});
    Sweep("continued down", start, {20, 26, 7, 20000, TSweepMode::ContinuedDown});
    TModelParams other = start;
    other.Mass = 2.5, other.SpringConstant = 3, other.StepSize = -0.07;
    Sweep("mass 2.5, backward step", other, {-40, 40, 19, 5000, TSweepMode::FromRest});
    TModelParams overflowing = start;
    overflowing.CoefB = -1e-6;
    Sweep("overflow", overflowing, {1, 200, 5, 2000, TSweepMode::FromRest});
    Sweep("continued down from an overflow", overflowing, {1, 200, 5, 2000, TSweepMode::ContinuedDown});

    std::printf("== numbers\n");
    std::uint64_t state = 12345;
    std::string line;
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = Next(state);
        if (i % 4 == 1) bits &= (std::uint64_t{1} << 52) - 1;  // subnormals
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (i % 4 == 2) value = std::ldexp(static_cast<double>(bits % 10000000), static_cast<int>(bits >> 54) - 512);
        line.clear();
        AppendShortestNumber(line, value);
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
