#pragma once
// The points of a chart panel, and the previous run it keeps, as CSV
// (frontend/chart_texts.h).
#include <QString>
#include <string>

class TChartPanel;

std::string PanelPointsCsv(const TChartPanel& chart, const QString& xQuantity, const QString& yQuantity);
