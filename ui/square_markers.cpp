#include "ui/square_markers.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MarkerSize = 4;  // the style's size: outline corners 2 px from the centre
constexpr int MarkerPixels = 5;   // outline included

bool SolidColour(const QBrush& brush) { return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255; }

// Formats whose pixel for an opaque colour is its 0xffRRGGBB value.
bool OpaqueArgbImage(const QPaintDevice* device)
{
    if (!device || device->devType() != QInternal::Image) return false;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// At the device's own edges the rasterizer clips a marker's outline its own
// way; a clip rectangle that keeps markers clear of them leaves only clipping
// to that rectangle, which is exact for both. (The charts clip to the plot area.)
bool ClippedWellInside(const QPainter& painter)
{
    if (!painter.hasClipping() || painter.clipRegion().rectCount() != 1) return false;
    const QRect device(0, 0, painter.device()->width(), painter.device()->height());
    return device.adjusted(MarkerPixels, MarkerPixels, -MarkerPixels, -MarkerPixels)
        .contains(painter.clipBoundingRect().toAlignedRect());
}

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
    const bool plainRaster = engine && engine->type() == QPaintEngine::Raster && OpaqueArgbImage(painter.device()) &&
                             painter.device()->devicePixelRatio() == 1 &&
                             painter.deviceTransform().type() == QTransform::TxNone &&
                             !painter.testRenderHint(QPainter::Antialiasing) && painter.opacity() == 1 &&
                             painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    return squareStyle && plainRaster && ClippedWellInside(painter);
}

QRect SquareMarkerPixels(QPointF center)
{
    const int half = MarkerPixels / 2;
    return QRect(int(std::floor(center.x())) - half, int(std::floor(center.y())) - half, MarkerPixels,
                 MarkerPixels);
}

void FillSquareMarkers(QPainter& painter, const QVector<QPointF>& centers, const QColor& color)
{
    QImage& image = *static_cast<QImage*>(painter.device());
    const QRect area = painter.clipBoundingRect().toAlignedRect();
    if (area.isEmpty()) return;
    // Markers wholly outside are skipped before their coordinates are turned
    // into integers (a zoomed view can put points far off).
    const QRectF reach = QRectF(area).adjusted(-MarkerPixels, -MarkerPixels, MarkerPixels, MarkerPixels);
    const int areaLeft = area.left(), areaTop = area.top();
    const int areaEnd = area.right() + 1, areaBottom = area.bottom() + 1;
    const QRgb pixel = color.rgba();
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const QPointF& center : centers) {
        if (!reach.contains(center)) continue;
        const QRect square = SquareMarkerPixels(center);
        const int left = std::max(square.left(), areaLeft), end = std::min(square.right() + 1, areaEnd);
        const int top = std::max(square.top(), areaTop), bottom = std::min(square.bottom() + 1, areaBottom);
        for (int y = top; y < bottom; ++y) {
            QRgb* const row = reinterpret_cast<QRgb*>(bits + y * stride);
            for (int x = left; x < end; ++x) row[x] = pixel;
        }
    }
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
