#pragma once
// Everything the program knows about its four charts, in slot order
// (Chart1 ... Chart4), and the rules their views follow. The window, the page,
// the saved bitmaps, the CSV export and the benchmarks read it here, so no
// fact about a chart is written twice.
#include <array>
#include <cstdint>
#include <string_view>

// The columns of the trajectory a chart can show.
enum class TTrajectoryColumn { Time, Position, Velocity, RelVelocity, Friction };

struct TChartRow {
    int Slot;                     // 1..4, the run's chart slot
    std::string_view Control;     // "Chart1"
    std::string_view Title;       // heads the chart
    std::string_view XQuantity;   // the horizontal axis' quantity: CSV header, read-out
    std::string_view YQuantity;   // the vertical axis' quantity
    TTrajectoryColumn X, Y;       // what a point of index i is made of
    std::uint32_t MarkerColour;   // 0xRRGGBB: fill and outline of the square markers
    std::uint32_t SeriesColour;   // the series' own colour, which the markers hide
    int Left, Top;                // in the window's client area
    int TabOrder;                 // place in the window's tab cycle
};

inline constexpr std::size_t ChartCount = 4;
extern const std::array<TChartRow, ChartCount> ChartTable;

// The chart of a slot, 1..ChartCount.
const TChartRow& ChartOfSlot(int slot);

// The muted grey in which a chart keeps the previous run beneath the new one.
inline constexpr std::uint32_t PreviousRunColour = 0xA6A6A6;

// The phase plane: the chart on which the rest state (x*, 0) is marked.
inline constexpr bool ShowsRestState(const TChartRow& chart)
{
    return chart.X == TTrajectoryColumn::Position && chart.Y == TTrajectoryColumn::Velocity;
}

// Every chart panel is this size, and so is its saved bitmap.
inline constexpr int ChartWidth = 450;
inline constexpr int ChartHeight = 350;

// The title over every chart: one line, bold, centred at the top.
struct TChartFont {
    std::string_view Family;
    int PixelSize;
    bool Bold;
};
inline constexpr TChartFont ChartTitleFont{"Arial", 16, true};

// A square marker reaches this many pixels from its centre (5 x 5 in all).
inline constexpr int MarkerHalfSize = 2;
// Under automatic scaling, pixels between the plot area's edge and the centre
// of an outermost point, so that its marker is drawn whole.
inline constexpr int ChartEdgeMargin = 5;
// A left drag must exceed this many pixels on both axes to zoom or un-zoom.
inline constexpr int ChartDragThreshold = 16;
// Pixels around the plot area that still count as "on the plot area or an
// axis" for starting a zoom.
inline constexpr int ChartAxisTolerance = 6;

struct TAxisRange {
    double Lower = 0;
    double Upper = 1;
    bool operator==(const TAxisRange&) const = default;
};

// The automatic range of one axis: the one that puts the least value `lo`
// and the greatest `hi` of the points ChartEdgeMargin pixels inside an axis of
// `pixels` pixels; 0..1 when there are no points; one value (or values too
// close to tell apart) centred.
TAxisRange FitRange(bool anyPoints, double lo, double hi, int pixels);

// What a left drag from its start to its end does (dx, dy in pixels, y down).
enum class TZoomDrag { Nothing, Zoom, UnZoom };
TZoomDrag ClassifyZoomDrag(int dx, int dy);
