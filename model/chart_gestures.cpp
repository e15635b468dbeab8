#include "model/chart_gestures.h"

#include <algorithm>
#include <cmath>

bool StartsZoom(const TPixelBox& plot, const TPixelBox& outer, TPixelPoint at)
{
    const double t = ChartAxisTolerance;
    if (plot.Grown(t).Contains(at)) return true;
    const bool leftStrip = at.X >= outer.Left && at.X < plot.Left && at.Y >= std::max(outer.Top, plot.Top - t) &&
                           at.Y <= plot.Bottom + t;
    const bool bottomStrip = at.Y > plot.Bottom && at.Y <= outer.Bottom && at.X >= plot.Left - t &&
                             at.X <= plot.Right + t;
    return leftStrip || bottomStrip;
}

TAxisRange PannedRange(const TAxisScale& atStart, double from, double to)
{
    // An axis shorter than a pixel pans as one of a pixel.
    const double length = std::abs(atStart.Length) < 1 ? std::copysign(1.0, atStart.Length) : atStart.Length;
    const double shift = (from - to) * (atStart.Range.Upper - atStart.Range.Lower) / length;
    return {atStart.Range.Lower + shift, atStart.Range.Upper + shift};
}
