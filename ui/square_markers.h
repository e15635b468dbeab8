#pragma once
// The charts' point series: QCustomPlot's square scatter markers (size 4, a
// one-pixel outline in the fill colour, no antialiasing) come out as solid
// 5x5 pixel squares. Stroking and filling each marker through the painter is
// most of the cost of drawing a chart of 1000 points; where the painter draws
// unscaled into a 32-bit image, the squares are written into its pixels.
#include <QPainter>
#include <QPointF>
#include <QVector>
#include <qcustomplot.h>

// Whether FillSquareMarkers gives exactly the pixels that `style` would draw
// on `painter`: a style whose outline and fill are one opaque colour, and a
// painter without antialiasing, scaling, opacity or blending that draws into
// a 32-bit QImage, clipped to one rectangle at least 5 px inside it.
bool FillsLikeSquareStyle(const QPainter& painter, const QCPScatterStyle& style);

// The pixels QCustomPlot's square of size 4 covers around (x, y): the
// rasterizer places the outline and the fill from the floor of each coordinate.
QRect SquareMarkerPixels(QPointF center);

// One 5x5 square per centre in `color`, within the painter's clip, written into
// the painter's image. Only where FillsLikeSquareStyle holds.
void FillSquareMarkers(QPainter& painter, const QVector<QPointF>& centers, const QColor& color);

class TSquareMarkerGraph final : public QCPGraph {
public:
    TSquareMarkerGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

    // The markers at `centres` (pixels) as the graph's own drawing draws them,
    // clipped as its layer clips it.
    void DrawMarkers(QCPPainter* painter, const QVector<QPointF>& centres) const
    {
        painter->setClipRect(clipRect().translated(0, -1));
        drawScatterPlot(painter, centres, scatterStyle());
    }

protected:
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                         const QCPScatterStyle& style) const override;
};
