#pragma once
// Friction characteristic and equation of motion, as pure functions of the
// parameters they are given, each stored value checked (the scalar faces of
// model/oscillator_law.h).
#include "model/model_params.h"

// -a*w + b*w^3 + c for w > 0, -a*w + b*w^3 - c for w <= 0.
double FrictionValue(const TModelParams& params, double w);

// x'' with w = v - v0: -FrictionValue(w)/m - SpringRatio*x. The spring term is
// k/m * x and is not divided by the mass again (t takes no part).
double Acceleration(const TModelParams& params, double t, double x, double v);

// SpringConstant / Mass with the platform's division errors.
double SpringRatioOf(double springConstant, double mass);
