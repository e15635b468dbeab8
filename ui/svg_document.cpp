#include "ui/svg_document.h"

#include <QBuffer>
#include <QHash>
#include <QLocale>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <climits>

namespace {

constexpr int Dpi = 96;

QString Number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

QString ColorAttributes(const char* paint, const QColor& color)
{
    QString out = QStringLiteral(" %1=\"%2\"").arg(QLatin1String(paint), color.name(QColor::HexRgb));
    if (color.alpha() != 255) out += QStringLiteral(" %1-opacity=\"%2\"").arg(QLatin1String(paint), Number(color.alphaF()));
    return out;
}

QString PathData(const QPainterPath& path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: d += QLatin1Char('M'); break;
        case QPainterPath::LineToElement: d += QLatin1Char('L'); break;
        case QPainterPath::CurveToElement: d += QLatin1Char('C'); break;
        case QPainterPath::CurveToDataElement: d += QLatin1Char(' '); break;
        }
        d += Number(e.x) + QLatin1Char(' ') + Number(e.y);
    }
    return d;
}

}  // namespace

class TSvgPaintEngine final : public QPaintEngine {
public:
    TSvgPaintEngine(QSize size, const QString& title)
        : QPaintEngine(AllFeatures & ~(PatternBrush | PerspectiveTransform | ConicalGradientFill | PorterDuff)),
          Size(size), Title(title)
    {
    }

    bool begin(QPaintDevice*) override
    {
        Body.clear();
        Defs.clear();
        ClipIds.clear();
        OpenClip.clear();
        return true;
    }

    bool end() override
    {
        EndClip();
        return true;
    }

    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen) Pen = state.pen();
        if (dirty & DirtyBrush) Brush = state.brush();
        if (dirty & DirtyTransform) Transform = state.transform();
        if (dirty & DirtyHints) Crisp = !(state.renderHints() & QPainter::Antialiasing);
        if (dirty & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath)) StartClip();
    }

    void drawPath(const QPainterPath& path) override
    {
        Body += QStringLiteral("<path d=\"%1\"").arg(PathData(path));
        if (path.fillRule() == Qt::OddEvenFill) Body += QStringLiteral(" fill-rule=\"evenodd\"");
        Body += Fill() + Stroke() + Common() + QStringLiteral("/>\n");
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QString list;
        for (int i = 0; i < count; ++i) list += Number(points[i].x()) + QLatin1Char(',') + Number(points[i].y()) + QLatin1Char(' ');
        const bool polyline = mode == PolylineMode;
        Body += QStringLiteral("<%1 points=\"%2\"").arg(polyline ? QStringLiteral("polyline") : QStringLiteral("polygon"), list.trimmed());
        if (mode == OddEvenMode) Body += QStringLiteral(" fill-rule=\"evenodd\"");
        Body += (polyline ? QStringLiteral(" fill=\"none\"") : Fill()) + Stroke() + Common() + QStringLiteral("/>\n");
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF r = rects[i].normalized();
            Body += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                        .arg(Number(r.x()), Number(r.y()), Number(r.width()), Number(r.height()));
            Body += Fill() + Stroke() + Common() + QStringLiteral("/>\n");
        }
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF& l = lines[i];
            Body += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"")
                        .arg(Number(l.x1()), Number(l.y1()), Number(l.x2()), Number(l.y2()));
            Body += Stroke() + Common() + QStringLiteral("/>\n");
        }
    }

    // Text stays text; its laid-out width is kept, so a viewer with other
    // fonts still puts it where it was.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFont font = item.font();
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * Dpi / 72;
        Body += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"'%3', sans-serif\" font-size=\"%4\"")
                    .arg(Number(p.x()), Number(p.y()), Escaped(font.family()), Number(size));
        if (font.bold()) Body += QStringLiteral(" font-weight=\"bold\"");
        if (font.italic()) Body += QStringLiteral(" font-style=\"italic\"");
        if (item.width() > 0)
            Body += QStringLiteral(" textLength=\"%1\" lengthAdjust=\"spacingAndGlyphs\"").arg(Number(item.width()));
        Body += ColorAttributes("fill", Pen.color()) + TransformAttribute();
        Body += QStringLiteral(" xml:space=\"preserve\">%1</text>\n").arg(Escaped(item.text()));
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) override
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pixmap.copy(sr.toAlignedRect()).save(&buffer, "PNG");
        Body += QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" preserveAspectRatio=\"none\"")
                    .arg(Number(r.x()), Number(r.y()), Number(r.width()), Number(r.height()));
        Body += QStringLiteral(" href=\"data:image/png;base64,%1\"").arg(QString::fromLatin1(png.toBase64()));
        Body += Common() + QStringLiteral("/>\n");
    }

    QByteArray Document() const
    {
        QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                                     "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n")
                          .arg(Size.width())
                          .arg(Size.height());
        svg += QStringLiteral("<title>%1</title>\n").arg(Escaped(Title));
        if (!Defs.isEmpty()) svg += QStringLiteral("<defs>\n%1</defs>\n").arg(Defs);
        svg += Body + QStringLiteral("</svg>\n");
        return svg.toUtf8();
    }

private:
    // Everything drawn while a clip is set goes into a group clipped to it,
    // in device coordinates; one clip path serves every group of that shape.
    void StartClip()
    {
        QPainter* const p = painter();
        const QString clip = p && p->hasClipping() ? PathData(p->combinedTransform().map(p->clipPath())) : QString();
        if (clip == OpenClip) return;
        EndClip();
        if (clip.isEmpty()) return;
        QString& id = ClipIds[clip];
        if (id.isEmpty()) {
            id = QStringLiteral("clip%1").arg(ClipIds.size());
            Defs += QStringLiteral("<clipPath id=\"%1\"><path d=\"%2\"/></clipPath>\n").arg(id, clip);
        }
        Body += QStringLiteral("<g clip-path=\"url(#%1)\">\n").arg(id);
        OpenClip = clip;
    }

    void EndClip()
    {
        if (!OpenClip.isEmpty()) Body += QStringLiteral("</g>\n");
        OpenClip.clear();
    }

    QString Fill() const
    {
        if (Brush.style() != Qt::SolidPattern) return QStringLiteral(" fill=\"none\"");
        return ColorAttributes("fill", Brush.color());
    }

    QString Stroke() const
    {
        if (Pen.style() == Qt::NoPen) return QStringLiteral(" stroke=\"none\"");
        QString out = ColorAttributes("stroke", Pen.color());
        const double width = Pen.widthF() > 0 ? Pen.widthF() : 1;
        out += QStringLiteral(" stroke-width=\"%1\"").arg(Number(width));
        if (Pen.isCosmetic()) out += QStringLiteral(" vector-effect=\"non-scaling-stroke\"");
        if (Pen.style() != Qt::SolidLine) {
            QStringList dashes;
            for (const qreal dash : Pen.dashPattern()) dashes << Number(dash * width);
            out += QStringLiteral(" stroke-dasharray=\"%1\"").arg(dashes.join(QLatin1Char(',')));
        }
        switch (Pen.capStyle()) {
        case Qt::SquareCap: out += QStringLiteral(" stroke-linecap=\"square\""); break;
        case Qt::RoundCap: out += QStringLiteral(" stroke-linecap=\"round\""); break;
        default: break;  // butt, SVG's own default
        }
        switch (Pen.joinStyle()) {
        case Qt::BevelJoin: out += QStringLiteral(" stroke-linejoin=\"bevel\""); break;
        case Qt::RoundJoin: out += QStringLiteral(" stroke-linejoin=\"round\""); break;
        default: break;  // miter, SVG's own default
        }
        return out;
    }

    QString TransformAttribute() const
    {
        if (Transform.isIdentity()) return {};
        const QTransform& t = Transform;
        return QStringLiteral(" transform=\"matrix(%1 %2 %3 %4 %5 %6)\"")
            .arg(Number(t.m11()), Number(t.m12()), Number(t.m21()), Number(t.m22()), Number(t.dx()), Number(t.dy()));
    }

    QString Common() const
    {
        return TransformAttribute() + (Crisp ? QStringLiteral(" shape-rendering=\"crispEdges\"") : QString());
    }

    QSize Size;
    QString Title;
    QString Body, Defs;
    QHash<QString, QString> ClipIds;  // path data -> id
    QString OpenClip;                 // path data of the open group's clip

    QPen Pen;
    QBrush Brush;
    QTransform Transform;
    bool Crisp = true;
};

TSvgDocument::TSvgDocument(QSize size, const QString& title)
    : Size(size), Engine(std::make_unique<TSvgPaintEngine>(size, title))
{
}

TSvgDocument::~TSvgDocument() = default;

QPaintEngine* TSvgDocument::paintEngine() const { return Engine.get(); }

QByteArray TSvgDocument::Bytes() const { return Engine->Document(); }

int TSvgDocument::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return Size.width();
    case PdmHeight: return Size.height();
    case PdmWidthMM: return qRound(Size.width() * 25.4 / Dpi);
    case PdmHeightMM: return qRound(Size.height() * 25.4 / Dpi);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return Dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}
