#include "ui/chart_export.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "ui/plot_view.h"
#include "ui/svg_document.h"

namespace {

constexpr int ScreenDpi = 96;  // chart pixels are logical pixels of this density

// Vector output draws every line and label itself, at exact coordinates.
void DrawVectors(TPlotView& chart, QPaintDevice& device)
{
    chart.Prepare();
    QCPPainter painter(&device);
    painter.setMode(QCPPainter::pmVectorized);
    chart.PaintPicture(painter);
}

}  // namespace

// Drawn the way the chart draws itself on a screen of that ratio.
QImage ChartPicture(TPlotView& chart, double ratio) { return chart.RenderImage(ratio); }

QByteArray ChartPng(TPlotView& chart, double ratio)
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

QByteArray ChartSvg(TPlotView& chart)
{
    TSvgDocument svg(chart.size(), chart.Title());
    DrawVectors(chart, svg);
    return svg.Bytes();
}

QByteArray ChartPdf(TPlotView& chart)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(ScreenDpi);
        writer.setTitle(chart.Title());
        writer.setCreator(QStringLiteral("oscilator"));
        const QSizeF points = QSizeF(chart.size()) * 72.0 / ScreenDpi;
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        DrawVectors(chart, writer);
    }
    return pdf;
}
