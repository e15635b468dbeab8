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

// The points of a chart one at a time, each fetched once for its x and its y.
class TPanelPoints {
public:
    explicit TPanelPoints(const TChartPanel& chart) : Chart(chart) {}
    double X(std::size_t i) { return At(i).x(); }
    double Y(std::size_t i) { return At(i).y(); }

private:
    const QPointF& At(std::size_t i)
    {
        if (i != Index) Point = Chart.PointAt(int(Index = i));
        return Point;
    }
    const TChartPanel& Chart;
    std::size_t Index = std::size_t(-1);
    QPointF Point;
};

}  // namespace

TReadTarget ReadTargetOf(const TChartPanel& chart, QPointF pos)
{
    std::optional<TPixelPoint> mark;
    if (chart.Mark())
        mark = TPixelPoint{chart.xAxis->coordToPixel(chart.Mark()->At.x()), chart.yAxis->coordToPixel(chart.Mark()->At.y())};
    TPanelPoints points(chart);
    return ReadTargetAt(
        mark, std::size_t(chart.PointCount()), [&](std::size_t i) { return points.X(i); },
        [&](std::size_t i) { return points.Y(i); }, ScaleOf(*chart.xAxis), ScaleOf(*chart.yAxis), Readable(chart),
        {pos.x(), pos.y()});
}

std::optional<int> NearestPoint(const TChartPanel& chart, QPointF pos)
{
    TPanelPoints points(chart);
    const std::optional<std::size_t> nearest = NearestPoint(
        std::size_t(chart.PointCount()), [&](std::size_t i) { return points.X(i); },
        [&](std::size_t i) { return points.Y(i); }, ScaleOf(*chart.xAxis), ScaleOf(*chart.yAxis), Readable(chart),
        {pos.x(), pos.y()});
    if (!nearest) return std::nullopt;
    return int(*nearest);
}

QString ReadoutText(QPointF point, const QString& xQuantity, const QString& yQuantity)
{
    return QString::fromStdString(PointReadout(xQuantity.toStdString(), yQuantity.toStdString(), {point.x(), point.y()}));
}
