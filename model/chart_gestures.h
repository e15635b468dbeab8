#pragma once
// What the mouse (or a finger) does on a chart, in the chart's pixels, for
// the window and the page alike: where a left drag may start a zoom and how
// a right drag pans. What a finished left drag does is ClassifyZoomDrag
// (model/chart_table.h).
#include "model/chart_pixels.h"

// A left press starts a zoom rectangle on the plot area or within
// ChartAxisTolerance pixels of it, on the strip left of it (the left axis and
// its labels) and on the strip below it (the bottom axis and its labels),
// both within `outer`, the area the axes take; never on the title above.
bool StartsZoom(const TPixelBox& plot, const TPixelBox& outer, TPixelPoint at);

// The range an axis shows while the pointer that grabbed it at pixel `from`,
// when it showed `atStart`, is at pixel `to`: the value under the pointer
// stays under it.
TAxisRange PannedRange(const TAxisScale& atStart, double from, double to);
