/*
 * Paints a scene's shapes with QPainter in the picture's own coordinates. PaintScene fills the
 * background, then draws lines, polylines, rectangles, arrows and text in the scene's order. It
 * saves and restores the painter, so the caller's state is unchanged. SceneImage gives it an image
 * sized by a device pixel ratio.
 */
#include "ui/scene_painter.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

#include "scene/scene_table.h"
#include "ui/fonts.h"
#include "ui/qt_text.h"

namespace {

QColor ColourOf(std::uint32_t rgb) { return QColor::fromRgb(QRgb(0xff000000u | rgb)); }

QPointF PointOf(const TScenePoint& point) { return {point.X, point.Y}; }

void PaintArrow(QPainter& painter, const TShape& shape)
{
    const QPointF tail = PointOf(shape.Points[0]);
    const QPointF head = PointOf(shape.Points[1]);
    const QLineF line(tail, head);
    if (line.length() < 1) return;  // no force to speak of: nothing to point with
    const QColor colour = ColourOf(shape.Stroke);
    // The head is never longer than the whole arrow.
    const double headLength = std::min(ArrowHeadLength, line.length());
    const QPointF along = (head - tail) / line.length();
    // A unit vector along the arrow and one across it. For a tail at (0,0) and a head at (10,0),
    // these are (1,0) and (0,1), and the base is at (10 − headLength, 0).
    const QPointF across(-along.y(), along.x());
    const QPointF base = head - along * headLength;
    // Flat caps end the shaft at the base instead of poking into the head.
    painter.setPen(QPen(colour, shape.Width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(tail, base);
    // The head is filled without an outline, so the pen width does not enlarge it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{head, base + across * ArrowHeadHalfWidth, base - across * ArrowHeadHalfWidth});
}

void PaintText(QPainter& painter, const TShape& shape, bool smooth)
{
    QFont font = PixelFont(QStringLiteral("Arial"), shape.FontPixels);
    font.setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(ColourOf(shape.Stroke));
    const QString text = QtText(shape.Text);
    const double width = painter.fontMetrics().horizontalAdvance(text);
    QPointF at = PointOf(shape.Points[0]);
    // The point is the left end of the baseline. Centred text moves left by half its advance,
    // right-aligned text by all of it.
    if (shape.Align == TTextAlign::Centre) at.rx() -= width / 2;
    if (shape.Align == TTextAlign::Right) at.rx() -= width;
    painter.drawText(at, text);
}

}  // namespace

void PaintScene(QPainter& painter, const TScene& scene, bool smooth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    // The whole picture is filled first, so nothing earlier on the device shows through.
    painter.fillRect(QRectF(0, 0, SceneWidth, SceneHeight), ColourOf(SceneBackground));
    for (const TShape& shape : scene) {
        // The brush is reset for each shape, since rectangles and arrows leave one set.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ColourOf(shape.Stroke), shape.Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        switch (shape.Kind) {
        case TShapeKind::Line: painter.drawLine(PointOf(shape.Points[0]), PointOf(shape.Points[1])); break;
        case TShapeKind::Polyline: {
            QPolygonF line;
            for (const TScenePoint& point : shape.Points) line << PointOf(point);
            painter.drawPolyline(line);
            break;
        }
        case TShapeKind::Rectangle:
            if (shape.Fill) painter.setBrush(ColourOf(*shape.Fill));
            painter.drawRect(QRectF(PointOf(shape.Points[0]), PointOf(shape.Points[1])));
            break;
        case TShapeKind::Arrow: PaintArrow(painter, shape); break;
        case TShapeKind::Text: PaintText(painter, shape, smooth); break;
        }
    }
    painter.restore();
}

QImage SceneImage(const TScene& scene, bool smooth, double ratio)
{
    // The image has the scene's size times the ratio, and the device pixel ratio lets painting
    // keep to scene coordinates. At ratio 2, a 100 × 50 scene fills 200 × 100 pixels.
    QImage image(QSize(qRound(SceneWidth * ratio), qRound(SceneHeight * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    PaintScene(painter, scene, smooth);
    return image;
}
