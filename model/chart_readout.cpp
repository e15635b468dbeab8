#include "model/chart_readout.h"

std::optional<std::size_t> NearestPoint(std::span<const double> xs, std::span<const double> ys, const TAxisScale& x,
                                        const TAxisScale& y, const TPixelBox& readable, TPixelPoint at)
{
    return NearestPoint(
        std::min(xs.size(), ys.size()), [&](std::size_t i) { return xs[i]; }, [&](std::size_t i) { return ys[i]; }, x,
        y, readable, at);
}
