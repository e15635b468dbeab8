#pragma once
// The read-out of the point under the mouse on a chart panel: which point the
// core's rule (model/chart_readout.h) reads there, and the text that names
// its two values.
#include <QPointF>
#include <QString>

#include <optional>

class TChartPanel;

// The index of the point the pointer at `pos` (chart pixels) reads, among
// the points inside the plot area, its edge pixels included.
std::optional<int> NearestPoint(const TChartPanel& chart, QPointF pos);

// "čas = 12.3, súradnica = 4.5678": the values with six significant digits.
QString ReadoutText(QPointF point, const QString& xQuantity, const QString& yQuantity);
