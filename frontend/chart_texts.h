#pragma once
// Texts made of a chart's values, the same in the window and the page: the
// points as CSV, the read-out of one point and the axes' tick labels.
#include <span>
#include <string>
#include <string_view>
#include <utility>

using TPoint = std::pair<double, double>;  // (x, y)

// UTF-8 CSV with CR LF line ends: a header of the two axis quantities, one row
// per point in the series' order, every number in the shortest text that reads
// back as the same double. A previous run kept for comparison follows in two
// more columns, named as such; the shorter run leaves its cells empty below
// its last point.
std::string PointsCsv(std::string_view xQuantity, std::string_view yQuantity, std::span<const TPoint> points,
                      std::span<const TPoint> previous = {});

// "čas = 12.3, súradnica = 4.5678": the values to six significant digits.
std::string PointReadout(std::string_view xQuantity, std::string_view yQuantity, TPoint point);

// The significant digits of a tick label.
inline constexpr int TickLabelDigits = 6;

// An axis value as its tick label reads it: TickLabelDigits significant
// digits without trailing zeros, fixed from 1e-4 up to six integer digits,
// otherwise "1.5e+06" / "2e-05" (as C's "%.6g" in the C locale writes it, and
// as QCustomPlot labels an axis with number format "g" and that precision).
std::string TickLabel(double value);
