// Tick labels measured once per text: an axis so measured draws what one
// measuring every label every time draws, whatever its ranges and settings.
#include <QApplication>
#include <gtest/gtest.h>

#include <string>

#include "ui/measured_axis_painter.h"

namespace {

// A plot whose left and bottom axes get the given settings, one of them
// measuring its labels once.
struct TPlot {
    QCustomPlot Plot;
    explicit TPlot(bool measured)
    {
        Plot.resize(450, 350);
        for (QCPAxis* axis : {Plot.xAxis, Plot.yAxis}) {
            if (measured) MeasureTickLabelsOnce(axis);
            axis->setTickLength(0, 4);
            axis->setSubTickLength(0, 2);
            axis->setTickLabelPadding(7);
            axis->setLabel(QStringLiteral("čas"));
        }
        Plot.xAxis->setTickLabelColor(Qt::darkBlue);
    }
    QImage Picture() { return Plot.toPixmap(450, 350).toImage(); }
};

TEST(MeasuredAxisPainter, DrawsWhatMeasuringEveryLabelDraws)
{
    TPlot plain(false), measured(true);
    const struct {
        const char* Name;
        std::function<void(QCustomPlot&)> Change;
    } steps[] = {
        {"start", [](QCustomPlot&) {}},
        {"ranges", [](QCustomPlot& p) { p.xAxis->setRange(-0.5, 12.5); p.yAxis->setRange(-3e-5, 9e-5); }},
        {"large numbers", [](QCustomPlot& p) { p.xAxis->setRange(1e6, 3e7); p.yAxis->setRange(-4, 4); }},
        {"the first ranges again", [](QCustomPlot& p) { p.xAxis->setRange(-0.5, 12.5); p.yAxis->setRange(-3e-5, 9e-5); }},
        {"bigger tick font", [](QCustomPlot& p) {
             for (QCPAxis* axis : {p.xAxis, p.yAxis}) axis->setTickLabelFont(QFont(QStringLiteral("Sans Serif"), 14));
         }},
        {"beautiful powers", [](QCustomPlot& p) { p.yAxis->setNumberFormat(QStringLiteral("gbc")); }},
        {"rotated labels", [](QCustomPlot& p) { p.xAxis->setTickLabelRotation(30); }},
        {"labels inside", [](QCustomPlot& p) { p.yAxis->setTickLabelSide(QCPAxis::lsInside); }},
    };
    for (const auto& step : steps) {
        step.Change(plain.Plot);
        step.Change(measured.Plot);
        EXPECT_TRUE(measured.Picture() == plain.Picture()) << step.Name;
    }
}

}  // namespace
