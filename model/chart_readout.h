#pragma once
// Which point a pointer resting on a chart reads, for the window and the page
// alike: the one drawn nearest to it within ReadoutRadius pixels; of equally
// near points the one drawn last, which lies on top.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "model/chart_pixels.h"

// How far from a point's centre, in chart pixels, the pointer still reads it:
// a little beyond the marker's own MarkerHalfSize pixels.
inline constexpr double ReadoutRadius = 6;

// True when `point` lies within ReadoutRadius of the pointer at `at`.
inline bool WithinReadout(TPixelPoint point, TPixelPoint at)
{
    return std::hypot(point.X - at.X, point.Y - at.Y) <= ReadoutRadius;
}

// Of the candidates from `first` up to, not including, `last`, the one whose
// distance(i) in pixels (nothing for one that is not drawn) is least and at
// most `radius`; of equally near ones the later.
template <class Distance>
std::optional<std::size_t> NearestWithin(std::size_t first, std::size_t last, Distance&& distance, double radius)
{
    std::optional<std::size_t> nearest;
    double nearestDistance = radius;
    for (std::size_t i = first; i < last; ++i) {
        const std::optional<double> d = distance(i);
        if (d && *d <= nearestDistance) {
            nearest = i;
            nearestDistance = *d;
        }
    }
    return nearest;
}

// The point of a series that the pointer at `at` reads: the index of the
// point drawn nearest within `radius` among those whose pixel lies in
// `readable` (the plot area, its edge pixels included). `xAt(i)` and `yAt(i)`
// give point i of `count`, sorted by ascending x, so only the strip of x
// within the radius is looked at: two binary searches and a scan of the strip.
template <class XAt, class YAt>
std::optional<std::size_t> NearestPoint(std::size_t count, XAt&& xAt, YAt&& yAt, const TAxisScale& x,
                                        const TAxisScale& y, const TPixelBox& readable, TPixelPoint at,
                                        double radius = ReadoutRadius)
{
    const double a = x.ToValue(at.X - radius), b = x.ToValue(at.X + radius);
    const double lowX = std::min(a, b), highX = std::max(a, b);
    // The first point whose x is not below `bound` (or, `past`, above it), from `from` on.
    const auto firstFrom = [&](std::size_t from, double bound, bool past) {
        std::size_t lo = from, hi = count;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            const double value = xAt(mid);
            if (past ? value <= bound : value < bound) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    };
    const std::size_t first = firstFrom(0, lowX, false);
    const std::size_t last = firstFrom(first, highX, true);
    return NearestWithin(
        first, last,
        [&](std::size_t i) -> std::optional<double> {
            const TPixelPoint pixel{x.ToPixel(xAt(i)), y.ToPixel(yAt(i))};
            if (!readable.Contains(pixel)) return std::nullopt;
            return std::hypot(pixel.X - at.X, pixel.Y - at.Y);
        },
        radius);
}

// What a resting pointer reads on a chart: the marked point, which lies over
// the points, where the pointer is within ReadoutRadius of it; else the point
// NearestPoint finds; else nothing.
struct TReadTarget {
    enum { Nothing, Mark, Point } What = Nothing;
    std::size_t Index = 0;  // of the point
};

template <class XAt, class YAt>
TReadTarget ReadTargetAt(std::optional<TPixelPoint> mark, std::size_t count, XAt&& xAt, YAt&& yAt,
                         const TAxisScale& x, const TAxisScale& y, const TPixelBox& readable, TPixelPoint at)
{
    if (mark && WithinReadout(*mark, at)) return {TReadTarget::Mark};
    const std::optional<std::size_t> nearest = NearestPoint(count, xAt, yAt, x, y, readable, at);
    if (!nearest) return {};
    return {TReadTarget::Point, *nearest};
}

// The same over points given as two arrays, the mark at `mark` on the
// chart's axes (its pixel computed from its values).
TReadTarget ReadTargetAt(std::optional<TPixelPoint> markValues, std::span<const double> xs, std::span<const double> ys,
                         const TAxisScale& x, const TAxisScale& y, const TPixelBox& readable, TPixelPoint at);

// The speed of the analysis diagram a pointer at pixel `at` along the speed
// axis reads: of the speeds drawn at `pixels`, the nearest within
// ReadoutRadius; of two as near, the later.
std::optional<std::size_t> NearestAlongAxis(std::span<const double> pixels, double at);
