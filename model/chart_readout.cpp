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

TReadTarget ReadTargetOfAll(std::optional<TPixelPoint> markValues, std::span<const double> xs,
                            std::span<const double> ys, const TAxisScale& x, const TAxisScale& y, TPixelPoint at)
{
    if (markValues && WithinReadout({x.ToPixel(markValues->X), y.ToPixel(markValues->Y)}, at))
        return {TReadTarget::Mark};
    const std::optional<std::size_t> nearest = NearestOfAll(
        std::min(xs.size(), ys.size()), [&](std::size_t i) { return TPixelPoint{x.ToPixel(xs[i]), y.ToPixel(ys[i])}; },
        at);
    if (!nearest) return {};
    return {TReadTarget::Point, *nearest};
}

std::optional<std::size_t> NearestAlongAxis(std::span<const double> pixels, double at)
{
    TNearest nearest(ReadoutRadius);
    for (std::size_t i = 0; i < pixels.size(); ++i) nearest.Offer(i, std::abs(pixels[i] - at));
    return nearest.Found();
}
