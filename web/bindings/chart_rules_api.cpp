// The rules of the charts' gestures, read-out, labels and files, for the
// page's charts and the analysis diagram: each a call into the same code the
// window runs (model/chart_table.h, model/chart_gestures.h,
// model/chart_readout.h, frontend/chart_texts.h, frontend/chart_files.h).
// Numbers come as arguments or as doubles in the input area, texts as
// length-prefixed UTF-8 there; texts go back through the output area.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/chart_files.h"
#include "frontend/chart_texts.h"
#include "model/chart_gestures.h"
#include "model/chart_readout.h"
#include "model/chart_table.h"
#include "web/bindings/binding_io.h"
#include "web/bindings/core_tables_json.h"

namespace {

std::array<double, 2> Range;

TAxisScale ReadScale(TInputReader& reader)
{
    TAxisScale scale;
    scale.Range.Lower = reader.Number();
    scale.Range.Upper = reader.Number();
    scale.Origin = reader.Number();
    scale.Length = reader.Number();
    return scale;
}

TPixelBox ReadBox(TInputReader& reader)
{
    TPixelBox box;
    box.Left = reader.Number();
    box.Top = reader.Number();
    box.Right = reader.Number();
    box.Bottom = reader.Number();
    return box;
}

std::vector<double> ReadNumbers(TInputReader& reader, std::int32_t count)
{
    std::vector<double> numbers(std::size_t(std::max(count, 0)));
    for (double& number : numbers) number = reader.Number();
    return numbers;
}

// 0: the picture formats, 1: the points' (as the page offers them).
std::vector<TFileFormatChoice> FormatsOfKind(std::int32_t kind)
{
    return PageFormats(kind == 0 ? PictureFormats() : PointFormats());
}

}  // namespace

extern "C" {

// The automatic range of an axis of `pixels` pixels for points from `lo` to
// `hi`: two doubles, lower and upper.
EMSCRIPTEN_KEEPALIVE const double* FitAxisRange(std::int32_t anyPoints, double lo, double hi, std::int32_t pixels)
{
    const TAxisRange fitted = FitRange(anyPoints != 0, lo, hi, pixels);
    Range = {fitted.Lower, fitted.Upper};
    return Range.data();
}

// What a left drag of dx, dy pixels does: 0 nothing, 1 zoom, 2 un-zoom.
EMSCRIPTEN_KEEPALIVE std::int32_t ZoomDragKind(std::int32_t dx, std::int32_t dy)
{
    switch (ClassifyZoomDrag(dx, dy)) {
    case TZoomDrag::Nothing: return 0;
    case TZoomDrag::Zoom: return 1;
    case TZoomDrag::UnZoom: return 2;
    }
    return 0;
}

// Whether a left press at (x, y) starts a zoom: input area = the plot area's
// box, then the axes' outer box (left, top, right, bottom each).
EMSCRIPTEN_KEEPALIVE std::int32_t ZoomStartsAt(double x, double y)
{
    TInputReader reader;
    const TPixelBox plot = ReadBox(reader);
    const TPixelBox outer = ReadBox(reader);
    return StartsZoom(plot, outer, {x, y});
}

// The range of an axis (lower, upper, over `length` pixels from its lower
// end) panned by a pointer from pixel `from` to `to`: two doubles.
EMSCRIPTEN_KEEPALIVE const double* PannedAxisRange(double lower, double upper, double length, double from, double to)
{
    const TAxisRange panned = PannedRange({{lower, upper}, 0, length}, from, to);
    Range = {panned.Lower, panned.Upper};
    return Range.data();
}

// What the pointer at (x, y) reads: -1 nothing, -2 the mark, else the index
// of the point. Input area = the x axis' and the y axis' scale (lower, upper,
// origin, length each), the box of readable pixels, the mark's values
// (read when `hasMark`), then the `count` points' x, then their y.
EMSCRIPTEN_KEEPALIVE std::int32_t ReadTarget(std::int32_t count, std::int32_t hasMark, double x, double y)
{
    TInputReader reader;
    const TAxisScale xScale = ReadScale(reader);
    const TAxisScale yScale = ReadScale(reader);
    const TPixelBox readable = ReadBox(reader);
    const TPixelPoint markValues{reader.Number(), reader.Number()};
    const std::vector<double> xs = ReadNumbers(reader, count);
    const std::vector<double> ys = ReadNumbers(reader, count);
    const std::optional<TPixelPoint> mark = hasMark ? std::optional(markValues) : std::nullopt;
    const TReadTarget target = ReadTargetAt(mark, xs, ys, xScale, yScale, readable, {x, y});
    if (target.What == TReadTarget::Mark) return -2;
    if (target.What == TReadTarget::Nothing) return -1;
    return std::int32_t(target.Index);
}

// The speed of the analysis diagram a pointer at `at` along the speed axis
// reads: input area = the `count` speeds' pixels. -1 for none.
EMSCRIPTEN_KEEPALIVE std::int32_t NearestAlong(std::int32_t count, double at)
{
    TInputReader reader;
    const std::optional<std::size_t> nearest = NearestAlongAxis(ReadNumbers(reader, count), at);
    return nearest ? std::int32_t(*nearest) : -1;
}

// The tick labels of the `count` values in the input area, one to a line, in
// the output area; returns its length.
EMSCRIPTEN_KEEPALIVE std::int32_t TickLabels(std::int32_t count)
{
    TInputReader reader;
    Output.clear();
    for (const double value : ReadNumbers(reader, count)) (Output += TickLabel(value)) += '\n';
    return std::int32_t(Output.size());
}

// The name proposed for a chart's file: input area = its title, the stamp
// and the extension; the name in the output area, its length returned.
EMSCRIPTEN_KEEPALIVE std::int32_t ProposedChartFileName()
{
    TInputReader reader;
    const std::string_view title = reader.Text(), stamp = reader.Text(), extension = reader.Text();
    Output = ProposedFileName(title, stamp, extension);
    return std::int32_t(Output.size());
}

// The format of kind `kind` (0 pictures, 1 points) that the extension of the
// name in the input area names: its index, or -1.
EMSCRIPTEN_KEEPALIVE std::int32_t NamedFormat(std::int32_t kind)
{
    TInputReader reader;
    const std::vector<TFileFormatChoice> formats = FormatsOfKind(kind);
    const TFileFormatChoice* named = FormatNamedBy(reader.Text(), formats);
    return named ? std::int32_t(named - formats.data()) : -1;
}

// The file a chosen name (input area: the name, then the selected filter)
// saves: the name, extension added where the format says so, in the output
// area; returns the index of its format among those of kind `kind`.
EMSCRIPTEN_KEEPALIVE std::int32_t ChosenFileName(std::int32_t kind)
{
    TInputReader reader;
    const std::string_view name = reader.Text(), filter = reader.Text();
    const std::vector<TFileFormatChoice> formats = FormatsOfKind(kind);
    const TChosenFile file = WithFormat(name, filter, formats);
    Output = file.Path;
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i].Format == file.Format) return std::int32_t(i);
    return 0;
}

}  // extern "C"
