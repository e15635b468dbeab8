/*
 * Samples the analysis diagram's analytic curves at evenly spaced speeds from `from` to `to`, with
 * NaN wherever a curve is undefined.
 */
#include "sweep/mark_curves.h"

#include <limits>
#include <optional>

#include "sweep/diagram_table.h"
#include "sweep/sweep_marks.h"

std::vector<TMarkCurvePoint> MarkCurves(const TModelParams& params, double from, double to)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<TMarkCurvePoint> curves;
    curves.reserve(std::size_t(MarkCurvePoints));
    for (int i = 0; i < MarkCurvePoints; ++i) {
        const double v0 = from + (to - from) * i / (MarkCurvePoints - 1);
        const std::optional<double> x = EquilibriumPosition(params, v0);
        // The amplitude is sought only where an equilibrium exists, since both bands are measured
        // from x*.
        const std::optional<double> a = x ? AveragedAmplitude(params, v0) : std::nullopt;
        // Above and Below are NaN together whenever there is no amplitude.
        curves.push_back({v0, x ? *x : nan, a ? *x + *a : nan, a ? *x - *a : nan});
    }
    return curves;
}
