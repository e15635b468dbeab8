#pragma once
// Text drawn as QPainter::drawText(rect, flags, text, &bounds) draws it, from
// a text layout kept per font and text. Shaping a chart label's text costs as
// much as drawing its glyphs, and the same labels ("0", "5", the titles) come
// back drawing after drawing.
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>

class TLaidOutTexts {
public:
    // Draws like painter.drawText(rect, flags, text, bounds), setting
    // *bounds (if given) to what that would. Flags and texts the kept layouts
    // do not cover (mnemonics, tabs, line breaks, right alignment, justified
    // or right-to-left text, decorated fonts) go to drawText itself.
    void Draw(QPainter& painter, const QRect& rect, int flags, const QString& text, QRect* bounds = nullptr);

private:
    struct TKey {
        QFont Font;
        int Dpi;  // the font as resolved for the device; QFont's == leaves it out
        QString Text;
        Qt::LayoutDirection Direction;
        bool WordWrap;
        qreal LineWidth;
        bool operator==(const TKey&) const = default;
        friend size_t qHash(const TKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.Font, key.Dpi, key.Text, key.Direction, key.WordWrap, key.LineWidth);
        }
    };
    struct TLaidOut {
        std::shared_ptr<QTextLayout> Layout;
        qreal Width = 0;
        qreal Height = 0;
    };
    const TLaidOut& LaidOut(const TKey& key);

    QHash<TKey, TLaidOut> Kept;
};
