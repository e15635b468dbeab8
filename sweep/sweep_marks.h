#pragma once
// What the theory says beside the numbers, as pure functions of the
// parameters: the equilibrium, the speed below which rest is unstable, the
// pure-slip amplitude of first-order averaging and the speed below which that
// amplitude reaches the belt speed. nullopt where a mark does not exist.
#include <optional>

#include "model/model_params.h"

// x*(v0) = -FrictionValue(-v0) / k, for k > 0 and m > 0 (for v0 > 0 it is
// (c - a v0 + b v0^3) / k).
std::optional<double> EquilibriumPosition(const TModelParams& params, double v0);

// v_H = sqrt(a / (3 b)), for a > 0, b > 0, k > 0 and m > 0: below it the rest
// state loses its stability.
std::optional<double> InstabilitySpeed(const TModelParams& params);

// A(v0) = sqrt(4 (a - 3 b v0^2) / (3 b)) / w, w = sqrt(k / m), for a > 0,
// b > 0, k > 0, m > 0, where it is real and A < v0 / w (the mass stays
// slower than the belt).
std::optional<double> AveragedAmplitude(const TModelParams& params, double v0);

// v_S = sqrt(4 a / (15 b)), for a > 0, b > 0, k > 0 and m > 0: below it
// A(v0) reaches the belt speed and the oscillation turns to stick-slip.
std::optional<double> StickSlipSpeed(const TModelParams& params);
