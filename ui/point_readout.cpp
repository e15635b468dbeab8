#include "ui/point_readout.h"

#include "frontend/chart_texts.h"
#include "ui/chart_panel.h"

namespace {

// The plot area with its right and bottom edge pixels, where points drawn on
// the frame lie.
TPixelBox Readable(const TChartPanel& chart)
{
    const QRect plot = chart.axisRect()->rect();
    return {double(plot.left()), double(plot.top()), double(plot.left() + plot.width() + 1),
            double(plot.top() + plot.height() + 1)};
}

}  // namespace

TReadTarget ReadTargetOf(const TChartPanel& chart, QPointF pos)
{
    std::optional<TPixelPoint> mark;
    if (chart.Mark())
        mark = TPixelPoint{chart.xAxis->coordToPixel(chart.Mark()->At.x()), chart.yAxis->coordToPixel(chart.Mark()->At.y())};
    return ReadTargetAt(
        mark, std::size_t(chart.PointCount()), [&](std::size_t i) { return chart.PointAt(int(i)).x(); },
        [&](std::size_t i) { return chart.PointAt(int(i)).y(); }, ScaleOf(*chart.xAxis), ScaleOf(*chart.yAxis),
        Readable(chart), {pos.x(), pos.y()});
}

std::optional<int> NearestPoint(const TChartPanel& chart, QPointF pos)
{
    const std::optional<std::size_t> nearest = NearestPoint(
        std::size_t(chart.PointCount()), [&](std::size_t i) { return chart.PointAt(int(i)).x(); },
        [&](std::size_t i) { return chart.PointAt(int(i)).y(); }, ScaleOf(*chart.xAxis), ScaleOf(*chart.yAxis),
        Readable(chart), {pos.x(), pos.y()});
    if (!nearest) return std::nullopt;
    return int(*nearest);
}

QString ReadoutText(QPointF point, const QString& xQuantity, const QString& yQuantity)
{
    return QString::fromStdString(PointReadout(xQuantity.toStdString(), yQuantity.toStdString(), {point.x(), point.y()}));
}
