#include "model/chart_readout.h"

TReadTarget ReadTargetAt(std::optional<TPixelPoint> markValues, std::span<const double> xs, std::span<const double> ys,
                         const TAxisScale& x, const TAxisScale& y, const TPixelBox& readable, TPixelPoint at)
{
    std::optional<TPixelPoint> mark;
    if (markValues) mark = TPixelPoint{x.ToPixel(markValues->X), y.ToPixel(markValues->Y)};
    return ReadTargetAt(
        mark, std::min(xs.size(), ys.size()), [&](std::size_t i) { return xs[i]; }, [&](std::size_t i) { return ys[i]; },
        x, y, readable, at);
}

std::optional<std::size_t> NearestAlongAxis(std::span<const double> pixels, double at)
{
    return NearestWithin(
        0, pixels.size(), [&](std::size_t i) -> std::optional<double> { return std::abs(pixels[i] - at); },
        ReadoutRadius);
}
