/*
 * Samples the two analytic boundary speeds at evenly spaced values of the map's parameter, one
 * entry per sample in each of three parallel vectors.
 */
#include "sweep/map_marks.h"

#include <limits>

#include "sweep/diagram_table.h"
#include "sweep/sweep_marks.h"

TMapCurves MapCurves(const TMapRequest& request)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TMapSettings& s = request.Settings;
    TModelParams params = request.Sweep.Params;
    // A pointer to the chosen member lets each sample overwrite just that field of the copied
    // parameters; the others stay as requested.
    double TModelParams::*const value = MapParamField(s.Param).FloatValue;
    TMapCurves curves;
    for (int i = 0; i < MarkCurvePoints; ++i) {
        // For i = 0 this gives From, and for i = MarkCurvePoints - 1 it gives To.
        const double p = s.From + (s.To - s.From) * i / (MarkCurvePoints - 1);
        params.*value = p;
        curves.Values.push_back(p);
        // A missing boundary becomes NaN, which leaves a gap in the drawn curve.
        curves.Instability.push_back(InstabilitySpeed(params).value_or(nan));
        curves.StickSlip.push_back(StickSlipSpeed(params).value_or(nan));
    }
    return curves;
}
