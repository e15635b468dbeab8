/*
 * Draws the regime map as a QCustomPlot colour map whose cells hold palette indices, with the
 * analytic curves, a legend and a grey scale of A2 shades. Begin replaces the grid with an empty
 * one for a request, sizes the picture and axes, and places the curves. Add puts incoming cells
 * into that grid, and ShowCells repaints from it. ShowLegend rebuilds the legend and the scale
 * from the grid each time it is called. A short left click is turned into the nearest cell centre,
 * and CellClicked is sent only when the grid shows a finished cell there.
 */
#include "ui/regime_map_view.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

#include "sweep/diagram_table.h"
#include "sweep/map_table.h"
#include "sweep/sweep_texts.h"
#include "ui/fonts.h"
#include "ui/qt_text.h"

namespace {

// Sets the alpha byte to full, so a 0xRRGGBB value becomes an opaque colour.
QColor ColourOf(std::uint32_t rgb) { return QColor::fromRgb(QRgb(0xff000000u | rgb)); }

// The palette as a gradient whose level i is exactly palette colour i: a stop
// at each level's own position, computed as QCPColorGradient computes them,
// so no level is a blend. Cells hold their palette index; NaN draws nothing.
QCPColorGradient PaletteGradient()
{
    QCPColorGradient gradient;
    gradient.setLevelCount(int(MapPaletteSize));
    gradient.setColorInterpolation(QCPColorGradient::ciRGB);
    gradient.setNanHandling(QCPColorGradient::nhTransparent);
    QMap<double, QColor> stops;
    // With five palette colours, the step is 0.25 and the stops fall at 0, 0.25, 0.5, 0.75 and 1,
    // the positions of the gradient's five levels.
    const double step = 1.0 / double(MapPaletteSize - 1);
    for (std::size_t i = 0; i < MapPaletteSize; ++i) stops.insert(double(i) * step, ColourOf(MapPaletteColour(i)));
    gradient.setColorStops(stops);
    return gradient;
}

// The shades of the scale's grey as bands of equal width, as ShadeOfAmplitude
// cuts the amplitudes.
QCPColorGradient ScaleGradient()
{
    QCPColorGradient gradient;
    // Many levels, so that each band's edges fall close to its pair of stops.
    gradient.setLevelCount(MapShades * 40);
    QMap<double, QColor> stops;
    for (int s = 0; s < MapShades; ++s) {
        const QColor colour = ColourOf(ShadeOf(MapScaleColour, s));
        stops.insert(double(s) / MapShades, colour);
        // A second stop just short of the next band's start gives each band one flat colour, with
        // a jump between shades instead of a blend. With four shades, shade 1 fills 0.25 up to
        // just under 0.5.
        stops.insert((s + 1.0) / MapShades - 1e-9, colour);
    }
    gradient.setColorStops(stops);
    return gradient;
}

QCPCurve* AddCurve(QCustomPlot& plot, std::uint32_t colour, std::string_view name)
{
    // A QCPCurve, not a graph, so the points are joined in the order they are added rather than
    // sorted by speed.
    auto* curve = new QCPCurve(plot.xAxis, plot.yAxis);
    curve->setPen(QPen(ColourOf(colour), 1.5, Qt::DashDotLine));
    curve->setName(QtText(name));
    return curve;
}

// A curve's points where it exists (one stretch: where a and b, k and m are positive).
void SetCurve(QCPCurve* curve, const std::vector<double>& speeds, const std::vector<double>& values)
{
    curve->data()->clear();
    // The point's index is its sort key, so the line follows the samples' order. Non-finite
    // speeds, where the curve does not exist, are left out.
    for (std::size_t i = 0; i < speeds.size(); ++i)
        if (std::isfinite(speeds[i])) curve->addData(double(i), speeds[i], values[i]);
}

}  // namespace

TRegimeMapView::TRegimeMapView(QWidget* parent) : TPlotView(QtText(MapTitle), parent)
{
    setObjectName(QStringLiteral("Map"));
    setFixedSize(DiagramWidth, DiagramHeight);
    xAxis->setLabel(QtText(SweepAxisSpeed));

    Picture = new QCPColorMap(xAxis, yAxis);
    Picture->setGradient(PaletteGradient());
    // Maps index i to i/(size-1), the exact position of stop i in PaletteGradient.
    Picture->setDataRange(QCPRange(0, double(MapPaletteSize - 1)));
    Picture->setInterpolate(false);
    // With tight boundary off, the data range names the outer cells' centres, so those cells are
    // drawn whole, half a cell past it. Extent matches this.
    Picture->setTightBoundary(false);
    Picture->removeFromLegend();
    Picture->setVisible(false);  // until a map begins
    // A graph with neither line nor marker: it draws nothing and gives the automatic view only its
    // two corner points.
    Extent = addGraph();
    Extent->setLineStyle(QCPGraph::lsNone);
    Extent->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    Extent->removeFromLegend();
    // Data-less graphs whose only job is a square of each regime's colour in the legend, kept in
    // RegimeStyles' order so that ShowLegend can index them.
    for (const TRegimeStyle& style : RegimeStyles) {
        QCPGraph* key = addGraph();
        key->setName(QtText(RegimeText(style.Regime)));
        key->setLineStyle(QCPGraph::lsNone);
        key->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, Qt::NoPen, ColourOf(style.Colour), 9));
        key->removeFromLegend();
        RegimeKeys.push_back(key);
    }
    Instability = AddCurve(*this, InstabilityColour, MarkInstabilityLegend);
    StickSlip = AddCurve(*this, StickSlipColour, MarkStickSlipLegend);

    // The legend below the plot, two entries to a row, and the shades' scale under it.
    plotLayout()->addElement(2, 0, legend);
    // The tiny stretch keeps the legend row at its minimum height, leaving the space to the axis
    // rect.
    plotLayout()->setRowStretchFactor(2, 0.001);
    // Entries fill across two columns before starting a new row.
    legend->setFillOrder(QCPLegend::foColumnsFirst);
    legend->setWrap(2);
    const QFont font = PixelFont(QStringLiteral("Sans Serif"), 11);
    legend->setFont(font);
    legend->setBorderPen(Qt::NoPen);
    Scale = new QCPColorScale(this);
    Scale->setType(QCPAxis::atBottom);
    Scale->setGradient(ScaleGradient());
    Scale->setBarWidth(9);
    Scale->setLabel(QtText(MapShadeLegend));
    Scale->axis()->setLabelFont(font);
    Scale->axis()->setTickLabelFont(font);
    Scale->axis()->setNumberFormat(QStringLiteral("g"));
    Scale->axis()->setNumberPrecision(6);
    Scale->setMinimumMargins(QMargins(60, 0, 60, 6));
    plotLayout()->addElement(3, 0, Scale);
    plotLayout()->setRowStretchFactor(3, 0.001);
    ShowLegend();

    connect(this, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        // Only a left press is recorded, so the release below is measured against the last left
        // press.
        if (event->button() == Qt::LeftButton) PressedAt = event->position().toPoint();
    });
    connect(this, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* event) {
        const QPoint at = event->position().toPoint();
        // A move farther than the drag distance (Manhattan) was a pan, not a click, and is
        // ignored.
        if (event->button() != Qt::LeftButton || (at - PressedAt).manhattanLength() > QApplication::startDragDistance())
            return;
        if (const auto cell = CellAt(at)) emit CellClicked(*cell);
    });
}

void TRegimeMapView::Begin(const TMapRequest& request)
{
    // The new grid replaces the old one, so cells from an earlier map are gone.
    Cells = TMapGrid(request);
    Picture->setVisible(true);
    yAxis->setLabel(QtText(MapParamLabel(request.Settings.Param)));
    const std::size_t rows = Cells.Rows(), columns = Cells.Columns();
    // Keys are columns (speed, x) and values are rows (parameter, y).
    Picture->data()->setSize(int(columns), int(rows));
    Picture->data()->setRange(QCPRange(Cells.Speed(0), Cells.Speed(columns - 1)),
                              QCPRange(Cells.Value(0), Cells.Value(rows - 1)));
    // The corners of the outer cells, whose edges lie half a cell beyond their centres.
    const double halfSpeed = (Cells.Speed(columns - 1) - Cells.Speed(0)) / double(columns - 1) / 2;
    const double halfValue = (Cells.Value(rows - 1) - Cells.Value(0)) / double(rows - 1) / 2;
    Extent->data()->clear();
    Extent->addData(Cells.Speed(0) - halfSpeed, Cells.Value(0) - halfValue);
    Extent->addData(Cells.Speed(columns - 1) + halfSpeed, Cells.Value(rows - 1) + halfValue);
    const TMapCurves curves = MapCurves(request);
    SetCurve(Instability, curves.Instability, curves.Values);
    SetCurve(StickSlip, curves.StickSlip, curves.Values);
    ShowCells();
}

void TRegimeMapView::Add(const std::vector<TMapCell>& cells)
{
    // Every cell goes into the grid first, then one redraw follows for the whole batch.
    for (const TMapCell& cell : cells) Cells.Put(cell);
    ShowCells();
}

void TRegimeMapView::ShowCells()
{
    const std::vector<std::int32_t> indices = Cells.PaletteIndices();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QCPColorMapData* data = Picture->data();
    for (std::size_t r = 0; r < Cells.Rows(); ++r)
        for (std::size_t c = 0; c < Cells.Columns(); ++c) {
            // Indices are row by row. With three columns, row 1 column 2 is index 5. A negative
            // index becomes NaN, which the gradient leaves transparent.
            const std::int32_t index = indices[r * Cells.Columns() + c];
            data->setCell(int(c), int(r), index < 0 ? nan : double(index));
        }
    ShowLegend();
    Redraw();
}

void TRegimeMapView::ShowLegend()
{
    // A regime gets a legend line when any cell of the grid holds it.
    std::vector<bool> shown(RegimeStyles.size(), false);
    for (std::size_t r = 0; r < Cells.Rows(); ++r)
        for (std::size_t c = 0; c < Cells.Columns(); ++c)
            for (std::size_t i = 0; i < RegimeStyles.size(); ++i)
                shown[i] = shown[i] || Cells.At(r, c).Regime == RegimeStyles[i].Regime;
    // The legend is rebuilt from nothing, so a regime drops out once the grid no longer holds it.
    legend->clearItems();
    for (std::size_t i = 0; i < RegimeStyles.size(); ++i)
        if (shown[i]) RegimeKeys[i]->addToLegend();
    for (QCPCurve* curve : {Instability, StickSlip})
        if (!curve->data()->isEmpty()) curve->addToLegend();
    legend->setVisible(legend->itemCount() > 0);
    // When no A2 is positive the scale runs from 0 to 1, so its range is never empty.
    Scale->setDataRange(QCPRange(0, Cells.LargestA2() > 0 ? Cells.LargestA2() : 1));
    // The scale appears only once some cell is done.
    Scale->setVisible(Cells.DoneCount() > 0);
}

std::optional<TMapGrid::TAt> TRegimeMapView::CellAt(QPoint pos) const
{
    const std::optional<TMapGrid::TAt> under = CellUnder(pos);
    // ShownAt names the finished cell whose colour is drawn at that place, which may differ from
    // the cell under the pointer while blocks stand in for cells not yet in.
    return under ? Cells.ShownAt(under->Row, under->Column) : std::nullopt;
}

std::optional<TMapGrid::TAt> TRegimeMapView::CellUnder(QPoint pos) const
{
    // At least two rows are needed for a spacing between centres.
    if (Cells.Rows() < 2 || !axisRect()->rect().contains(pos)) return std::nullopt;
    const auto index = [](double at, double first, double last, std::size_t count) -> std::optional<std::size_t> {
        // Rounds to the nearest centre. For speeds 1 to 5 over five columns, x = 2.4 gives 1.4, so
        // column 1. x = 0.4 gives -0.6, so -1.
        const double i = std::round((at - first) / (last - first) * double(count - 1));
        // Rejects places outside the outer half cells. A NaN coordinate fails this comparison too.
        if (!(i >= 0 && i < double(count))) return std::nullopt;
        return std::size_t(i);
    };
    const auto c = index(xAxis->pixelToCoord(pos.x()), Cells.Speed(0), Cells.Speed(Cells.Columns() - 1), Cells.Columns());
    const auto r = index(yAxis->pixelToCoord(pos.y()), Cells.Value(0), Cells.Value(Cells.Rows() - 1), Cells.Rows());
    if (!c || !r) return std::nullopt;
    return TMapGrid::TAt{*r, *c};
}

QRect TRegimeMapView::CellRect(TMapGrid::TAt at) const
{
    const double halfSpeed = (Cells.Speed(Cells.Columns() - 1) - Cells.Speed(0)) / double(Cells.Columns() - 1) / 2;
    const double halfValue = (Cells.Value(Cells.Rows() - 1) - Cells.Value(0)) / double(Cells.Rows() - 1) / 2;
    const QPointF a(xAxis->coordToPixel(Cells.Speed(at.Column) - halfSpeed), yAxis->coordToPixel(Cells.Value(at.Row) - halfValue));
    const QPointF b(xAxis->coordToPixel(Cells.Speed(at.Column) + halfSpeed), yAxis->coordToPixel(Cells.Value(at.Row) + halfValue));
    // Normalized because y pixels grow downwards. toAlignedRect rounds outwards, so the rect
    // covers the whole cell.
    return QRectF(a, b).normalized().toAlignedRect();
}
