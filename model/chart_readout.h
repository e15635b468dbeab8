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

// The nearest of the candidates offered in turn, at most `radius` pixels
// away; of equally near ones the later, which is drawn on top.
class TNearest {
public:
    explicit TNearest(double radius) : Distance(radius) {}
    void Offer(std::size_t index, double distance)
    {
        if (!(distance <= Distance)) return;
        Index = index;
        Distance = distance;
    }
    std::optional<std::size_t> Found() const { return Index; }

private:
    double Distance;
    std::optional<std::size_t> Index;
};

// The point of a series that the pointer at `at` reads: the index of the
// point drawn nearest within `radius` among those whose pixel lies in
// `readable` (the plot area, its edge pixels included). `xAt(i)` and `yAt(i)`
// give point i of `count`, sorted by ascending x, so only the strip of x
// within the radius is looked at: a binary search and a scan of the strip.
template <class XAt, class YAt>
std::optional<std::size_t> NearestPoint(std::size_t count, XAt&& xAt, YAt&& yAt, const TAxisScale& x,
                                        const TAxisScale& y, const TPixelBox& readable, TPixelPoint at,
                                        double radius = ReadoutRadius)
{
    const double a = x.ToValue(at.X - radius), b = x.ToValue(at.X + radius);
    const double lowX = std::min(a, b), highX = std::max(a, b);
    std::size_t lo = 0, hi = count;
    while (lo < hi) {  // the first point at or right of lowX
        const std::size_t mid = lo + (hi - lo) / 2;
        if (xAt(mid) < lowX) lo = mid + 1;
        else hi = mid;
    }
    TNearest nearest(radius);
    for (std::size_t i = lo; i < count; ++i) {
        const double value = xAt(i);
        if (value > highX) break;
        const TPixelPoint pixel{x.ToPixel(value), y.ToPixel(yAt(i))};
        if (readable.Contains(pixel)) nearest.Offer(i, std::hypot(pixel.X - at.X, pixel.Y - at.Y));
    }
    return nearest.Found();
}

// The point a pointer at `at` reads among points in no order of x (a phase
// portrait): every point looked at, `pixelAt(i)` giving point i of `count` on
// the chart; the nearest within ReadoutRadius, of equally near the later.
template <class PixelAt>
std::optional<std::size_t> NearestOfAll(std::size_t count, PixelAt&& pixelAt, TPixelPoint at)
{
    TNearest nearest(ReadoutRadius);
    for (std::size_t i = 0; i < count; ++i) {
        const TPixelPoint pixel = pixelAt(i);
        nearest.Offer(i, std::hypot(pixel.X - at.X, pixel.Y - at.Y));
    }
    return nearest.Found();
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

// The same among points in no order of x (NearestOfAll), every point readable.
TReadTarget ReadTargetOfAll(std::optional<TPixelPoint> markValues, std::span<const double> xs,
                            std::span<const double> ys, const TAxisScale& x, const TAxisScale& y, TPixelPoint at);

// The speed of the analysis diagram a pointer at pixel `at` along the speed
// axis reads: of the speeds drawn at `pixels`, the nearest within
// ReadoutRadius; of two as near, the later.
std::optional<std::size_t> NearestAlongAxis(std::span<const double> pixels, double at);
