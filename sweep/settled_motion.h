#pragma once
// The settled motion at one speed of a sweep: the row's end state integrated
// on, step by step, with the runs' own right-hand side and step formulas
// (model/oscillator_law.h, each stored value checked as a run checks it), so
// every state equals a scalar run continued from that state bit for bit.
// It goes on until three whole periods have passed, counted by the upward
// crossings of the rest state x*(v0), and shows them from the first crossing
// to the fourth, so that they loop seamlessly; at most SettledMaxSteps steps.
// Where no four crossings come (rest, decay to rest, no rest state) it shows
// the last SettledFallbackStates states of those steps.
//
// Time: the state after step n of the row's run (the row's S steps, then the
// steps taken here: n = S + i) has the time a run's would have, t_n = t_{n-1}
// + h from t_0 = 0, added step by step in doubles. The CSV of the command
// line and of both front ends shows these times.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/model_params.h"
#include "sweep/sweep_regime.h"
#include "sweep/sweep_request.h"

inline constexpr int SettledPeriods = 3;
inline constexpr std::int64_t SettledMaxSteps = 200000;
inline constexpr std::int64_t SettledFallbackStates = 2000;

struct TSettledMotion {
    // The sweep's parameters with the row's speed as the belt speed.
    TModelParams Params;
    // Steps of the row's run up to the first state shown (the n of T[0]).
    std::int64_t FirstStep = 0;
    // The states shown, in the order of the steps.
    std::vector<double> T, X, V;
    std::vector<std::uint8_t> Stuck;  // 1 where Sticks(v0, v) (sweep_regime.h)
    // x*(v0), where the rest state exists (sweep_marks.h).
    std::optional<double> RestPosition;
    // Three whole periods are shown: the last state is the fourth crossing's,
    // the loop's end, which the first state begins again.
    bool Periodic = false;
    double Period = 0;      // Periodic: a third of the time between the first and fourth crossing
    double Amplitude = 0;   // (x_max - x_min) / 2 of the states shown
    // The share of the steps shown (of the periods, the loop's end left out)
    // in which the mass is carried by the belt.
    double StuckShare = 0;
    // Pure slip (three periods that never stick): the averaging estimate A(v0)
    // where it exists, beside the measured amplitude.
    std::optional<double> AveragedAmplitude;
    // Not empty when a value left the double range, in the row's run or
    // here: the error's message; then nothing is shown.
    std::string Error;

    double Speed() const { return Params.TransportVelocity; }
};

// The settled motion at `row`'s speed of a sweep of `request` (its
// parameters and steps per speed). A row that failed gives its message.
TSettledMotion SettledMotionOf(const TSweepRequest& request, const TSweepRow& row);

// The same from the parameters (SpringRatio set), the steps the row's run took
// and the row.
TSettledMotion SettledMotionOf(const TModelParams& params, std::int32_t steps, const TSweepRow& row);

// "Uložiť body ako CSV…" of the part and the command line's `motion`: UTF-8,
// CR LF line ends, the header t,x,v,stuck and one line per state shown, the
// numbers in the shortest text that reads back as the same double, stuck as
// 1 or 0. A motion with an error has the header alone.
std::string SettledMotionCsv(const TSettledMotion& motion);
