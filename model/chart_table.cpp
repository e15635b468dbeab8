#include "model/chart_table.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Red = 0xFF0000;

// An axis range that can be drawn: finite within 1e250, wider than 1e-280.
bool Drawable(double lower, double upper)
{
    constexpr double MinSpan = 1e-280, MaxValue = 1e250;
    const double span = std::abs(lower - upper);
    return lower > -MaxValue && upper < MaxValue && span > MinSpan && span < MaxValue &&
           !(lower > 0 && std::isinf(upper / lower)) && !(upper < 0 && std::isinf(lower / upper));
}

}  // namespace

using enum TTrajectoryColumn;

const std::array<TChartRow, ChartCount> ChartTable = {{
    {1, "Chart1", "súradnica vs. čas", "čas", "súradnica", Time, Position, Black, Red, 24, 56, 3},
    {2, "Chart2", "rýchlosť vs. súradnica", "súradnica", "rýchlosť", Position, Velocity, Black, Red, 480, 56, 4},
    {3, "Chart3", "rýchlosť vs. čas", "čas", "rýchlosť", Time, Velocity, Black, Red, 24, 408, 5},
    {4, "Chart4", "f() vs. rýchlosť", "rýchlosť", "f()", RelVelocity, Friction, Black, Red, 480, 408, 6},
}};

const TChartRow& ChartOfSlot(int slot)
{
    if (slot < 1 || slot > int(ChartCount)) throw std::out_of_range("chart slot");
    return ChartTable[std::size_t(slot - 1)];
}

TAxisRange FitRange(bool anyPoints, double lo, double hi, int pixels)
{
    if (!anyPoints) return {0, 1};
    const double span = hi - lo;
    const double centre = lo + span / 2;
    if (!(span > std::max(1e-250, std::abs(centre) * 1e-13))) {
        const double half = centre == 0 ? 1.0 : std::abs(centre) * 0.1;
        if (Drawable(centre - half, centre + half)) return {centre - half, centre + half};
        return {centre - 1, centre + 1};
    }
    const double usable = std::max(pixels - 2 * ChartEdgeMargin, 1);
    const double perPixel = span / usable;
    return {lo - ChartEdgeMargin * perPixel, hi + ChartEdgeMargin * perPixel};
}

TZoomDrag ClassifyZoomDrag(int dx, int dy)
{
    if (std::abs(dx) <= ChartDragThreshold || std::abs(dy) <= ChartDragThreshold) return TZoomDrag::Nothing;
    return dx > 0 && dy > 0 ? TZoomDrag::Zoom : TZoomDrag::UnZoom;
}
