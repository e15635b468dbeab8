#include "ui/plot_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

#include "frontend/chart_texts.h"
#include "model/chart_gestures.h"
#include "model/chart_table.h"
#include "ui/fonts.h"
#include "ui/qt_text.h"

namespace {

// Chart text with one hinting on every screen: Qt drops hinting whenever
// high-DPI scaling is on, which would change the text in the saved bitmaps
// under a scale factor.
QFont ChartFont(const QString& family, int pixelSize, bool bold)
{
    QFont font = PixelFont(family, pixelSize, bold);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QCPRange AxisRange(const TAxisRange& range) { return QCPRange(range.Lower, range.Upper); }

TPixelPoint PixelPoint(QPoint pos) { return {double(pos.x()), double(pos.y())}; }

}  // namespace

TPixelBox PixelBoxOf(const QRect& rect) { return {double(rect.left()), double(rect.top()), double(rect.right()), double(rect.bottom())}; }

TAxisScale ScaleOf(const QCPAxis& axis)
{
    const QCPAxisRect& area = *axis.axisRect();
    const TAxisRange range{axis.range().lower, axis.range().upper};
    if (axis.orientation() == Qt::Horizontal) return {range, double(area.left()), double(area.width())};
    return {range, double(area.bottom()), -double(area.height())};
}

bool DataBounds(const QCustomPlot& plot, QCPRange& keys, QCPRange& values)
{
    bool any = false;
    for (int i = 0; i < plot.graphCount(); ++i) {
        const QCPGraph* graph = plot.graph(i);
        if (!graph->visible()) continue;
        bool foundKeys = false, foundValues = false;
        const QCPRange k = graph->data()->keyRange(foundKeys);
        const QCPRange v = graph->data()->valueRange(foundValues);
        if (!foundKeys || !foundValues) continue;
        if (any) {
            keys.expand(k);
            values.expand(v);
        } else {
            keys = k;
            values = v;
        }
        any = true;
    }
    return any;
}

TPlotView::TPlotView(const QString& title, QWidget* parent) : QCustomPlot(parent)
{
    setFocusPolicy(Qt::StrongFocus);  // charts are tab stops
    // Tick labels read the same in every locale, as the program's other numbers do.
    setLocale(QLocale::c());
    setInteractions(QCP::Interactions());  // zoom and pan are ours
    setBackground(QBrush(Qt::white));
    axisRect()->setBackground(Qt::NoBrush);
    // Room on the right for the overhang of the last bottom tick label.
    axisRect()->setMinimumMargins(QMargins(10, 5, 16, 5));
    legend->setVisible(false);

    plotLayout()->insertRow(0);
    auto* heading = new QCPTextElement(
        this, title, ChartFont(QtText(ChartTitleFont.Family), ChartTitleFont.PixelSize, ChartTitleFont.Bold));
    heading->setTextColor(Qt::black);
    heading->setSelectable(false);
    plotLayout()->addElement(0, 0, heading);

    const QFont tickFont = ChartFont(QStringLiteral("Sans Serif"), 11, false);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setTickLabelFont(tickFont);
        axis->setTickLabelColor(Qt::black);
        axis->setLabelFont(tickFont);
        axis->setLabelColor(Qt::black);
        axis->setBasePen(QPen(Qt::black, 1));
        axis->setTickPen(QPen(Qt::black, 1));
        axis->setSubTickPen(QPen(Qt::black, 1));
        axis->setTickLength(0, 4);  // ticks point outward, never over a marker
        axis->setSubTickLength(0, 2);
        // The labels TickLabel (frontend/chart_texts.h) writes.
        axis->setNumberFormat(QStringLiteral("g"));
        axis->setNumberPrecision(TickLabelDigits);
    }
    // Top and right axes only close the frame around the plot area.
    for (QCPAxis* axis : {xAxis2, yAxis2}) {
        axis->setVisible(true);
        axis->setBasePen(QPen(Qt::black, 1));
        axis->setTicks(false);
        axis->setTickLabels(false);
    }

    // Drawn with the next paint of the window rather than at once, so a click
    // that changes all four charts paints the window once.
    setPlottingHint(QCP::phImmediateRefresh, false);
    // Tick labels drawn as text, as the export draws them: cached pictures of
    // text blend their antialiased edges otherwise, and the screen would no
    // longer show the saved bitmap's pixels.
    setPlottingHint(QCP::phCacheLabels, false);

    // Left drags draw QCustomPlot's selection rectangle; what it then does is ours.
    setSelectionRectMode(QCP::srmCustom);
    selectionRect()->setPen(QPen(Qt::black, 1, Qt::DashLine));
    selectionRect()->setBrush(Qt::NoBrush);
    connect(selectionRect(), &QCPSelectionRect::accepted, this, &TPlotView::FinishZoom);
    connect(selectionRect(), &QCPSelectionRect::canceled, this, [this] {
        Drag = TDrag::None;
        WipeZoomRectangle();
    });
    connect(this, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) {
        if (Drag == TDrag::Pan) PanTo(event->position().toPoint());
    });
    connect(this, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* event) {
        if ((Drag == TDrag::Zoom && event->button() == Qt::LeftButton) ||
            (Drag == TDrag::Pan && event->button() == Qt::RightButton))
            Drag = TDrag::None;
    });
    // Presses are sorted out before QCustomPlot sees them.
    installEventFilter(this);

    connect(this, &QCustomPlot::beforeReplot, this, &TPlotView::BeforeReplot);
    connect(this, &QCustomPlot::afterReplot, this, [this] { DrawnIsCurrent = true; });
    xAxis->setRange(0, 1);
    yAxis->setRange(0, 1);
    Redraw();
}

QString TPlotView::Title() const
{
    return static_cast<const QCPTextElement*>(plotLayout()->element(0, 0))->text();
}

QImage TPlotView::RenderImage(double ratio)
{
    Prepare();
    QImage image(QSize(qRound(width() * ratio), qRound(height() * ratio)), QImage::Format_RGB32);
    // The painter takes the ratio from the image, so hairlines stay one device pixel.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    PaintPicture(painter);
    return image;
}

// QCustomPlot draws an active zoom rectangle into every picture it paints;
// a picture of the chart is the chart without it. (An inactive one draws
// nothing, and stays, so that the vector exports keep their bytes.)
void TPlotView::PaintPicture(QCPPainter& painter)
{
    QCPSelectionRect* const rectangle = selectionRect();
    const bool leftOut = rectangle->isActive() && rectangle->visible();
    if (leftOut) rectangle->setVisible(false);
    toPainter(&painter, width(), height());
    if (leftOut) rectangle->setVisible(true);
}

// The rectangle stays in the buffer of its layer, and so on screen and in
// the copy "Ulož" takes, until the layer is drawn again.
void TPlotView::WipeZoomRectangle() { selectionRect()->layer()->replot(); }

// Copying the drawn buffers instead of drawing again takes most of the time
// out of saving the four bitmaps ("Ulož"; interleaved A/B in the README).
QImage TPlotView::ShownImage()
{
    if (!DrawnIsCurrent || selectionRect()->isActive() || !qFuzzyCompare(bufferDevicePixelRatio(), 1.0) ||
        devicePixelRatioF() != 1)
        return RenderImage();
    Grabbing = true;
    QImage image = grab().toImage().convertToFormat(QImage::Format_RGB32);
    Grabbing = false;
    return image;
}

void TPlotView::Redraw()
{
    DrawnIsCurrent = false;
    replot(rpQueuedReplot);
}

void TPlotView::BeforeReplot()
{
    ++Replots;
    Prepare();
}

// What the picture is drawn from: the latest points and, under automatic
// scaling, the ranges that fit them.
void TPlotView::Prepare()
{
    emit Preparing();
    if (AutoScaled) ApplyAutoScale();
}

void TPlotView::ApplyAutoScale()
{
    QCPRange keys, values;
    if (!DataBounds(*this, keys, values)) {  // no points: 0..1 whatever the plot area
        xAxis->setRange(AxisRange(FitRange(false, 0, 0, 0)));
        yAxis->setRange(AxisRange(FitRange(false, 0, 0, 0)));
        return;
    }
    // New ranges change the tick labels, whose width changes the plot area;
    // repeat until the plot area stays put (two passes as a rule).
    QRect plot;
    for (int pass = 0; pass < 4; ++pass) {
        for (const auto phase : {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins, QCPLayoutElement::upLayout})
            plotLayout()->update(phase);
        const QRect now = axisRect()->rect();
        if (pass > 0 && now == plot) break;
        plot = now;
        xAxis->setRange(AxisRange(FitRange(true, keys.lower, keys.upper, plot.width())));
        yAxis->setRange(AxisRange(FitRange(true, values.lower, values.upper, plot.height())));
    }
}

bool TPlotView::StartsZoom(QPoint pos) const
{
    return ::StartsZoom(PixelBoxOf(axisRect()->rect()), PixelBoxOf(axisRect()->outerRect()), PixelPoint(pos));
}

// QCustomPlot starts its selection rectangle at any press; only a left press
// where a zoom may start gets one, and one gesture at a time.
bool TPlotView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != this || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick))
        return QCustomPlot::eventFilter(watched, event);
    if (Drag != TDrag::None) return true;
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonDblClick) {
        // A quick second press arrives as a double click; it starts a drag all the same.
        QMouseEvent press(QEvent::MouseButtonPress, mouse.position(), mouse.globalPosition(), mouse.button(),
                          mouse.buttons(), mouse.modifiers());
        QCoreApplication::sendEvent(this, &press);
        return true;
    }
    PressAt(mouse);
    return false;
}

void TPlotView::PressAt(const QMouseEvent& event)
{
    const QPoint pos = event.position().toPoint();
    const bool zoom = event.button() == Qt::LeftButton && StartsZoom(pos);
    setSelectionRectMode(zoom ? QCP::srmCustom : QCP::srmNone);
    if (zoom) {
        Drag = TDrag::Zoom;
    } else if (event.button() == Qt::RightButton && PixelBoxOf(axisRect()->rect()).Contains(PixelPoint(pos))) {
        Drag = TDrag::Pan;
        PanStart = pos;
        PanStartX = {xAxis->range().lower, xAxis->range().upper};
        PanStartY = {yAxis->range().lower, yAxis->range().upper};
    }
}

// The view before the first zoom or pan is always the automatic one, so
// remembering it means only switching automatic scaling off, and un-zooming
// switches it back on: the next replot fits the points as they are then.
void TPlotView::UnZoom()
{
    AutoScaled = true;
    Redraw();
}

void TPlotView::FinishZoom(const QRect& dragged, QMouseEvent* event)
{
    Drag = TDrag::None;
    if (!event || event->button() != Qt::LeftButton) return;
    // The rectangle runs from the press (top left) to the release (bottom right).
    const QPoint start = dragged.topLeft(), end = dragged.bottomRight();
    switch (ClassifyZoomDrag(end.x() - start.x(), end.y() - start.y())) {
    case TZoomDrag::Nothing: WipeZoomRectangle(); break;
    case TZoomDrag::UnZoom: UnZoom(); break;
    case TZoomDrag::Zoom:
        AutoScaled = false;
        xAxis->setRange(QCPRange(xAxis->pixelToCoord(start.x()), xAxis->pixelToCoord(end.x())));
        yAxis->setRange(QCPRange(yAxis->pixelToCoord(end.y()), yAxis->pixelToCoord(start.y())));
        Redraw();
        break;
    }
}

void TPlotView::PanTo(QPoint pos)
{
    if (!PixelBoxOf(axisRect()->rect()).Contains(PixelPoint(pos))) {  // leaving the plot area ends the pan
        Drag = TDrag::None;
        return;
    }
    if (pos == PanStart && AutoScaled) return;
    AutoScaled = false;
    // Measured on the plot area as it is now: new tick labels may have moved its edges.
    TAxisScale x = ScaleOf(*xAxis), y = ScaleOf(*yAxis);
    x.Range = PanStartX;
    y.Range = PanStartY;
    xAxis->setRange(AxisRange(PannedRange(x, PanStart.x(), pos.x())));
    yAxis->setRange(AxisRange(PannedRange(y, PanStart.y(), pos.y())));
    Redraw();
}

// QCustomPlot takes the device pixel ratio for its buffers only when it is
// built, before the panel knows its screen; without this the chart would be
// drawn at the wrong resolution and scaled.
void TPlotView::FollowScreenRatio()
{
    const double ratio = devicePixelRatioF();
    if (qFuzzyCompare(bufferDevicePixelRatio(), ratio)) return;
    setBufferDevicePixelRatio(ratio);
    DrawnIsCurrent = false;
    replot(rpQueuedRefresh);  // buffers now, paint with the next update
}

void TPlotView::resizeEvent(QResizeEvent* event)
{
    DrawnIsCurrent = false;  // QCustomPlot replots at the new size later
    QCustomPlot::resizeEvent(event);
}

void TPlotView::showEvent(QShowEvent* event)
{
    QCustomPlot::showEvent(event);
    // The window exists once shown; follow it to other screens from now on.
    QWindow* const handle = window()->windowHandle();
    if (handle && handle != ScreenWindow) {
        disconnect(ScreenChanged);
        ScreenWindow = handle;
        ScreenChanged = connect(handle, &QWindow::screenChanged, this, &TPlotView::FollowScreenRatio);
    }
    FollowScreenRatio();
}

void TPlotView::paintEvent(QPaintEvent* event)
{
    // A ratio can also change without a screen change (a screen's scale setting).
    FollowScreenRatio();
    QCustomPlot::paintEvent(event);
    // A chart is a tab stop: when the keyboard brought the focus here, a thin
    // frame in the highlight colour shows it. Only on screen; the exported
    // pictures never carry it.
    if (!Grabbing && hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}
