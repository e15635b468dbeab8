#pragma once
// The state in which the mass rests while the belt slides under it: where
// the spring balances the friction at the belt speed, and whether a small
// disturbance dies out there or grows into a self-excited oscillation.
#include <optional>

#include "model/model_params.h"

enum class TRestStability {
    Stable,    // the friction law rises at the belt speed: a - 3 b v0^2 < 0
    Unstable,  // it falls there: the oscillation grows
    Neutral,   // flat there: to first order it neither grows nor dies out
};

struct TRestState {
    double Position = 0;  // x* = -FrictionValue(-v0) / k
    TRestStability Stability = TRestStability::Neutral;
};

// Exists where a spring holds the mass (k > 0, m > 0) and x* is a double.
// The slope of the friction law at w = -v0 decides the stability.
std::optional<TRestState> RestStateOf(const TModelParams& params);
