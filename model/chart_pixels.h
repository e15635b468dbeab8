#pragma once
// A chart's pixels and values, as both front ends describe them to the rules
// of the chart gestures and the read-out: a point, a rectangle and a linear
// axis laid over pixels.
#include "model/chart_table.h"

struct TPixelPoint {
    double X = 0;
    double Y = 0;
};

// A rectangle of pixels whose edges belong to it: Left..Right, Top..Bottom.
struct TPixelBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;

    bool Contains(TPixelPoint p) const { return p.X >= Left && p.X <= Right && p.Y >= Top && p.Y <= Bottom; }
    TPixelBox Grown(double by) const { return {Left - by, Top - by, Right + by, Bottom + by}; }
};

// A linear axis over pixels: the value Range.Lower lies at pixel Origin and
// Range.Upper at Origin + Length (a negative Length for an axis whose values
// grow upwards). The arithmetic is QCustomPlot's, term for term, so the
// window's pixels and these agree to the last bit.
struct TAxisScale {
    TAxisRange Range;
    double Origin = 0;
    double Length = 1;

    double ToPixel(double value) const { return Origin + (value - Range.Lower) / (Range.Upper - Range.Lower) * Length; }
    double ToValue(double pixel) const { return (pixel - Origin) / Length * (Range.Upper - Range.Lower) + Range.Lower; }
};
