#pragma once
// What the menu of one of the window's chart panels reads from it: its
// points (and the previous run's) as CSV, and the read-out of the rest
// state's mark or of the nearest point, named by the chart table's quantities.
#include "model/chart_table.h"
#include "ui/chart_content.h"

class TChartPanel;

TChartContent PanelContent(const TChartPanel& chart, const TChartRow& row);
