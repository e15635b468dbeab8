#include "ui/point_readout.h"

#include "frontend/chart_texts.h"
#include "model/chart_readout.h"
#include "ui/chart_panel.h"

std::optional<int> NearestPoint(const TChartPanel& chart, QPointF pos)
{
    const QRect plot = chart.axisRect()->rect();
    const TPixelBox readable{double(plot.left()), double(plot.top()), double(plot.left() + plot.width() + 1),
                             double(plot.top() + plot.height() + 1)};
    const std::optional<std::size_t> nearest = NearestPoint(
        std::size_t(chart.PointCount()), [&](std::size_t i) { return chart.PointAt(int(i)).x(); },
        [&](std::size_t i) { return chart.PointAt(int(i)).y(); }, ScaleOf(*chart.xAxis), ScaleOf(*chart.yAxis),
        readable, {pos.x(), pos.y()});
    if (!nearest) return std::nullopt;
    return int(*nearest);
}

QString ReadoutText(QPointF point, const QString& xQuantity, const QString& yQuantity)
{
    return QString::fromStdString(PointReadout(xQuantity.toStdString(), yQuantity.toStdString(), {point.x(), point.y()}));
}
