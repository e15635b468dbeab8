#pragma once
// What every chart of the program shares: QCustomPlot with a white panel, a
// bold title, black axes framing the plot area, tick labels in the C locale,
// automatic scaling that keeps edge markers whole, left-drag zoom / un-zoom
// (QCustomPlot's selection rectangle), right-drag pan, a focus frame on
// screen only, and drawing at the screen's device pixel ratio. The rules of
// the view (thresholds, automatic range, where a zoom starts, the pan) are
// the core's (model/chart_table.h, model/chart_gestures.h).
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <qcustomplot.h>

#include <functional>

#include "model/chart_pixels.h"

class TPlotView : public QCustomPlot {
    Q_OBJECT
public:
    TPlotView(const QString& title, QWidget* parent = nullptr);

    QString Title() const;

    bool IsAutoScaled() const { return AutoScaled; }
    // Back to the automatic view, as a left drag in any direction but
    // right-down does.
    void UnZoom();

    // The chart drawn as on screen (present zoom state) into a white picture
    // of the widget's size in logical pixels, `ratio` device pixels to one.
    QImage RenderImage(double ratio = 1);
    // The same picture at ratio 1, copied from what the chart last drew when
    // that is up to date, else drawn anew.
    QImage ShownImage();
    // The chart as shown, never a zoom rectangle being dragged, onto
    // `painter` at the widget's size; what every picture and export draws.
    void PaintPicture(QCPPainter& painter);

    // Brings what is to be drawn up to date (Preparing) and, under automatic
    // scaling, fits the ranges to it; every drawing and picture does this first.
    void Prepare();

    // Number of times the chart was drawn so far; lets tests and benchmarks
    // see that a handler's changes cost one drawing.
    int ReplotCount() const { return Replots; }

signals:
    // Right before each replot, and before each picture: what is to be drawn
    // is brought up to date here (points merged, marks placed).
    void Preparing();

protected:
    // Every change of what is drawn goes through here: a replot with the
    // window's next paint, and the last drawing no longer the chart's picture.
    void Redraw();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class TDrag { None, Zoom, Pan };

    void BeforeReplot();
    void ApplyAutoScale();
    bool StartsZoom(QPoint pos) const;
    void PressAt(const QMouseEvent& event);
    void FinishZoom(const QRect& dragged, QMouseEvent* event);
    void PanTo(QPoint pos);
    void WipeZoomRectangle();
    void FollowScreenRatio();

    bool AutoScaled = true;
    TDrag Drag = TDrag::None;
    QPoint PanStart;
    TAxisRange PanStartX, PanStartY;
    int Replots = 0;
    bool DrawnIsCurrent = false;  // QCustomPlot's buffers hold the present picture
    bool Grabbing = false;        // painting for ShownImage: no focus frame

    QPointer<QWindow> ScreenWindow;  // whose screenChanged we follow
    QMetaObject::Connection ScreenChanged;
};

// A rectangle of QCustomPlot's, and one of its axes laid over the plot area,
// in the terms of the chart rules (model/chart_pixels.h).
TPixelBox PixelBoxOf(const QRect& rect);
TAxisScale ScaleOf(const QCPAxis& axis);

// The extremes of the keys and values of every visible graph of `plot` with
// data; false when there is none.
bool DataBounds(const QCustomPlot& plot, QCPRange& keys, QCPRange& values);
