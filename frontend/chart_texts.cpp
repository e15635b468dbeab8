#include "frontend/chart_texts.h"

#include <algorithm>

#include "frontend/run_comparison.h"
#include "runs/shortest_number.h"

std::string PointsCsv(std::string_view xQuantity, std::string_view yQuantity, std::span<const TPoint> points,
                      std::span<const TPoint> previous)
{
    const std::string x(xQuantity), y(yQuantity);
    std::string csv = x + ',' + y;
    if (!previous.empty()) csv += ',' + PreviousRunColumn(x) + ',' + PreviousRunColumn(y);
    csv += "\r\n";
    const std::size_t rows = std::max(points.size(), previous.size());
    csv.reserve(csv.size() + rows * (previous.empty() ? 40 : 80));
    const auto cells = [&csv](std::span<const TPoint> series, std::size_t i) {
        if (i < series.size()) {
            AppendShortestNumber(csv, series[i].first);
            csv += ',';
            AppendShortestNumber(csv, series[i].second);
        } else {
            csv += ',';
        }
    };
    for (std::size_t i = 0; i < rows; ++i) {
        cells(points, i);
        if (!previous.empty()) {
            csv += ',';
            cells(previous, i);
        }
        csv += "\r\n";
    }
    return csv;
}

std::string PointReadout(std::string_view xQuantity, std::string_view yQuantity, TPoint point)
{
    return std::string(xQuantity) + " = " + SixDigitNumber(point.first) + ", " + std::string(yQuantity) + " = " +
           SixDigitNumber(point.second);
}
