#include "ui/chart_panel.h"

#include "ui/bmp_file.h"
#include "ui/chart_title.h"
#include "ui/fonts.h"
#include "ui/image_paint_buffer.h"
#include "ui/measured_axis_painter.h"
#include "ui/square_markers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Pixels around the plot area that still count as "on the plot area or an axis"
// for starting a zoom, so a press on the axis line or a label's overhang works.
constexpr int AxisTolerance = 6;

// Chart text with one hinting on every screen: Qt drops hinting whenever
// high-DPI scaling is on, which would change the text in the saved bitmaps
// under a scale factor.
QFont ChartFont(const QString& family, int pixelSize, bool bold)
{
    QFont font = PixelFont(family, pixelSize, bold);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

bool KeyBelow(const QCPGraphData& a, const QCPGraphData& b) { return a.key < b.key; }

// Inserts `point` by the series' order: after the last point, searching from
// the end, whose x does not exceed its own.
void InsertInOrder(QCPGraphDataContainer& data, const QCPGraphData& point)
{
    const double x = point.key;
    const int count = data.size();
    if (count == 0 || !(x < (data.constEnd() - 1)->key)) {
        data.add(point);  // plain append, no search
        return;
    }
    int after = count;
    while (after > 0 && (data.constBegin() + (after - 1))->key > x) --after;
    int firstEqual = after;
    while (firstEqual > 0 && (data.constBegin() + (firstEqual - 1))->key == x) --firstEqual;
    // The container inserts before equal keys (or prepends); move the new
    // point past them.
    data.add(point);
    if (after > firstEqual)
        std::rotate(data.begin() + firstEqual, data.begin() + firstEqual + 1, data.begin() + after + 1);
}

// The range that puts lo and hi EdgeMargin pixels inside an axis of `pixels` length.
QCPRange FitRange(bool found, const QCPRange& data, int pixels)
{
    if (!found) return QCPRange(0, 1);  // empty series
    const double lo = data.lower, hi = data.upper;
    const double span = hi - lo;
    const double center = lo + span / 2;
    // One distinct value (or values too close to tell apart): show it centred.
    if (!(span > std::max(1e-250, std::abs(center) * 1e-13))) {
        const double half = center == 0 ? 1.0 : std::abs(center) * 0.1;
        const QCPRange around(center - half, center + half);
        return QCPRange::validRange(around) ? around : QCPRange(center - 1, center + 1);
    }
    const int margin = TChartPanel::EdgeMargin;
    const double usable = std::max(pixels - 2 * margin, 1);
    const double perPixel = span / usable;
    return QCPRange(lo - margin * perPixel, hi + margin * perPixel);
}

}  // namespace

TChartPanel::TChartPanel(const QString& title, QWidget* parent) : QCustomPlot(parent)
{
    setFixedSize(PanelWidth, PanelHeight);
    // A hidden widget gets its resize event only when shown; the export and the
    // hit tests need the real size before that.
    setViewport(QRect(0, 0, PanelWidth, PanelHeight));
    setFocusPolicy(Qt::StrongFocus);
    setInteractions(QCP::Interactions());  // all mouse work is ours
    setBackground(QBrush(Qt::white));
    axisRect()->setBackground(Qt::NoBrush);
    // Room on the right for the overhang of the last bottom tick label.
    axisRect()->setMinimumMargins(QMargins(10, 5, 16, 5));
    legend->setVisible(false);

    plotLayout()->insertRow(0);
    auto* heading = new TChartTitle(this, title, ChartFont(QStringLiteral("Arial"), 16, true));
    heading->setTextColor(Qt::black);
    heading->setSelectable(false);
    plotLayout()->addElement(0, 0, heading);

    const QFont tickFont = ChartFont(QStringLiteral("Sans Serif"), 11, false);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        MeasureTickLabelsOnce(axis);
        axis->setTickLabelFont(tickFont);
        axis->setTickLabelColor(Qt::black);
        axis->setBasePen(QPen(Qt::black, 1));
        axis->setTickPen(QPen(Qt::black, 1));
        axis->setSubTickPen(QPen(Qt::black, 1));
        axis->setTickLength(0, 4);  // ticks point outward, never over a marker
        axis->setSubTickLength(0, 2);
        axis->setNumberFormat(QStringLiteral("g"));
        axis->setNumberPrecision(6);
    }
    // Top and right axes only close the frame around the plot area.
    for (QCPAxis* axis : {xAxis2, yAxis2}) {
        axis->setVisible(true);
        axis->setBasePen(QPen(Qt::black, 1));
        axis->setTicks(false);
        axis->setTickLabels(false);
    }

    // Nothing on the overlay layer is ever shown (no selection rectangle), so
    // it needs no buffer of its own to clear and compose on every paint.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    // The one buffer is an opaque image of what the chart exports, into
    // which the markers are written directly.
    mPaintBuffers.append(QSharedPointer<QCPAbstractPaintBuffer>(
        new TImagePaintBuffer(viewport().size(), bufferDevicePixelRatio(), Qt::white)));
    // Drawn with the next paint of the window rather than at once, so a click
    // that changes all four charts paints the window once.
    setPlottingHint(QCP::phImmediateRefresh, false);

    Series = new TSquareMarkerGraph(xAxis, yAxis);
    Series->setPen(QPen(Qt::red));  // the series' own colour; the markers hide it
    Series->setLineStyle(QCPGraph::lsNone);
    // Mitred corners: at a device pixel ratio above 1 the outline is more than
    // one device pixel wide, and the default bevel would clip the corners.
    Series->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare,
                                            QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin),
                                            QBrush(Qt::black), 4));
    Series->setAntialiasedScatters(false);  // crisp 5x5 squares
    Series->setAdaptiveSampling(false);     // every point is drawn, never thinned

    connect(this, &QCustomPlot::beforeReplot, this, &TChartPanel::BeforeReplot);
    connect(this, &QCustomPlot::afterReplot, this, &TChartPanel::AfterReplot);
    xAxis->setRange(0, 1);
    yAxis->setRange(0, 1);
    replot(rpQueuedReplot);
}

void TChartPanel::ClearPoints()
{
    Pending.clear();
    Series->data()->clear();
    Picture.reset();
    ScheduleDraw();
}

void TChartPanel::AddPoint(double x, double y)
{
    Pending.emplace_back(x, y);
    ScheduleDraw();
}

void TChartPanel::ScheduleDraw()
{
    if (DrawScheduled) return;
    DrawScheduled = true;
    QTimer::singleShot(0, this, &TChartPanel::DrawPendingChanges);
}

void TChartPanel::DrawPendingChanges()
{
    if (DrawScheduled) DrawChanges();
}

void TChartPanel::DrawChanges()
{
    DrawScheduled = false;
    std::vector<QCPGraphData> added;
    if (Picture) added = Pending;
    MergePending();
    if (AutoScaled) ApplyAutoScale();
    if (CanDrawOnto(added)) {
        DrawOnto(added);
    } else {
        replot();
    }
}

bool TChartPanel::CanDrawOnto(const std::vector<QCPGraphData>& added) const
{
    const auto unplaced = [](const QCPGraphData& p) { return !std::isfinite(p.key) || !std::isfinite(p.value); };
    return AutoScaled && Picture == CurrentLayoutKey() && !added.empty() &&
           std::none_of(added.begin(), added.end(), unplaced) && mPaintBuffers.size() == 1 &&
           !mPaintBuffers.front()->invalidated();
}

// Into the buffer as the main layer draws the series, and only where the new
// markers are is the widget repainted.
void TChartPanel::DrawOnto(const std::vector<QCPGraphData>& added)
{
    ++Replots;
    QVector<QPointF> centres;
    QRegion changed;
    for (const QCPGraphData& point : added) {
        const QPointF centre(xAxis->coordToPixel(point.key), yAxis->coordToPixel(point.value));
        centres.append(centre);
        changed += QRectF(centre.x() - 3, centre.y() - 3, 6, 6).toAlignedRect();
    }
    QCPAbstractPaintBuffer& buffer = *mPaintBuffers.front();
    if (QCPPainter* painter = buffer.startPainting()) {
        Series->DrawMarkers(painter, centres);
        delete painter;
        buffer.donePainting();
    }
    update(changed);
}

QString TChartPanel::Title() const
{
    return static_cast<const QCPTextElement*>(plotLayout()->element(0, 0))->text();
}

// Adding the pending points one by one in order puts each after every point
// of equal or lower x: the same as a stable sort of the pending points merged
// after the series' equal keys. A NaN x orders nothing, so then they go in one
// by one.
void TChartPanel::MergePending() const
{
    if (Pending.empty()) return;
    QCPGraphDataContainer& data = *Series->data();
    const auto isNan = [](const QCPGraphData& p) { return std::isnan(p.key); };
    if (std::any_of(Pending.begin(), Pending.end(), isNan) || std::any_of(data.constBegin(), data.constEnd(), isNan)) {
        for (const QCPGraphData& point : Pending) InsertInOrder(data, point);
    } else {
        if (!std::is_sorted(Pending.begin(), Pending.end(), KeyBelow))
            std::stable_sort(Pending.begin(), Pending.end(), KeyBelow);
        if (data.isEmpty()) {
            data.set(QVector<QCPGraphData>(Pending.begin(), Pending.end()), true);
        } else if (!(Pending.front().key < (data.constEnd() - 1)->key)) {
            // One by one: the container's add of a sorted vector puts it in
            // front of keys equal to its own.
            for (const QCPGraphData& point : Pending) data.add(point);
        } else {
            QVector<QCPGraphData> merged(data.size() + qsizetype(Pending.size()));
            std::merge(data.constBegin(), data.constEnd(), Pending.begin(), Pending.end(), merged.begin(), KeyBelow);
            data.set(merged, true);
        }
    }
    Pending.clear();
}

int TChartPanel::PointCount() const
{
    MergePending();
    return Series->data()->size();
}

QPointF TChartPanel::PointAt(int index) const
{
    MergePending();
    const auto it = Series->data()->at(index);
    return QPointF(it->key, it->value);
}

bool TChartPanel::IsAutoScaled() const { return AutoScaled; }

QImage TChartPanel::RenderImage()
{
    QImage image(PanelWidth, PanelHeight, QImage::Format_RGB32);
    RenderInto(image);
    return image;
}

void TChartPanel::RenderInto(QImage& image)
{
    const QRect oldViewport = viewport();
    setViewport(QRect(0, 0, PanelWidth, PanelHeight));
    // Points may have been added since the last replot; scale for them now.
    if (AutoScaled) ApplyAutoScale();
    image.setDevicePixelRatio(1);
    image.fill(Qt::white);
    {
        QCPPainter painter(&image);
        toPainter(&painter, PanelWidth, PanelHeight);
    }
    if (oldViewport != viewport()) {
        setViewport(oldViewport);
        updateLayout();
    }
}

const QImage* TChartPanel::ShownExportPicture() const
{
    if (mPaintBuffers.size() != 1 || DrawScheduled || !Pending.empty() || !Picture || *Picture != CurrentLayoutKey() ||
        viewport() != QRect(0, 0, PanelWidth, PanelHeight) || bufferDevicePixelRatio() != 1)
        return nullptr;
    const auto* buffer = dynamic_cast<const TImagePaintBuffer*>(mPaintBuffers.front().data());
    if (!buffer || buffer->invalidated() || buffer->Image().size() != QSize(PanelWidth, PanelHeight)) return nullptr;
    return &buffer->Image();
}

std::string TChartPanel::BmpBytes()
{
    // The picture on screen when it is the export's, pixel for pixel: drawn
    // in full at the export's size and ratio for the present view, and
    // nothing changed since.
    if (const QImage* shown = ShownExportPicture()) return BmpFileBytes(*shown);
    // One picture for every export: a new one per chart would be freshly
    // mapped memory each time, and its page faults cost more than the copy.
    static QImage canvas(PanelWidth, PanelHeight, QImage::Format_RGB32);
    RenderInto(canvas);
    return BmpFileBytes(canvas);
}

void TChartPanel::BeforeReplot()
{
    ++Replots;
    MergePending();
    if (AutoScaled) ApplyAutoScale();
}

void TChartPanel::AfterReplot() { Picture = CurrentLayoutKey(); }

TChartPanel::TLaidOut TChartPanel::CurrentLayoutKey() const
{
    return {xAxis->range(), yAxis->range(), viewport(), bufferDevicePixelRatio()};
}

// A replot lays the chart out before drawing it, most often for the ranges
// the automatic scaling has just laid it out for.
void TChartPanel::updateLayout()
{
    const TLaidOut key = CurrentLayoutKey();
    if (LaidOut == key) return;
    QCustomPlot::updateLayout();
    LaidOut = key;
}

void TChartPanel::ApplyAutoScale()
{
    MergePending();
    bool foundX = false, foundY = false;
    const QCPRange keys = Series->data()->keyRange(foundX);
    const QCPRange values = Series->data()->valueRange(foundY);
    if (!foundX && !foundY) {  // no points: 0..1 whatever the plot area
        xAxis->setRange(FitRange(false, keys, 0));
        yAxis->setRange(FitRange(false, values, 0));
        return;
    }
    // New ranges change the tick labels, whose width changes the plot area;
    // repeat until the plot area stays put (two passes as a rule). The layout
    // is computed only for ranges and a viewport it was not computed for.
    QRect plot;
    for (int pass = 0; pass < 4; ++pass) {
        updateLayout();
        const QRect now = axisRect()->rect();
        if (pass > 0 && now == plot) break;
        plot = now;
        xAxis->setRange(FitRange(foundX, keys, plot.width()));
        yAxis->setRange(FitRange(foundY, values, plot.height()));
    }
}

bool TChartPanel::StartsZoom(QPoint pos) const
{
    const QRect plot = axisRect()->rect();
    const QRect outer = axisRect()->outerRect();
    const int t = AxisTolerance;
    if (plot.adjusted(-t, -t, t, t).contains(pos)) return true;
    // The left axis with its labels fills the strip left of the plot area,
    // the bottom axis the strip below it. The title lies outside both.
    const bool leftStrip = pos.x() >= outer.left() && pos.x() < plot.left()
        && pos.y() >= std::max(outer.top(), plot.top() - t) && pos.y() <= plot.bottom() + t;
    const bool bottomStrip = pos.y() > plot.bottom() && pos.y() <= outer.bottom()
        && pos.x() >= plot.left() - t && pos.x() <= plot.right() + t;
    return leftStrip || bottomStrip;
}

// The view before the first zoom or pan is always the automatic one, so
// remembering it means only switching automatic scaling off, and un-zooming
// switches it back on: the next replot fits the points as they are then.
void TChartPanel::FixView() { AutoScaled = false; }

void TChartPanel::UnZoom()
{
    AutoScaled = true;
    replot(rpQueuedReplot);
}

void TChartPanel::FinishZoom(QPoint end)
{
    const int dx = end.x() - DragStart.x();
    const int dy = end.y() - DragStart.y();
    if (std::abs(dx) <= DragThreshold || std::abs(dy) <= DragThreshold) return;
    if (dx < 0 || dy < 0) {
        UnZoom();
        return;
    }
    const QCPRange x(xAxis->pixelToCoord(DragStart.x()), xAxis->pixelToCoord(end.x()));
    const QCPRange y(yAxis->pixelToCoord(end.y()), yAxis->pixelToCoord(DragStart.y()));
    FixView();
    xAxis->setRange(x);
    yAxis->setRange(y);
    replot(rpQueuedReplot);
}

void TChartPanel::PanTo(QPoint pos)
{
    const QRect plot = axisRect()->rect();
    if (!plot.contains(pos)) {  // leaving the plot area ends the pan
        Drag = TDrag::None;
        return;
    }
    if (pos == DragStart && AutoScaled) return;
    FixView();
    const double dx = (DragStart.x() - pos.x()) * PanStartX.size() / std::max(plot.width(), 1);
    const double dy = (pos.y() - DragStart.y()) * PanStartY.size() / std::max(plot.height(), 1);
    xAxis->setRange(PanStartX.lower + dx, PanStartX.upper + dx);
    yAxis->setRange(PanStartY.lower + dy, PanStartY.upper + dy);
    replot(rpQueuedReplot);
}

void TChartPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (Drag != TDrag::None) return;  // one gesture at a time
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && StartsZoom(pos)) {
        Drag = TDrag::Zoom;
        DragStart = DragNow = pos;
    } else if (event->button() == Qt::RightButton && axisRect()->rect().contains(pos)) {
        Drag = TDrag::Pan;
        DragStart = DragNow = pos;
        PanStartX = xAxis->range();
        PanStartY = yAxis->range();
    }
}

// A quick second press arrives as a double click; it starts a drag all the same.
void TChartPanel::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TChartPanel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint pos = event->position().toPoint();
    if (Drag == TDrag::Zoom) {
        DragNow = pos;
        update();  // only the rectangle over the buffered chart; no replot
    } else if (Drag == TDrag::Pan) {
        DragNow = pos;
        PanTo(pos);
    }
}

void TChartPanel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint pos = event->position().toPoint();
    if (Drag == TDrag::Zoom && event->button() == Qt::LeftButton) {
        Drag = TDrag::None;
        update();
        FinishZoom(pos);
    } else if (Drag == TDrag::Pan && event->button() == Qt::RightButton) {
        Drag = TDrag::None;
    }
}

void TChartPanel::leaveEvent(QEvent* event)
{
    if (Drag == TDrag::Pan) Drag = TDrag::None;
    QCustomPlot::leaveEvent(event);
}

// QCustomPlot takes the device pixel ratio for its buffers only when it is
// built, before the panel knows its screen; without this the chart would be
// drawn at the wrong resolution and scaled.
void TChartPanel::FollowScreenRatio()
{
    const double ratio = devicePixelRatioF();
    if (qFuzzyCompare(bufferDevicePixelRatio(), ratio)) return;
    setBufferDevicePixelRatio(ratio);
    replot(rpQueuedRefresh);  // buffers now, paint with the next update
}

void TChartPanel::showEvent(QShowEvent* event)
{
    QCustomPlot::showEvent(event);
    // The window exists once shown; follow it to other screens from now on.
    QWindow* const handle = window()->windowHandle();
    if (handle && handle != ScreenWindow) {
        disconnect(ScreenChanged);
        ScreenWindow = handle;
        ScreenChanged = connect(handle, &QWindow::screenChanged, this, &TChartPanel::FollowScreenRatio);
    }
    FollowScreenRatio();
}

void TChartPanel::paintEvent(QPaintEvent* /*event*/)
{
    // A ratio can also change without a screen change (a screen's scale setting).
    FollowScreenRatio();
    {
        // As QCustomPlot paints, without filling the background first where
        // the opaque buffer covers it anyway.
        QCPPainter painter(this);
        if (painter.isActive()) {
            const bool covered = mPaintBuffers.size() == 1 &&
                                 dynamic_cast<const TImagePaintBuffer*>(mPaintBuffers.front().data()) &&
                                 mViewport == rect();
            if (!covered && mBackgroundBrush.style() != Qt::NoBrush) painter.fillRect(mViewport, mBackgroundBrush);
            drawBackground(&painter);
            for (const auto& buffer : mPaintBuffers) buffer->draw(&painter);
        }
    }
    if (Drag == TDrag::Zoom && DragNow != DragStart) {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(DragStart, DragNow).normalized());
    }
    // A chart is a tab stop: when the keyboard brought the focus here, a thin
    // frame in the highlight colour shows it. Only on screen; the exported
    // bitmaps never carry it.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}
