#pragma once
// One chart panel: a QCustomPlot with one scatter series of black 5x5 squares,
// automatic scaling that keeps edge markers whole, left-drag zoom / un-zoom
// (QCustomPlot's selection rectangle), right-drag pan, and a 450x350 bitmap of
// what it shows. What the chart shows and where it stands come from the chart
// table (model/chart_table.h).
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <qcustomplot.h>

#include <string>
#include <vector>

#include "model/chart_table.h"

class TChartPanel : public QCustomPlot {
    Q_OBJECT
public:
    explicit TChartPanel(const TChartSpec& spec, QWidget* parent = nullptr);

    // Slot operations: change the points and queue one replot.
    void ClearPoints();
    void AddPoint(double x, double y);  // kept in ascending x, later equal x after earlier

    QString Title() const;

    int PointCount() const;
    QPointF PointAt(int index) const;   // (x, y) in series order

    bool IsAutoScaled() const;          // false after a zoom or pan, until un-zoom
    // Back to the automatic view, as a left drag in any direction but
    // right-down does.
    void UnZoom();

    // The chart drawn as on screen (present zoom state) into a white 450x350 image.
    QImage RenderImage();
    // Uncompressed Windows BMP file of RenderImage().
    std::string BmpBytes();

    // Number of times the chart was drawn so far; lets tests and benchmarks
    // see that a handler's points cost one drawing.
    int ReplotCount() const { return Replots; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class TDrag { None, Zoom, Pan };

    void BeforeReplot();
    void MergePending() const;
    void ApplyAutoScale();
    bool StartsZoom(QPoint pos) const;
    void PressAt(const QMouseEvent& event);
    void FinishZoom(const QRect& dragged, QMouseEvent* event);
    void PanTo(QPoint pos);
    void FollowScreenRatio();

    QCPGraph* Series = nullptr;
    bool AutoScaled = true;

    // Points added since the series was last read or drawn. A handler adds up
    // to 1000 points to a chart; they go into the series in one stable merge
    // rather than one ordered insertion each.
    mutable std::vector<QCPGraphData> Pending;

    TDrag Drag = TDrag::None;
    QPoint PanStart;
    QCPRange PanStartX, PanStartY;

    int Replots = 0;

    QPointer<QWindow> ScreenWindow;  // whose screenChanged we follow
    QMetaObject::Connection ScreenChanged;
};
