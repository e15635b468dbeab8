#include "ui/settled_motion_chart.h"

#include <cmath>
#include <limits>

#include "model/chart_readout.h"
#include "sweep/settled_motion_table.h"
#include "ui/fonts.h"
#include "ui/qt_text.h"

namespace {

QColor ColourOf(std::uint32_t rgb) { return QColor::fromRgb(QRgb(0xff000000u | rgb)); }

QCPCurve* AddCurve(TPlotView& plot, std::uint32_t colour, std::string_view name)
{
    auto* curve = new QCPCurve(plot.xAxis, plot.yAxis);
    curve->setPen(QPen(ColourOf(colour), 1.5));
    curve->setName(QtText(name));
    curve->setScatterSkip(0);
    return curve;
}

void ShowInLegend(QCPAbstractPlottable* plottable, bool shown)
{
    if (shown) plottable->addToLegend();
    else plottable->removeFromLegend();
}

}  // namespace

TSettledMotionChart::TSettledMotionChart(TSettledChartKind kind, QWidget* parent)
    : TPlotView(QtText(kind == TSettledChartKind::Phase ? SettledPhaseTitle : SettledTimeTitle), parent), Kind(kind)
{
    setObjectName(kind == TSettledChartKind::Phase ? QStringLiteral("SettledPhase") : QStringLiteral("SettledTime"));
    setAccessibleName(Title());
    setMinimumSize(240, 190);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const bool phase = kind == TSettledChartKind::Phase;
    xAxis->setLabel(QtText(phase ? SettledAxisPosition : SettledAxisTime));
    yAxis->setLabel(QtText(phase ? SettledAxisVelocity : SettledAxisPosition));

    Extent = addGraph();
    Extent->setLineStyle(QCPGraph::lsNone);
    Extent->setScatterStyle(QCPScatterStyle::ssNone);
    Extent->removeFromLegend();
    Slip = AddCurve(*this, SettledSlipColour, SettledSlipLegend);
    Stuck = AddCurve(*this, SettledStuckColour, SettledStuckLegend);
    Rest = addGraph();
    Rest->setName(QtText(SettledRestLegend));
    Rest->setAdaptiveSampling(false);
    const QPen restPen(ColourOf(SettledRestColour), 1.5, phase ? Qt::SolidLine : Qt::DashLine);
    Rest->setPen(restPen);
    if (phase) {
        Rest->setLineStyle(QCPGraph::lsNone);
        Rest->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCrossCircle, restPen, Qt::NoBrush, 9));
    }

    // The legend in one line below the plot.
    plotLayout()->addElement(2, 0, legend);
    plotLayout()->setRowStretchFactor(2, 0.001);
    legend->setFillOrder(QCPLegend::foColumnsFirst);
    legend->setWrap(3);
    legend->setFont(PixelFont(QStringLiteral("Sans Serif"), 11));
    legend->setIconSize(24, 10);
    legend->setBorderPen(Qt::NoPen);
    legend->setVisible(false);
    for (QCPAbstractPlottable* p : std::initializer_list<QCPAbstractPlottable*>{Slip, Stuck, Rest}) p->removeFromLegend();
}

QSize TSettledMotionChart::sizeHint() const { return {SettledChartWidth, SettledChartHeight}; }

QPointF TSettledMotionChart::PointOf(std::size_t i) const
{
    return Kind == TSettledChartKind::Phase ? QPointF(Shown->X[i], Shown->V[i]) : QPointF(Shown->T[i], Shown->X[i]);
}

int TSettledMotionChart::StateCount() const { return Shown ? int(Shown->T.size()) : 0; }

// The line from one state to the next takes the colour of the state it starts
// from: the belt carries the mass there or it slips. A state that is in
// neither curve's line is a gap (not a number) in it.
void TSettledMotionChart::Show(const TSettledMotion& motion)
{
    Shown = &motion;
    const std::size_t n = motion.T.size();
    const double gap = std::numeric_limits<double>::quiet_NaN();
    const qsizetype count = qsizetype(n);
    QVector<double> order(count), slipKeys(count), slipValues(count), stuckKeys(count), stuckValues(count);
    bool anySlip = false, anyStuck = false;
    double xLo = 0, xHi = 0, yLo = 0, yHi = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF p = PointOf(i);
        const bool before = i > 0, after = i + 1 < n;
        const bool inStuck = (after && motion.Stuck[i]) || (before && motion.Stuck[i - 1]);
        const bool inSlip = (after && !motion.Stuck[i]) || (before && !motion.Stuck[i - 1]);
        anySlip |= after && !motion.Stuck[i];
        anyStuck |= after && motion.Stuck[i];
        order[qsizetype(i)] = double(i);
        slipKeys[qsizetype(i)] = inSlip ? p.x() : gap;
        slipValues[qsizetype(i)] = inSlip ? p.y() : gap;
        stuckKeys[qsizetype(i)] = inStuck ? p.x() : gap;
        stuckValues[qsizetype(i)] = inStuck ? p.y() : gap;
        xLo = i ? std::min(xLo, p.x()) : p.x(), xHi = i ? std::max(xHi, p.x()) : p.x();
        yLo = i ? std::min(yLo, p.y()) : p.y(), yHi = i ? std::max(yHi, p.y()) : p.y();
    }
    Slip->setData(order, slipKeys, slipValues, true);
    Stuck->setData(order, stuckKeys, stuckValues, true);
    Extent->data()->clear();
    if (n > 0) Extent->setData({xLo, xHi}, {yLo, yHi}, true);
    Rest->data()->clear();
    if (motion.RestPosition && n > 0) {
        if (Kind == TSettledChartKind::Phase) Rest->addData(*motion.RestPosition, 0);
        else Rest->setData({motion.T.front(), motion.T.back()}, {*motion.RestPosition, *motion.RestPosition});
    }
    ShowInLegend(Slip, anySlip);
    ShowInLegend(Stuck, anyStuck);
    ShowInLegend(Rest, !Rest->data()->isEmpty());
    legend->setVisible(legend->itemCount() > 0);
    UnZoom();
}

std::optional<TReadout> TSettledMotionChart::ReadoutAt(QPoint pos) const
{
    if (!Shown || !axisRect()->rect().contains(pos)) return std::nullopt;
    const int r = int(ReadoutRadius);
    const QRect around(pos - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1));
    const TPixelPoint at{double(pos.x()), double(pos.y())};
    const auto pixelOf = [this](QPointF value) {
        return TPixelPoint{xAxis->coordToPixel(value.x()), yAxis->coordToPixel(value.y())};
    };
    // The mark lies over the curves, so it is read first.
    if (Kind == TSettledChartKind::Phase && Shown->RestPosition &&
        WithinReadout(pixelOf(QPointF(*Shown->RestPosition, 0)), at))
        return TReadout{QtText(SettledRestText(*Shown)), around};
    // A phase portrait is not sorted by x: every state is looked at.
    const std::optional<std::size_t> nearest =
        NearestOfAll(Shown->T.size(), [&](std::size_t i) { return pixelOf(PointOf(i)); }, at);
    if (!nearest) return std::nullopt;
    return TReadout{QtText(SettledStateText(*Shown, *nearest)), around};
}
