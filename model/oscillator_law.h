#pragma once
// The friction characteristic, the equation of motion and its RKN step,
// written once for every number type T: a double (the runs, one speed of the
// sweep) or a vector of lanes (the sweep's lane groups, sweep/lanes.cpp). The
// belt speed is an argument, so one set of constants serves many speeds.
#include "model/model_params.h"
#include "model/rkn_step.h"
#include "model/stored_check.h"

// What the right-hand side takes from the parameters.
template <class T>
struct TOscillatorLaw {
    T MinusA, B, C, MinusC;
    // The friction's divisor; its reciprocal for AccelerationOf<..., true>.
    T Mass;
    T SpringRatio;  // k/m
};

inline TOscillatorLaw<double> OscillatorLawOf(const TModelParams& p)
{
    return {-p.CoefA, p.CoefB, p.CoefC, -p.CoefC, p.Mass, p.SpringRatio};
}

// Everything one step of the oscillator needs.
template <class T>
struct TOscillatorStep {
    TOscillatorLaw<T> Law;
    TRknStepSize<T> Size;
};

inline TOscillatorStep<double> OscillatorStepOf(const TModelParams& p)
{
    return {OscillatorLawOf(p), RknStepSizeOf(p.StepSize)};
}

// -a*w + b*w^3 + c for w > 0, -a*w + b*w^3 - c for w <= 0, summed as
// ((-a)*w + ((b*w)*w)*w) and then the constant. sum - c is sum + (-c)
// exactly, so the sign of w picks the constant to add (w = 0 counts as
// negative).
template <class Check, class T>
[[gnu::always_inline]] inline T FrictionOf(const TOscillatorLaw<T>& law, T w)
{
    const T sum = law.MinusA * w + ((law.B * w) * w) * w;
    return Check::Stored(sum + (w > T{} ? law.C : law.MinusC));
}

// x'' at belt speed v0, w = v - v0: -FrictionValue(w)/m - (k/m)*x. The spring
// term is k/m * x and is not divided by the mass again. Negating the friction
// is exact, so this equals (a*w - b*w^3 -/+ c)/m - (k/m)*x bit for bit. With
// ByReciprocal, law.Mass holds 1/m and the friction is multiplied by it, which
// rounds the same exact quotient only where 1/m is exact (m a power of two).
template <class Check, bool ByReciprocal = false, class T>
[[gnu::always_inline]] inline T AccelerationOf(const TOscillatorLaw<T>& law, T x, T v, T v0)
{
    const T w = Check::Stored(v - v0);
    const T friction = FrictionOf<Check>(law, w);
    const T perMass = ByReciprocal ? -friction * law.Mass : -friction / law.Mass;
    return Check::Stored(perMass - law.SpringRatio * x);
}

// One step of IntegrateRKN with Acceleration from (x, v) at belt speed v0.
// The time takes no part in the acceleration, so none is kept.
template <class Check, bool ByReciprocal = false, class T>
[[gnu::always_inline]] inline void OscillatorStep(const TOscillatorStep<T>& k, T& x, T& v, T v0)
{
    // Inlined at once: left to the inliner, it came in after the lane loops
    // were laid out, and a group's vectors no longer stayed in registers.
    const auto F = [&k, v0](T /*t*/, T position, T velocity) __attribute__((always_inline)) {
        return AccelerationOf<Check, ByReciprocal>(k.Law, position, velocity, v0);
    };
    RknStep<Check>(F, k.Size, T{}, x, v);
}
