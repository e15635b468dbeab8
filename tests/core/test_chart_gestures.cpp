// Where a zoom starts, how a pan moves the ranges, and which point a resting
// pointer reads: the rules both front ends take from the core.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "model/chart_gestures.h"
#include "model/chart_readout.h"

namespace {

// A chart of 450 x 350 whose plot area runs from (40, 41) to (420, 300).
const TPixelBox Plot{40, 41, 420, 300};
const TPixelBox Outer{0, 30, 449, 349};

TEST(ChartGestures, ZoomStartsOnThePlotAreaAndItsAxesButNotOnTheTitle)
{
    const double t = ChartAxisTolerance;
    struct TCase {
        const char* Name;
        TPixelPoint At;
        bool Starts;
    };
    const TCase cases[] = {
        {"plot area", {200, 150}, true},
        {"its corners", {40, 41}, true},
        {"just outside, within the tolerance", {420 + t, 41 - t}, true},
        {"beyond the tolerance, right of it", {420 + t + 1, 150}, false},
        {"left axis labels", {10, 150}, true},
        {"left of the axes' area", {-1, 150}, false},
        {"left strip above the plot area", {10, 41 - t - 1}, false},
        {"bottom axis labels", {100, 330}, true},
        {"below the axes' area", {100, 350}, false},
        {"bottom strip right of the plot area", {420 + t + 1, 330}, false},
        {"title", {225, 10}, false},
    };
    for (const TCase& c : cases) EXPECT_EQ(StartsZoom(Plot, Outer, c.At), c.Starts) << c.Name;
}

TEST(ChartGestures, APanKeepsTheGrabbedValueUnderThePointer)
{
    // x grows to the right, y upwards (a negative length from the bottom edge).
    const TAxisScale x{{0, 10}, 40, 380};
    const TAxisScale y{{-3, 3}, 300, -259};
    for (const auto& [from, to] : {std::pair{100.0, 160.0}, std::pair{250.0, 90.0}, std::pair{70.0, 70.0}}) {
        for (const TAxisScale& axis : {x, y}) {
            TAxisScale panned = axis;
            panned.Range = PannedRange(axis, from, to);
            EXPECT_NEAR(panned.ToValue(to), axis.ToValue(from), 1e-12) << from << " -> " << to;
            EXPECT_NEAR(panned.Range.Upper - panned.Range.Lower, axis.Range.Upper - axis.Range.Lower, 1e-12);
        }
    }
    // An axis squeezed to nothing pans as one of a pixel.
    EXPECT_EQ(PannedRange({{0, 1}, 300, -0.0}, 10, 12), (TAxisRange{2, 3}));
    EXPECT_EQ(PannedRange({{0, 1}, 40, 0}, 10, 12), (TAxisRange{-2, -1}));
}

TEST(ChartGestures, ScalesMapValuesToPixelsAndBack)
{
    const TAxisScale y{{-3, 3}, 300, -259};
    EXPECT_EQ(y.ToPixel(-3), 300);
    EXPECT_EQ(y.ToPixel(3), 41);
    EXPECT_DOUBLE_EQ(y.ToValue(y.ToPixel(1.25)), 1.25);
}

class ChartReadout : public testing::Test {
protected:
    std::optional<std::size_t> At(TPixelPoint pixel) const
    {
        const TReadTarget target = ReadTargetAt(std::nullopt, Xs, Ys, X, Y, Readable, pixel);
        if (target.What == TReadTarget::Nothing) return std::nullopt;
        EXPECT_EQ(target.What, TReadTarget::Point);
        return target.Index;
    }
    TPixelPoint PixelOf(std::size_t i) const { return {X.ToPixel(Xs[i]), Y.ToPixel(Ys[i])}; }

    // One value a pixel apart on both axes (powers of two: exact pixels).
    const TAxisScale X{{0, 256}, 40, 256};
    const TAxisScale Y{{0, 256}, 300, -256};
    const TPixelBox Readable{40, 44, 297, 301};
    // Two points 9 px apart, two at one spot, a lone one, one off the plot area.
    std::vector<double> Xs{10, 100, 109, 200, 200, 240, 270};
    std::vector<double> Ys{10, 100, 100, 50, 50, 200, 100};
};

TEST_F(ChartReadout, ReadsTheNearestPointWithinTheRadiusTheLastOfEquals)
{
    struct TCase {
        const char* Name;
        TPixelPoint At;
        std::optional<std::size_t> Expected;
    };
    const auto offset = [](TPixelPoint p, double dx, double dy) { return TPixelPoint{p.X + dx, p.Y + dy}; };
    const TCase cases[] = {
        {"on a point", PixelOf(0), 0},
        {"3 px right, 3 px up", offset(PixelOf(0), 3, -3), 0},
        {"nearer the left of two", offset(PixelOf(1), 4, 0), 1},
        {"nearer the right of two", offset(PixelOf(1), 5, 0), 2},
        {"two at one spot: the one drawn last", offset(PixelOf(3), 0, 2), 4},
        {"just within the radius", offset(PixelOf(5), 0, ReadoutRadius - 0.5), 5},
        {"on the radius", offset(PixelOf(5), ReadoutRadius, 0), 5},
        {"just beyond the radius", offset(PixelOf(5), 0, ReadoutRadius + 0.5), std::nullopt},
        {"far from all", {150, 250}, std::nullopt},
        {"a point beyond the plot area", PixelOf(6), std::nullopt},
    };
    for (const TCase& c : cases) EXPECT_EQ(At(c.At), c.Expected) << c.Name;
    EXPECT_TRUE(WithinReadout({100, 100}, {100 + ReadoutRadius, 100}));
    EXPECT_FALSE(WithinReadout({100, 100}, {104.3, 104.3}));
}

TEST_F(ChartReadout, TheMarkLiesOverThePointsAndIsReadFirst)
{
    // The mark on point 3's spot, and 5 px beside it.
    const TPixelPoint onPoint = PixelOf(3);
    for (const double dx : {0.0, 5.0}) {
        const TPixelPoint mark{Xs[3] + dx, Ys[3]};
        const TReadTarget target = ReadTargetAt(mark, Xs, Ys, X, Y, Readable, onPoint);
        EXPECT_EQ(target.What, TReadTarget::Mark) << dx;
    }
    // Beyond its reach the points are read as ever.
    const TReadTarget beside = ReadTargetAt(TPixelPoint{Xs[3] + 7, Ys[3]}, Xs, Ys, X, Y, Readable, onPoint);
    EXPECT_EQ(beside.What, TReadTarget::Point);
    EXPECT_EQ(beside.Index, 4u);
}

TEST(ChartReadoutAlongAnAxis, ReadsTheNearestSpeedWithinTheRadiusTheLaterOfEquals)
{
    const double nan = std::nan("");
    const std::vector<double> pixels{100, 108, 112, nan, 300};
    EXPECT_EQ(NearestAlongAxis(pixels, 101), 0u);
    EXPECT_EQ(NearestAlongAxis(pixels, 110), 2u);  // 2 px from both: the later
    EXPECT_EQ(NearestAlongAxis(pixels, 294), 4u);
    EXPECT_EQ(NearestAlongAxis(pixels, 293), std::nullopt);
    EXPECT_EQ(NearestAlongAxis(pixels, 200), std::nullopt);  // nothing drawn there
}

TEST_F(ChartReadout, APhasePortraitInNoOrderOfXIsReadEveryPointAndTheMarkFirst)
{
    // A loop: x goes right, then back left under the same pixels, and off
    // the plot area (every state of a phase portrait is readable).
    const std::vector<double> xs{10, 100, 200, 104, 12, 300};
    const std::vector<double> ys{10, 100, 100, 100, 10, 100};
    const auto at = [&](TPixelPoint pixel, std::optional<TPixelPoint> mark = std::nullopt) {
        return ReadTargetOfAll(mark, xs, ys, X, Y, pixel);
    };
    const auto pixelOf = [&](std::size_t i) { return TPixelPoint{X.ToPixel(xs[i]), Y.ToPixel(ys[i])}; };
    EXPECT_EQ(at(pixelOf(3)).Index, 3u);                               // after a point further right
    EXPECT_EQ(at({pixelOf(1).X + 3, pixelOf(1).Y}).Index, 3u);         // 1 px from 3, 3 px from 1
    EXPECT_EQ(at({pixelOf(0).X + 1, pixelOf(0).Y}).Index, 4u);         // 1 px from both: the later
    EXPECT_EQ(at(pixelOf(5)).What, TReadTarget::Point);
    EXPECT_EQ(at({pixelOf(2).X, pixelOf(2).Y + ReadoutRadius + 0.5}).What, TReadTarget::Nothing);
    EXPECT_EQ(at(pixelOf(2), TPixelPoint{xs[2] + 5, ys[2]}).What, TReadTarget::Mark);
    const TReadTarget beside = at(pixelOf(2), TPixelPoint{xs[2] + 7, ys[2]});
    EXPECT_EQ(beside.What, TReadTarget::Point);
    EXPECT_EQ(beside.Index, 2u);
}

TEST_F(ChartReadout, LooksOnlyAtTheStripOfXWithinTheRadius)
{
    // A read-out looks at a handful of points however many there are.
    std::vector<double> xs(100000), ys(100000, 100);
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = double(i) * 0.01;
    std::size_t looked = 0;
    const auto x = [&](std::size_t i) {
        ++looked;
        return xs[i];
    };
    const auto found = NearestPoint(xs.size(), x, [&](std::size_t i) { return ys[i]; }, X, Y, Readable, {140, 200});
    ASSERT_TRUE(found);
    EXPECT_NEAR(xs[*found], 100, 0.005);
    EXPECT_LT(looked, 1300u);  // two binary searches and the 1200 points within 6 px
}

}  // namespace
