#include "ui/square_markers.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <cmath>

namespace {

constexpr double MarkerSize = 4;  // the style's size: outline corners 2 px from the centre
constexpr int MarkerPixels = 5;   // outline included

bool SolidColour(const QBrush& brush) { return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255; }

}  // namespace

bool FillsLikeSquareStyle(const QPainter& painter, const QCPScatterStyle& style)
{
    const QPen& pen = style.pen();
    const bool squareStyle = style.shape() == QCPScatterStyle::ssSquare && style.size() == MarkerSize &&
                             style.isPenDefined() && pen.style() == Qt::SolidLine && pen.widthF() == 1 &&
                             pen.capStyle() == Qt::SquareCap && pen.joinStyle() == Qt::MiterJoin &&
                             SolidColour(pen.brush()) && SolidColour(style.brush()) &&
                             pen.color() == style.brush().color();
    const QPaintEngine* engine = painter.paintEngine();
    const bool plainRaster = engine && engine->type() == QPaintEngine::Raster &&
                             painter.device()->devicePixelRatio() == 1 &&
                             painter.deviceTransform().type() == QTransform::TxNone &&
                             !painter.testRenderHint(QPainter::Antialiasing) && painter.opacity() == 1 &&
                             painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    return squareStyle && plainRaster;
}

QRect SquareMarkerPixels(QPointF center)
{
    const int half = MarkerPixels / 2;
    return QRect(int(std::floor(center.x())) - half, int(std::floor(center.y())) - half, MarkerPixels,
                 MarkerPixels);
}

void FillSquareMarkers(QPainter& painter, const QVector<QPointF>& centers, const QColor& color)
{
    // Markers wholly off the device are skipped before their coordinates are
    // turned into integers (a zoomed view can put points far outside).
    const QRectF onDevice = QRectF(0, 0, painter.device()->width(), painter.device()->height())
                                .adjusted(-MarkerPixels, -MarkerPixels, MarkerPixels, MarkerPixels);
    QVector<QRect> squares;
    squares.reserve(centers.size());
    for (const QPointF& center : centers)
        if (onDevice.contains(center)) squares.append(SquareMarkerPixels(center));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRects(squares.constData(), int(squares.size()));
    painter.restore();
}

void TSquareMarkerGraph::drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                                         const QCPScatterStyle& style) const
{
    applyScattersAntialiasingHint(painter);
    if (!FillsLikeSquareStyle(*painter, style)) {
        QCPGraph::drawScatterPlot(painter, scatters, style);
        return;
    }
    FillSquareMarkers(*painter, scatters, style.brush().color());
}
