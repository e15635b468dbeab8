#include "ui/points_csv.h"

#include <algorithm>
#include <charconv>

#include "frontend/run_comparison.h"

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
    const std::string x = xQuantity.toStdString(), y = yQuantity.toStdString();
    std::string csv = x + ',' + y;
    const int count = chart.PointCount(), previous = chart.PreviousCount();
    // The previous run kept for comparison follows in two more columns; the
    // shorter of the two runs leaves its cells empty below its last point.
    if (previous > 0) csv += ',' + PreviousRunColumn(x) + ',' + PreviousRunColumn(y);
    csv += "\r\n";
    csv.reserve(csv.size() + std::size_t(std::max(count, previous)) * (previous > 0 ? 80 : 40));
    for (int i = 0; i < std::max(count, previous); ++i) {
        if (i < count) {
            const QPointF point = chart.PointAt(i);
            AppendNumber(csv, point.x());
            csv += ',';
            AppendNumber(csv, point.y());
        } else {
            csv += ',';
        }
        if (previous > 0) {
            csv += ',';
            if (i < previous) {
                const QPointF point = chart.PreviousAt(i);
                AppendNumber(csv, point.x());
                csv += ',';
                AppendNumber(csv, point.y());
            } else {
                csv += ',';
            }
        }
        csv += "\r\n";
    }
    return csv;
}
