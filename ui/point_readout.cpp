#include "ui/point_readout.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "frontend/chart_texts.h"
#include "ui/chart_panel.h"

std::optional<int> NearestPoint(const TChartPanel& chart, QPointF pos, double radius)
{
    const QCPAxis& xAxis = *chart.xAxis;
    const QCPAxis& yAxis = *chart.yAxis;
    const double a = xAxis.pixelToCoord(pos.x() - radius), b = xAxis.pixelToCoord(pos.x() + radius);
    const double lowX = std::min(a, b), highX = std::max(a, b);
    const QRectF plot = QRectF(chart.axisRect()->rect()).adjusted(0, 0, 1, 1);  // edge pixels included

    const auto indices = std::views::iota(0, chart.PointCount());
    const auto first = std::ranges::partition_point(indices, [&](int i) { return chart.PointAt(i).x() < lowX; });
    std::optional<int> nearest;
    double nearestDistance = radius;
    for (auto it = first; it != indices.end(); ++it) {
        const QPointF point = chart.PointAt(*it);
        if (point.x() > highX) break;
        const QPointF pixel(xAxis.coordToPixel(point.x()), yAxis.coordToPixel(point.y()));
        if (!plot.contains(pixel)) continue;
        const double distance = std::hypot(pixel.x() - pos.x(), pixel.y() - pos.y());
        if (distance <= nearestDistance) {
            nearest = *it;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QString ReadoutText(QPointF point, const QString& xQuantity, const QString& yQuantity)
{
    return QString::fromStdString(PointReadout(xQuantity.toStdString(), yQuantity.toStdString(), {point.x(), point.y()}));
}
