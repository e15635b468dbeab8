#pragma once
// What each of the four charts shows: its title and the quantities on its two
// axes. The titles head the charts; the quantity names head the columns of
// the points saved as CSV and name the values in the read-out under the mouse.
#include <QString>

struct TChartLabels {
    QString Title;
    QString XQuantity;
    QString YQuantity;
};

// Chart slot 1..4.
const TChartLabels& ChartLabels(int slot);
