#pragma once
// Tick labels measured and shaped once per text. A chart lays itself out two
// or three times per drawing and then draws, and each time QCustomPlot
// measures every tick label anew and shapes its text again to draw it; most
// labels ("0", "5", "10", …) come back drawing after drawing.
#include <qcustomplot.h>

// Gives `axis` an axis painter that keeps the measures of the tick labels it
// has met. Call before setting the axis's properties: the painter holds
// them, and those already set are carried over.
void MeasureTickLabelsOnce(QCPAxis* axis);
