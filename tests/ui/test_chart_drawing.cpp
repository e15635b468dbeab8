// The charts' drawing shortcuts against what they replace, pixel for pixel and
// byte for byte: square markers written into the image, the image paint
// buffer, and the BMP writer.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "ui/bmp_file.h"
#include "ui/chart_panel.h"
#include "ui/image_paint_buffer.h"
#include "ui/square_markers.h"

namespace {

// The charts' marker style.
QCPScatterStyle ChartMarkers(const QColor& color = Qt::black, double penWidth = 1)
{
    return QCPScatterStyle(QCPScatterStyle::ssSquare,
                           QPen(QBrush(color), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin), QBrush(color),
                           4);
}

// Centres anywhere on and around a 450x350 picture, a quarter of them within a
// millionth of a pixel boundary, and a few far off.
std::vector<QPointF> MarkerCentres()
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> x(-20, 470), y(-20, 370), nudge(-1e-6, 1e-6);
    std::vector<QPointF> centres;
    for (int i = 0; i < 3000; ++i) {
        QPointF c(x(random), y(random));
        if (i % 4 == 0) c = QPointF(std::round(c.x()) + nudge(random), std::round(c.y()) + nudge(random));
        centres.push_back(c);
    }
    for (const QPointF far : {QPointF(1e9, 100), QPointF(100, -1e12), QPointF(-1e300, 1e300)}) centres.push_back(far);
    return centres;
}

QImage Blank(QImage::Format format)
{
    QImage image(450, 350, format);
    image.fill(format == QImage::Format_RGB32 ? Qt::white : Qt::transparent);
    return image;
}

TEST(SquareMarkers, FilledSquaresAreThePixelsTheScatterStyleDraws)
{
    const std::vector<QPointF> all = MarkerCentres();
    const QVector<QPointF> centres(all.begin(), all.end());
    const QCPScatterStyle style = ChartMarkers();
    const struct {
        QImage::Format Format;  // the export's and the screen buffer's
        QRect Clip;             // the plot area as QCustomPlot clips it, or as near the edges as allowed
    } cases[] = {
        {QImage::Format_RGB32, QRect(41, 27, 393, 288)},
        {QImage::Format_RGB32, QRect(5, 5, 440, 340)},
        {QImage::Format_ARGB32_Premultiplied, QRect(56, 30, 380, 290)},
        {QImage::Format_ARGB32_Premultiplied, QRect(5, 5, 440, 340)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.Format << ", clip left " << c.Clip.left());
        QImage drawn = Blank(c.Format), filled = Blank(c.Format);
        {
            QCPPainter painter(&drawn);
            painter.setClipRect(c.Clip);
            style.applyTo(&painter, QPen(Qt::red));
            for (const QPointF& p : centres) style.drawShape(&painter, p);
        }
        {
            QCPPainter painter(&filled);
            painter.setClipRect(c.Clip);
            ASSERT_TRUE(FillsLikeSquareStyle(painter, style));
            FillSquareMarkers(painter, centres, style.brush().color());
        }
        EXPECT_TRUE(drawn == filled);
    }
}

TEST(SquareMarkers, NotFilledWhereTheStyleWouldDrawOtherPixels)
{
    QImage image = Blank(QImage::Format_ARGB32_Premultiplied);
    QImage scaled = Blank(QImage::Format_ARGB32_Premultiplied);
    scaled.setDevicePixelRatio(2);
    QImage rgb888(450, 350, QImage::Format_RGB888);
    QPixmap pixmap(450, 350);
    const QRect plotArea(41, 27, 393, 288);
    const struct {
        const char* Name;
        QPaintDevice* Device;
        QCPScatterStyle Style;
        std::function<void(QPainter&)> Setup;
    } cases[] = {
        {"the charts' style, clipped to the plot area", &image, ChartMarkers(), [](QPainter&) {}},
        {"not clipped", &image, ChartMarkers(), [](QPainter& p) { p.setClipping(false); }},
        {"clipped at the edges", &image, ChartMarkers(), [](QPainter& p) { p.setClipRect(0, 0, 450, 350); }},
        {"antialiased", &image, ChartMarkers(), [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
        {"scaled", &image, ChartMarkers(), [](QPainter& p) { p.scale(2, 2); }},
        {"translated", &image, ChartMarkers(), [](QPainter& p) { p.translate(0.5, 0); }},
        {"half transparent", &image, ChartMarkers(), [](QPainter& p) { p.setOpacity(0.5); }},
        {"two clip rectangles", &image, ChartMarkers(),
         [](QPainter& p) { p.setClipRegion(QRegion(50, 50, 10, 10) + QRegion(70, 70, 10, 10)); }},
        {"device pixel ratio 2", &scaled, ChartMarkers(), [](QPainter&) {}},
        {"24-bit image", &rgb888, ChartMarkers(), [](QPainter&) {}},
        {"pixmap", &pixmap, ChartMarkers(), [](QPainter&) {}},
        {"wider outline", &image, ChartMarkers(Qt::black, 2), [](QPainter&) {}},
        {"translucent colour", &image, ChartMarkers(QColor(0, 0, 0, 128)), [](QPainter&) {}},
        {"circles", &image, QCPScatterStyle(QCPScatterStyle::ssCircle, Qt::black, Qt::black, 4), [](QPainter&) {}},
    };
    for (const auto& c : cases) {
        QPainter painter(c.Device);
        painter.setClipRect(plotArea);
        c.Setup(painter);
        EXPECT_EQ(FillsLikeSquareStyle(painter, c.Style), &c == &cases[0]) << c.Name;
    }
}

// Markers, lines and antialiased text, as a chart draws them.
void DrawSample(QCPPainter& painter)
{
    painter.setPen(QPen(Qt::gray, 0, Qt::DotLine));
    painter.drawLine(QLineF(10, 20.5, 400, 20.5));
    painter.setPen(Qt::black);
    painter.setFont(QFont(QStringLiteral("Sans Serif"), 11));
    painter.drawText(QPointF(30.3, 60.7), QStringLiteral("-3.9875 rýchlosť"));
    ChartMarkers().applyTo(&painter, QPen(Qt::red));
    for (int i = 0; i < 50; ++i) ChartMarkers().drawShape(&painter, 40 + i * 7.3, 100 + i * 3.1);
}

// The buffer holds what the same drawing onto a white picture (as the export
// draws) gives, and shows just that on screen, at every ratio.
TEST(ImagePaintBuffer, HoldsAndShowsWhatDrawingOntoAWhitePictureGives)
{
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        TImagePaintBuffer buffer(QSize(450, 350), ratio, Qt::white);
        buffer.clear(Qt::transparent);  // as QCustomPlot clears before a replot
        {
            QCPPainter* painter = buffer.startPainting();
            DrawSample(*painter);
            buffer.donePainting();
            delete painter;
        }
        QImage white(qRound(450 * ratio), qRound(350 * ratio), QImage::Format_RGB32);
        white.setDevicePixelRatio(ratio);
        white.fill(Qt::white);
        {
            QCPPainter painter(&white);
            DrawSample(painter);
        }
        EXPECT_TRUE(buffer.Image() == white);

        QImage screen(white.size(), QImage::Format_RGB32);
        screen.setDevicePixelRatio(ratio);
        screen.fill(Qt::black);  // whatever was there
        QCPPainter painter(&screen);
        buffer.draw(&painter);
        painter.end();
        EXPECT_TRUE(screen == white);
    }
}

void Settle()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

QImage Rgb32(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_RGB32); }

// Points that leave the ranges as they are are drawn onto the chart's
// picture and repainted where they are: the picture and the screen must then
// be what drawing the whole chart anew gives.
TEST(ChartDrawing, PointsWithinTheRangesLookAsIfTheChartWereDrawnAnew)
{
    TChartPanel panel(QString::fromUtf8("rýchlosť vs. súradnica"));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.AddPoint(-2, -0.004);  // corners that fix the ranges
    panel.AddPoint(8, 0.004);
    Settle();
    const QCPRange x = panel.xAxis->range(), y = panel.yAxis->range();
    std::mt19937 random(5);
    std::uniform_real_distribution<double> inX(-2, 8), inY(-0.004, 0.004);
    for (int i = 0; i < 40; ++i) {
        const int before = panel.ReplotCount();
        panel.AddPoint(i % 5 == 0 ? 3.0 : inX(random), inY(random));  // some at one x
        Settle();
        ASSERT_EQ(panel.ReplotCount(), before + 1);
        ASSERT_EQ(panel.xAxis->range(), x);
        ASSERT_EQ(panel.yAxis->range(), y);
    }
    const auto screen = [&] { return Rgb32(panel.screen()->grabWindow(panel.winId())); };
    const QImage drawnOnto = Rgb32(panel.grab()), shownAfterAdding = screen();
    panel.replot();
    Settle();
    EXPECT_TRUE(Rgb32(panel.grab()) == drawnOnto);
    EXPECT_TRUE(screen() == shownAfterAdding);
}

TEST(BmpFile, BytesAreThoseOfQtsBmpWriter)
{
    std::mt19937 random(3);
    const auto noise = [&](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(random() % 256, random() % 256, random() % 256));
        return image;
    };
    QImage otherResolution = noise(5, 4);
    otherResolution.setDotsPerMeterX(1000);
    otherResolution.setDotsPerMeterY(2000);
    for (const QImage& image : {noise(450, 350), noise(1, 1), noise(2, 3), noise(3, 2), noise(7, 5), otherResolution}) {
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "BMP"));
        EXPECT_TRUE(BmpFileBytes(image) == expected.toStdString()) << image.width() << "x" << image.height();
    }
}

}  // namespace
