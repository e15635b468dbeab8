#include "ui/chart_export.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "ui/chart_panel.h"
#include "ui/svg_document.h"

namespace {

constexpr int ScreenDpi = 96;  // chart pixels are logical pixels of this density

QSize ChartSize() { return {ChartWidth, ChartHeight}; }

// Vector output draws every line and label itself, at exact coordinates.
void DrawVectors(TChartPanel& chart, QPaintDevice& device)
{
    QCPPainter painter(&device);
    painter.setMode(QCPPainter::pmVectorized);
    chart.toPainter(&painter, ChartSize().width(), ChartSize().height());
}

}  // namespace

// Drawn the way the chart draws itself on a screen of that ratio: the
// painter takes the ratio from the image, so hairlines stay one device pixel.
QImage ChartPicture(TChartPanel& chart, double ratio)
{
    QImage picture(QSize(qRound(ChartSize().width() * ratio), qRound(ChartSize().height() * ratio)),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QCPPainter painter(&picture);
    chart.toPainter(&painter, ChartSize().width(), ChartSize().height());
    return picture;
}

QByteArray ChartPng(TChartPanel& chart, double ratio)
{
    QImage picture = ChartPicture(chart, ratio);
    const int dotsPerMeter = qRound(ScreenDpi * ratio / 0.0254);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

QByteArray ChartSvg(TChartPanel& chart)
{
    TSvgDocument svg(ChartSize(), chart.Title());
    DrawVectors(chart, svg);
    return svg.Bytes();
}

QByteArray ChartPdf(TChartPanel& chart)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(ScreenDpi);
        writer.setTitle(chart.Title());
        writer.setCreator(QStringLiteral("oscilator"));
        const QSizeF points = QSizeF(ChartSize()) * 72.0 / ScreenDpi;
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        DrawVectors(chart, writer);
    }
    return pdf;
}
