#include "ui/sweep_diagram.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/chart_readout.h"
#include "sweep/diagram_table.h"
#include "sweep/mark_curves.h"
#include "sweep/sweep_marks.h"
#include "sweep/sweep_texts.h"
#include "ui/fonts.h"
#include "ui/qt_text.h"

namespace {

QColor ColourOf(std::uint32_t rgb) { return QColor::fromRgb(QRgb(0xff000000u | rgb)); }

QCPGraph* AddCurve(QCustomPlot& plot, std::uint32_t colour, Qt::PenStyle style, std::string_view name)
{
    QCPGraph* graph = plot.addGraph();
    graph->setPen(QPen(ColourOf(colour), 1.5, style));
    graph->setName(QtText(name));
    graph->setAdaptiveSampling(false);
    return graph;
}

QCPItemStraightLine* AddVerticalLine(QCustomPlot& plot, std::uint32_t colour)
{
    auto* line = new QCPItemStraightLine(&plot);
    line->setPen(QPen(ColourOf(colour), 1.5, Qt::DashDotLine));
    line->setVisible(false);
    return line;
}

void PlaceVertical(QCPItemStraightLine* line, QCPGraph* key, std::optional<double> at)
{
    line->setVisible(at.has_value());
    if (at) {
        line->point1->setCoords(*at, 0);
        line->point2->setCoords(*at, 1);
        key->addToLegend();
    } else {
        key->removeFromLegend();
    }
}

}  // namespace

TSweepDiagram::TSweepDiagram(QWidget* parent) : TPlotView(QtText(DiagramTitle), parent)
{
    setObjectName(QStringLiteral("Diagram"));
    setFixedSize(DiagramWidth, DiagramHeight);
    xAxis->setLabel(QtText(SweepAxisSpeed));
    yAxis->setLabel(QtText(SweepAxisPosition));

    // Curves beneath the points, lines over them.
    Equilibrium = AddCurve(*this, EquilibriumColour, Qt::SolidLine, MarkEquilibriumLegend);
    AmplitudeAbove = AddCurve(*this, AmplitudeColour, Qt::DashLine, MarkAmplitudeLegend);
    AmplitudeBelow = AddCurve(*this, AmplitudeColour, Qt::DashLine, MarkAmplitudeLegend);
    AmplitudeBelow->removeFromLegend();
    for (const TRegimeStyle& style : RegimeStyles) {
        QCPGraph* graph = addGraph();
        graph->setName(QtText(RegimeText(style.Regime)));
        graph->setLineStyle(QCPGraph::lsNone);
        const QColor colour = ColourOf(style.Colour);
        graph->setScatterStyle(style.Regime == TSweepRegime::Error
                                   ? QCPScatterStyle(QCPScatterStyle::ssCross, QPen(colour, 1.5), Qt::NoBrush, 7)
                                   : QCPScatterStyle(QCPScatterStyle::ssDisc, colour, 5));
        graph->setAdaptiveSampling(false);
        graph->removeFromLegend();
        RegimeGraphs.push_back(graph);
    }
    InstabilityLine = AddVerticalLine(*this, InstabilityColour);
    StickSlipLine = AddVerticalLine(*this, StickSlipColour);
    InstabilityKey = AddCurve(*this, InstabilityColour, Qt::DashDotLine, MarkInstabilityLegend);
    InstabilityKey->setPen(InstabilityLine->pen());
    StickSlipKey = AddCurve(*this, StickSlipColour, Qt::DashDotLine, MarkStickSlipLegend);
    StickSlipKey->setPen(StickSlipLine->pen());
    for (QCPGraph* key : {InstabilityKey, StickSlipKey}) key->removeFromLegend();
    for (QCPGraph* curve : {Equilibrium, AmplitudeAbove}) curve->removeFromLegend();

    // The legend below the plot, two entries to a row.
    plotLayout()->addElement(2, 0, legend);
    plotLayout()->setRowStretchFactor(2, 0.001);
    legend->setFillOrder(QCPLegend::foColumnsFirst);
    legend->setWrap(2);
    legend->setFont(PixelFont(QStringLiteral("Sans Serif"), 11));
    legend->setBorderPen(Qt::NoPen);
    legend->setVisible(false);

    connect(this, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton) PressedAt = event->position().toPoint();
    });
    connect(this, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* event) {
        const QPoint at = event->position().toPoint();
        if (event->button() != Qt::LeftButton || (at - PressedAt).manhattanLength() > QApplication::startDragDistance())
            return;
        if (const auto row = RowAt(at)) emit SpeedClicked(Shown[*row].Speed);
    });
}

void TSweepDiagram::Show(std::vector<TSweepRow> rows, const TModelParams& params, double from, double to)
{
    Shown = std::move(rows);
    for (std::size_t i = 0; i < RegimeStyles.size(); ++i) {
        QCPGraph* graph = RegimeGraphs[i];
        graph->data()->clear();
        for (const TSweepRow& row : Shown) {
            if (row.Regime != RegimeStyles[i].Regime) continue;
            if (row.Regime == TSweepRegime::Error) {
                graph->addData(row.Speed, 0);  // where the speed is; it has no extremes
            } else {
                graph->addData(row.Speed, row.XMin);
                graph->addData(row.Speed, row.XMax);
            }
        }
        if (graph->data()->isEmpty()) graph->removeFromLegend();
        else graph->addToLegend();
    }
    ShowMarks(params, from, to);
    legend->setVisible(legend->itemCount() > 0);
    Redraw();
}

void TSweepDiagram::ShowMarks(const TModelParams& params, double from, double to)
{
    for (QCPGraph* curve : {Equilibrium, AmplitudeAbove, AmplitudeBelow}) curve->data()->clear();
    bool anyEquilibrium = false, anyAmplitude = false;
    for (const TMarkCurvePoint& point : MarkCurves(params, from, to)) {
        // A speed where a mark does not exist leaves a gap in its curve.
        Equilibrium->addData(point.Speed, point.Equilibrium);
        AmplitudeAbove->addData(point.Speed, point.Above);
        AmplitudeBelow->addData(point.Speed, point.Below);
        anyEquilibrium |= !std::isnan(point.Equilibrium);
        anyAmplitude |= !std::isnan(point.Above);
    }
    if (anyEquilibrium) Equilibrium->addToLegend();
    else Equilibrium->removeFromLegend();
    if (anyAmplitude) AmplitudeAbove->addToLegend();
    else AmplitudeAbove->removeFromLegend();
    PlaceVertical(InstabilityLine, InstabilityKey, InstabilitySpeed(params));
    PlaceVertical(StickSlipLine, StickSlipKey, StickSlipSpeed(params));
}

std::optional<std::size_t> TSweepDiagram::RowAt(QPoint pos) const
{
    std::vector<double> pixels;
    pixels.reserve(Shown.size());
    for (const TSweepRow& row : Shown)  // a row not finished is not drawn, and reads as nothing
        pixels.push_back(row.Done() ? xAxis->coordToPixel(row.Speed) : std::numeric_limits<double>::quiet_NaN());
    return NearestAlongAxis(pixels, pos.x());
}
