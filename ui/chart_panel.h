#pragma once
// One chart panel: a QCustomPlot with one scatter series of black 5x5 squares,
// automatic scaling that keeps edge markers whole, left-drag zoom / un-zoom,
// right-drag pan, and a 450x350 bitmap of what it shows.
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <qcustomplot.h>

#include "ui/square_markers.h"

#include <optional>
#include <string>
#include <vector>

class TChartPanel : public QCustomPlot {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 450;
    static constexpr int PanelHeight = 350;
    // Pixels between the plot area's edge and the centre of an outermost point
    // under automatic scaling; a marker reaches 2 px from its centre.
    static constexpr int EdgeMargin = 5;
    // A drag must exceed this many pixels on both axes to zoom or un-zoom.
    static constexpr int DragThreshold = 16;

    TChartPanel(const QString& title, QWidget* parent = nullptr);

    // Slot operations: change the points and queue one repaint.
    void ClearPoints();
    void AddPoint(double x, double y);  // kept in ascending x, later equal x after earlier

    // Draws the slot operations' changes now rather than from the event loop.
    void DrawPendingChanges();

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

    // Number of times the chart was drawn so far, in full or by adding new
    // points to its picture; lets tests and benchmarks see that a handler's
    // points cost one drawing.
    int ReplotCount() const { return Replots; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void updateLayout() override;

private:
    enum class TDrag { None, Zoom, Pan };

    // The slot operations' changes are drawn from the event loop, once per
    // handler: new points onto the picture when they change nothing else,
    // else the whole chart.
    void ScheduleDraw();
    void DrawChanges();
    bool CanDrawOnto(const std::vector<QCPGraphData>& added) const;
    void DrawOnto(const std::vector<QCPGraphData>& added);
    void BeforeReplot();
    void AfterReplot();
    void MergePending() const;
    void RenderInto(QImage& image);  // image: 450x350, Format_RGB32
    // The paint buffer's picture when it is what RenderInto would draw.
    const QImage* ShownExportPicture() const;
    void ApplyAutoScale();
    bool StartsZoom(QPoint pos) const;
    void FinishZoom(QPoint end);
    void PanTo(QPoint pos);
    void FixView();
    void FollowScreenRatio();

    TSquareMarkerGraph* Series = nullptr;
    bool AutoScaled = true;

    // Points added since the series was last read or drawn. A handler adds up
    // to 1000 points to a chart; they go into the series in one stable merge
    // rather than one ordered insertion each.
    mutable std::vector<QCPGraphData> Pending;

    // The ranges, viewport and pixel ratio the plot's layout was last
    // computed for: the titles, fonts and margins never change, so while
    // these hold, computing the layout again would give the same.
    struct TLaidOut {
        QCPRange X, Y;
        QRect Viewport;
        double Ratio = 1;
        bool operator==(const TLaidOut&) const = default;
    };
    TLaidOut CurrentLayoutKey() const;
    std::optional<TLaidOut> LaidOut;

    // What the picture in the paint buffer was last drawn from in full; none
    // once the points were cleared. Points added under automatic scaling,
    // which keeps every marker inside the plot area clear of the axes, look
    // the same drawn onto that picture as drawn with all others, as long as
    // the ranges, the viewport and the buffer's pixel ratio are those.
    std::optional<TLaidOut> Picture;
    bool DrawScheduled = false;

    TDrag Drag = TDrag::None;
    QPoint DragStart, DragNow;
    QCPRange PanStartX, PanStartY;

    int Replots = 0;

    QPointer<QWindow> ScreenWindow;  // whose screenChanged we follow
    QMetaObject::Connection ScreenChanged;
};
