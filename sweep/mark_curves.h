#pragma once
// The analytic curves of the analysis diagram, sampled where both front ends
// draw them: MarkCurvePoints speeds evenly over the sweep's range.
#include <vector>

#include "model/model_params.h"

struct TMarkCurvePoint {
    double Speed;
    double Equilibrium;  // x*; NaN where there is none, which leaves a gap in the curve
    double Above;        // x* + A; NaN where A does not exist
    double Below;        // x* - A
};

std::vector<TMarkCurvePoint> MarkCurves(const TModelParams& params, double from, double to);
