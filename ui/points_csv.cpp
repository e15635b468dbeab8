#include "ui/points_csv.h"

#include <vector>

#include "frontend/chart_texts.h"
#include "ui/chart_panel.h"

std::string PanelPointsCsv(const TChartPanel& chart, const QString& xQuantity, const QString& yQuantity)
{
    std::vector<TPoint> points, previous;
    points.reserve(std::size_t(chart.PointCount()));
    for (int i = 0; i < chart.PointCount(); ++i) points.emplace_back(chart.PointAt(i).x(), chart.PointAt(i).y());
    for (int i = 0; i < chart.PreviousCount(); ++i) previous.emplace_back(chart.PreviousAt(i).x(), chart.PreviousAt(i).y());
    return PointsCsv(xQuantity.toStdString(), yQuantity.toStdString(), points, previous);
}
