#pragma once
// The points of a chart as CSV: UTF-8, a header of the two axis quantities,
// one row per point in the series' order, CR LF line ends, and every number
// in the shortest text that reads back as the same double.
#include <QString>
#include <string>

class TChartPanel;

std::string PointsCsv(const TChartPanel& chart, const QString& xQuantity, const QString& yQuantity);
