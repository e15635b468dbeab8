#pragma once
// What a speed's steps show: the stretches of a speed's steps that are
// measured, the extremes measured in them, the row they make and the regime
// rule that names it.
#include <cstdint>
#include <string>
#include <string_view>

enum class TSweepRegime : std::uint8_t {
    NotDone,    // not computed (the sweep was cancelled first)
    Growing,    // "rast"
    Decaying,   // "útlm"
    Rest,       // "pokoj"
    StickSlip,  // "stick-slip"
    PureSlip,   // "čisté kĺzanie"
    Error,      // "chyba": a stored value left the double range
};

// The Slovak word of a regime ("" for NotDone).
std::string_view RegimeText(TSweepRegime regime);

// The regime of measured values, tested in this order: growing if
// a2 > 1.01 a1, decaying if a2 < 0.99 a1, rest if a2 <= 1e-9 (1 + |xMin|),
// stick-slip if the mass reaches the belt speed (wMax >= -StickTolerance(v0)),
// otherwise pure slip.
TSweepRegime ClassifyRegime(double v0, double xMin, double wMax, double a1, double a2);

// How near the belt speed v0 the mass counts as carried by the belt:
// 0.01 max(1, |v0|).
double StickTolerance(double v0);
// The mass sticks to the belt at velocity v: |v - v0| <= StickTolerance(v0).
bool Sticks(double v0, double v);

// One speed's outcome. The measured states are those after steps
// S - M + 1 ... S, M = floor(S / 5); A1 covers the first floor(M / 2) of them,
// A2 the rest; an amplitude is (max - min) / 2 of x. The numbers are 0 unless
// Regime is one of the computed regimes other than Error.
struct TSweepRow {
    double Speed = 0;
    TSweepRegime Regime = TSweepRegime::NotDone;
    double XMin = 0, XMax = 0, WMax = 0, A1 = 0, A2 = 0;
    double EndX = 0, EndV = 0;  // the state after the last step
    std::string Message;        // Error: the error's message ("Floating point overflow")
    bool Done() const { return Regime != TSweepRegime::NotDone; }
};

// The three stretches of a speed's S steps: unmeasured (S - M), the first
// measured half (A1) and the rest (A2).
struct TSweepPhases {
    std::int64_t Lead, First, Second;
};
TSweepPhases SweepPhasesOf(std::int32_t steps);

// The extremes of x in the two measured halves and the largest w = v - v0
// over both.
struct TSweepExtremes {
    double Min1, Max1, Min2, Max2, WMax;
};

// Fills the row from the state after the last step and the extremes: "chyba"
// with the overflow message when that state is not finite (a lane that left
// the double range stays so), otherwise the numbers and their regime.
void FillSweepRow(TSweepRow& row, double endX, double endV, const TSweepExtremes& extremes);
