#include "ui/laid_out_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLine>
#include <QTextOption>
#include <QtMath>

#include <algorithm>

namespace {

// A chart shows a few dozen labels at a time, and zooms and steps bring new
// ones without end; past this many the kept ones go (each layout holds its
// glyphs, and keeping hundreds grew the program by megabytes).
constexpr qsizetype MaxKeptTexts = 64;

constexpr int CoveredFlags = Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignAbsolute | Qt::AlignTop | Qt::AlignBottom |
                             Qt::AlignVCenter | Qt::TextDontClip | Qt::TextWordWrap;

// Characters drawText turns into others (or into underlines) before laying
// the text out.
bool IsRewrittenByDrawText(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::LineSeparator || c == QChar(0x9c);
}

bool IsCovered(const QPainter& painter, int flags, const QString& text, bool wantsBounds)
{
    if (!painter.isActive() || !painter.device() || text.isEmpty() || painter.pen().style() == Qt::NoPen) return false;
    if ((flags & ~CoveredFlags) != 0) return false;
    // Without the bounds asked for, drawText stops laying out lines at the
    // bottom of a clipping rectangle.
    if (!(flags & Qt::TextDontClip) && !wantsBounds) return false;
    if (painter.layoutDirection() == Qt::RightToLeft) return false;  // alignments mirrored
    const QFont& font = painter.font();
    if (font.underline() || font.overline() || font.strikeOut()) return false;
    return std::none_of(text.cbegin(), text.cend(), IsRewrittenByDrawText);
}

}  // namespace

const TLaidOutTexts::TLaidOut& TLaidOutTexts::LaidOut(const TKey& key)
{
    if (const auto kept = Kept.constFind(key); kept != Kept.constEnd()) return *kept;
    if (Kept.size() >= MaxKeptTexts) Kept.clear();

    // As drawText lays it out: left-aligned lines (it aligns them itself),
    // as wide as the rectangle when wrapping and unbounded otherwise, one
    // leading apart and each on a whole pixel.
    TLaidOut laidOut;
    laidOut.Layout = std::make_shared<QTextLayout>(key.Text, key.Font);
    QTextLayout& layout = *laidOut.Layout;
    QTextOption option;
    option.setTextDirection(key.Direction);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal leading = QFontMetricsF(key.Font).leading();
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(key.LineWidth);
        height += leading;
        height = qCeil(height);
        line.setPosition(QPointF(0., height));
        // The line's height unrounded, which QTextLine::height() is not.
        height += line.ascent() + line.descent() + (line.leadingIncluded() ? qMax<qreal>(0, line.leading()) : 0);
        width = qMax(width, line.naturalTextWidth());
    }
    layout.endLayout();
    laidOut.Width = width;
    laidOut.Height = height;
    return *Kept.insert(key, std::move(laidOut));
}

void TLaidOutTexts::Draw(QPainter& painter, const QRect& rect, int flags, const QString& text, QRect* bounds)
{
    if (!IsCovered(painter, flags, text, bounds != nullptr)) {
        painter.drawText(rect, flags, text, bounds);
        return;
    }
    const QRectF r(rect);
    const bool wordWrap = flags & Qt::TextWordWrap;
    const TKey key{painter.font(), painter.device()->logicalDpiY(), text, painter.layoutDirection(), wordWrap,
                   wordWrap ? qMax<qreal>(0, r.width()) : qreal(0x01000000)};
    const TLaidOut& laidOut = LaidOut(key);

    qreal yoff = 0;
    qreal xoff = 0;
    if (flags & Qt::AlignBottom) yoff = r.height() - laidOut.Height;
    else if (flags & Qt::AlignVCenter) yoff = (r.height() - laidOut.Height) / 2;
    if (flags & Qt::AlignHCenter) xoff = (r.width() - laidOut.Width) / 2;
    const QRectF drawn(r.x() + xoff, r.y() + yoff, laidOut.Width, laidOut.Height);
    if (bounds) *bounds = drawn.toAlignedRect();

    const bool clip = !(flags & Qt::TextDontClip) && !r.contains(drawn);
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    const QTextLayout& layout = *laidOut.Layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal lineX = (flags & Qt::AlignHCenter) ? (r.width() - line.horizontalAdvance()) / 2 : 0;
        line.draw(&painter, QPointF(r.x() + lineX, r.y() + yoff));
    }
    if (clip) painter.restore();
}
