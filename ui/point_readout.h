#pragma once
// The read-out of the point under the mouse: which point of a chart lies
// nearest to a spot on it, and the text that names its two values.
#include <QPointF>
#include <QString>

#include <optional>

class TChartPanel;

// How far from a point's centre, in chart pixels, the mouse still reads it:
// a little beyond the marker's own 2 pixels.
inline constexpr double ReadoutRadius = 6;

// The index of the point drawn nearest to `pos` (chart pixels) within
// `radius`, among the points inside the plot area; of equally near points the
// one drawn last (on top). The points are sorted by x, so only the strip of x
// within the radius is looked at: a binary search and a scan of the strip.
std::optional<int> NearestPoint(const TChartPanel& chart, QPointF pos, double radius = ReadoutRadius);

// "čas = 12.3, súradnica = 4.5678": the values with six significant digits,
// as the axes label them.
QString ReadoutText(QPointF point, const QString& xQuantity, const QString& yQuantity);
