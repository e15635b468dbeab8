#pragma once
// The charts' point series: QCustomPlot's square scatter markers (size 4, a
// one-pixel outline in the fill colour, no antialiasing), drawn as filled 5x5
// pixel squares where that gives the same pixels. Stroking and filling each
// marker separately is most of the cost of drawing a chart with 1000 points.
#include <QPainter>
#include <QPointF>
#include <QVector>
#include <qcustomplot.h>

// Whether the square markers of `style` come out on `painter` exactly as the
// 5x5 squares of FillSquareMarkers: unscaled raster drawing without
// antialiasing, and a style whose outline and fill are one solid colour.
bool FillsLikeSquareStyle(const QPainter& painter, const QCPScatterStyle& style);

// The pixels QCustomPlot's square of size 4 covers around (x, y): the
// rasterizer places the square's outline and fill from the floor of each
// coordinate.
QRect SquareMarkerPixels(QPointF center);

// One 5x5 square per centre, in `color`, within the painter's clip.
void FillSquareMarkers(QPainter& painter, const QVector<QPointF>& centers, const QColor& color);

class TSquareMarkerGraph final : public QCPGraph {
public:
    TSquareMarkerGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

protected:
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                         const QCPScatterStyle& style) const override;
};
