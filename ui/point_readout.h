#pragma once
// The read-out of the point under the mouse on a chart panel: which point the
// core's rule (model/chart_readout.h) reads there, and the text that names
// its two values.
#include <QPointF>
#include <QString>

#include <optional>

#include "model/chart_readout.h"

class TChartPanel;

// What the pointer at `pos` (chart pixels) reads: the rest state's mark, or
// a point inside the plot area (its edge pixels included).
TReadTarget ReadTargetOf(const TChartPanel& chart, QPointF pos);

// The index of the point the pointer at `pos` reads, the mark aside.
std::optional<int> NearestPoint(const TChartPanel& chart, QPointF pos);

// "čas = 12.3, súradnica = 4.5678": the values with six significant digits.
QString ReadoutText(QPointF point, const QString& xQuantity, const QString& yQuantity);
