#pragma once
// Texts made of a chart's points, the same in the window and the page: the
// points as CSV and the read-out of one point.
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
