#include "ui/points_csv.h"

#include <charconv>

#include "ui/chart_panel.h"

namespace {

void AppendNumber(std::string& out, double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

}  // namespace

std::string PointsCsv(const TChartPanel& chart, const QString& xQuantity, const QString& yQuantity)
{
    std::string csv = (xQuantity + u',' + yQuantity).toStdString() + "\r\n";
    const int count = chart.PointCount();
    csv.reserve(csv.size() + std::size_t(count) * 40);
    for (int i = 0; i < count; ++i) {
        const QPointF point = chart.PointAt(i);
        AppendNumber(csv, point.x());
        csv += ',';
        AppendNumber(csv, point.y());
        csv += "\r\n";
    }
    return csv;
}
