#include "frontend/chart_texts.h"

#include <algorithm>
#include <cmath>

#include "frontend/run_comparison.h"
#include "runs/number_text.h"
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

std::string TickLabel(double value)
{
    if (value == 0) return "0";
    if (!std::isfinite(value)) return ShortestNumber(value);
    const TRoundedDigits rounded = RoundedDigits(value, TickLabelDigits);
    const std::string_view digits(rounded.Digits, std::size_t(rounded.Count));
    const int exponent = rounded.Exponent;
    std::string label = rounded.Negative ? "-" : "";
    if (exponent < -4 || exponent >= TickLabelDigits) {
        label += digits.front();
        if (digits.size() > 1) (label += '.') += digits.substr(1);
        label += exponent < 0 ? "e-" : "e+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) label += '0';
        return label + std::to_string(magnitude);
    }
    if (exponent < 0) return (label += "0.") + std::string(std::size_t(-exponent - 1), '0') + std::string(digits);
    const std::size_t whole = std::size_t(exponent) + 1;
    if (digits.size() <= whole) return (label += digits) + std::string(whole - digits.size(), '0');
    return ((label += digits.substr(0, whole)) += '.') += digits.substr(whole);
}
