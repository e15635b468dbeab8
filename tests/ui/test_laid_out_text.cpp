// Texts drawn from kept layouts: what QPainter::drawText draws, pixel for
// pixel and with the same bounds, the first time and from the kept layout;
// and a chart title so drawn and measured against QCustomPlot's own.
#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/chart_title.h"
#include "ui/fonts.h"
#include "ui/laid_out_text.h"

namespace {

// The charts' fonts: sized in pixels, hinted vertically only.
QFont ChartFont(const QString& family, int pixelSize, bool bold)
{
    QFont font = PixelFont(family, pixelSize, bold);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

struct TDrawn {
    QImage Picture;
    QRect Bounds;
};

// Draws `text` twice on a fresh picture (at `ratio` device pixels per pixel),
// moved and turned by `place`, the second time elsewhere, with drawText or
// with `texts`.
TDrawn DrawTwice(TLaidOutTexts* texts, qreal ratio, const QFont& font, const QRect& rect, int flags,
                 const QString& text, const std::function<void(QPainter&)>& place)
{
    TDrawn drawn;
    drawn.Picture = QImage(QSize(240, 160) * ratio, QImage::Format_RGB32);
    drawn.Picture.setDevicePixelRatio(ratio);
    drawn.Picture.fill(Qt::white);
    QPainter painter(&drawn.Picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int round = 0; round < 2; ++round) {
        painter.save();
        painter.translate(round * 3.25, round * 70.5);
        place(painter);
        QRect bounds;
        if (texts) texts->Draw(painter, rect, flags, text, &bounds);
        else painter.drawText(rect, flags, text, &bounds);
        if (round == 0) drawn.Bounds = bounds;
        painter.restore();
    }
    return drawn;
}

TEST(LaidOutTexts, DrawWhatDrawTextDraws)
{
    const QFont tick = ChartFont(QStringLiteral("Sans Serif"), 11, false);
    const QFont title = ChartFont(QStringLiteral("Arial"), 16, true);
    const QFont pointSized(QStringLiteral("Sans Serif"), 10);
    QFont underlined = tick;
    underlined.setUnderline(true);
    const int centred = Qt::TextDontClip | Qt::AlignHCenter;
    const int wrapped = Qt::AlignCenter | Qt::TextWordWrap;
    const struct {
        const char* Name;
        QFont Font;
        QRect Rect;
        int Flags;
        QString Text;
    } cases[] = {
        {"tick label", tick, QRect(0, 0, 21, 17), centred, QStringLiteral("-2.5")},
        {"label in points", pointSized, QRect(0, 0, 21, 17), centred, QStringLiteral("0.25")},
        {"wide tick label", tick, QRect(0, 0, 44, 17), centred, QStringLiteral("1e-05")},
        {"label wider than its box", tick, QRect(0, 0, 5, 5), centred, QStringLiteral("123456")},
        {"title", title, QRect(10, 5, 220, 30), wrapped, QString::fromUtf8("rýchlosť vs. súradnica")},
        {"title wrapped", title, QRect(10, 5, 90, 60), wrapped, QString::fromUtf8("rýchlosť vs. súradnica")},
        {"title clipped", title, QRect(10, 5, 60, 12), wrapped, QString::fromUtf8("sila trenia vs. čas")},
        {"left and bottom", tick, QRect(4, 4, 100, 40), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("x = 3")},
        {"right-aligned, drawn by drawText", tick, QRect(4, 4, 100, 40), Qt::AlignRight, QStringLiteral("x = 3")},
        {"line break, drawn by drawText", tick, QRect(4, 4, 100, 40), centred, QStringLiteral("a\nb")},
        {"underlined, drawn by drawText", underlined, QRect(4, 4, 100, 40), centred, QStringLiteral("0.5")},
        {"empty", tick, QRect(4, 4, 100, 40), centred, QString()},
    };
    const struct {
        const char* Name;
        std::function<void(QPainter&)> Place;
    } places[] = {
        {"at whole pixels", [](QPainter& p) { p.translate(30, 20); }},
        {"between pixels", [](QPainter& p) { p.translate(30.4, 20.7); }},
        {"rotated", [](QPainter& p) {
             p.translate(60.5, 40);
             p.rotate(-90);
         }},
        {"scaled", [](QPainter& p) {
             p.translate(3, 2);
             p.scale(1.5, 1.5);
         }},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const auto& c : cases) {
            for (const auto& place : places) {
                SCOPED_TRACE(std::string(c.Name) + ", " + place.Name + ", ratio " + std::to_string(ratio));
                TLaidOutTexts texts;
                const TDrawn expected = DrawTwice(nullptr, ratio, c.Font, c.Rect, c.Flags, c.Text, place.Place);
                const TDrawn kept = DrawTwice(&texts, ratio, c.Font, c.Rect, c.Flags, c.Text, place.Place);
                EXPECT_TRUE(kept.Picture == expected.Picture);
                EXPECT_EQ(kept.Bounds, expected.Bounds);
            }
        }
    }
}

// The same text in another font or on a device of another resolution is
// laid out anew, not drawn from the layout kept for the first.
TEST(LaidOutTexts, KeepALayoutPerFontAndResolution)
{
    TLaidOutTexts texts;
    const QRect rect(0, 0, 40, 20);
    const int flags = Qt::TextDontClip | Qt::AlignHCenter;
    const auto at = [](QPainter& p) { p.translate(20, 20); };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const int size : {10, 15}) {
            const QFont font(QStringLiteral("Sans Serif"), size);
            SCOPED_TRACE(std::to_string(size) + " pt, ratio " + std::to_string(ratio));
            const QString text = QStringLiteral("7.5");
            EXPECT_TRUE(DrawTwice(&texts, ratio, font, rect, flags, text, at).Picture ==
                        DrawTwice(nullptr, ratio, font, rect, flags, text, at).Picture);
        }
    }
    // A printer-like resolution: the picture holds 300 dots per inch, and the
    // font of 10 points drawn above is larger on it in pixels.
    QImage fine(400, 200, QImage::Format_RGB32);
    fine.setDotsPerMeterX(11811);
    fine.setDotsPerMeterY(11811);
    QImage expected = fine;
    for (QImage* picture : {&fine, &expected}) {
        picture->fill(Qt::white);
        QPainter painter(picture);
        painter.setFont(QFont(QStringLiteral("Sans Serif"), 10));
        if (picture == &fine) texts.Draw(painter, QRect(10, 10, 300, 100), Qt::TextDontClip, QStringLiteral("7.5"));
        else painter.drawText(QRect(10, 10, 300, 100), Qt::TextDontClip, QStringLiteral("7.5"));
    }
    EXPECT_TRUE(fine == expected);
}

// A plot with one title row above its axis rectangle.
struct TTitledPlot {
    QCustomPlot Plot;
    QCPTextElement* Title;
    explicit TTitledPlot(bool kept)
    {
        Plot.resize(450, 350);
        Plot.plotLayout()->insertRow(0);
        const QFont font = ChartFont(QStringLiteral("Arial"), 16, true);
        const QString text = QString::fromUtf8("súradnica vs. čas");
        Title = kept ? new TChartTitle(&Plot, text, font) : new QCPTextElement(&Plot, text, font);
        Title->setTextColor(Qt::black);
        Plot.plotLayout()->addElement(0, 0, Title);
    }
    QImage Picture() { return Plot.toPixmap(450, 350).toImage(); }
};

TEST(ChartTitle, IsDrawnAndSizedAsQCustomPlotsOwn)
{
    TTitledPlot plain(false), kept(true);
    const struct {
        const char* Name;
        std::function<void(QCPTextElement&)> Change;
    } steps[] = {
        {"start", [](QCPTextElement&) {}},
        {"other text", [](QCPTextElement& t) { t.setText(QString::fromUtf8("rýchlosť vs. súradnica")); }},
        {"bigger font", [](QCPTextElement& t) { t.setFont(ChartFont(QStringLiteral("Arial"), 24, true)); }},
        {"margins", [](QCPTextElement& t) { t.setMargins(QMargins(20, 12, 20, 9)); }},
        {"text too wide to fit", [](QCPTextElement& t) { t.setText(QString(60, u'm')); }},
        {"colour", [](QCPTextElement& t) { t.setTextColor(Qt::darkRed); }},
    };
    for (const auto& step : steps) {
        step.Change(*plain.Title);
        step.Change(*kept.Title);
        EXPECT_TRUE(kept.Picture() == plain.Picture()) << step.Name;
        EXPECT_EQ(kept.Title->outerRect(), plain.Title->outerRect()) << step.Name;
    }
}

}  // namespace
