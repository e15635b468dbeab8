#pragma once
// One step of the fourth-order Runge-Kutta-Nystroem scheme for
// x'' = F(t, x, x'), written once for every number type T: a double, or a
// vector of lanes (sweep/lanes.cpp) on which every operation acts lane by lane.
// Every formula is evaluated left to right exactly as written, so each lane
// computes what the scalar step computes, bit for bit.
#include "model/stored_check.h"

// The step size and what every step derives from it.
template <class T>
struct TRknStepSize {
    T H;       // h
    T Q;       // h * h / 2
    T ThreeH;  // 3 * h
};

// Q is a stored value (3 * h is formed inside a formula).
template <class Check = TCheckNothing>
TRknStepSize<double> RknStepSizeOf(double h)
{
    return {h, Check::Stored(h * h / 2), 3 * h};
}

// Advances x and v from time t by one step. F(t, x, v) gives x'' in T; Check
// (model/stored_check.h) sees every value the step stores. The caller keeps
// the time: the step ends at t + h.
template <class Check, class T, class Rhs>
[[gnu::always_inline]] inline void RknStep(const Rhs& F, const TRknStepSize<T>& s, T t, T& x, T& v)
{
    const T k1 = Check::Stored(s.Q * Check::Stored(F(t, x, v)));
    const T midTime = Check::Stored(s.H / 2 + t);
    const T midPosition = Check::Stored(s.H * v / 2 + x + k1 / 4);
    const T k2 = Check::Stored(s.Q * Check::Stored(F(midTime, midPosition, Check::Stored(k1 / s.H + v))));
    const T k3 = Check::Stored(s.Q * Check::Stored(F(midTime, midPosition, Check::Stored(k2 / s.H + v))));
    const T endTime = Check::Stored(t + s.H);
    const T k4 = Check::Stored(
        s.Q * Check::Stored(F(endTime, Check::Stored(s.H * v + x + k3), Check::Stored(2 * k3 / s.H + v))));
    // x takes the velocity of the step's start; v is replaced after it.
    x = Check::Stored(s.H * v + x + (k1 + k2 + k3) / 3);
    v = Check::Stored((2 * k2 + k1 + 2 * k3 + k4) / s.ThreeH + v);
}
