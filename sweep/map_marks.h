#pragma once
// The analytic boundaries over a regime map: v_H(p) = √(a/(3b)), below which
// rest is unstable, and v_S(p) = √(4a/(15b)), below which stick-slip begins
// (sweep_marks.h), as speeds at each value p of the map's parameter. They
// depend on a and b only, so for c, k and m they are vertical lines, where
// they exist (k > 0 and m > 0 as well).
#include <vector>

#include "sweep/map_request.h"

// At MarkCurvePoints values of the parameter from `From` to `To` (as the
// diagram samples its curves), each curve's speed there; NaN where it does
// not exist.
struct TMapCurves {
    std::vector<double> Values, Instability, StickSlip;
};
TMapCurves MapCurves(const TMapRequest& request);
