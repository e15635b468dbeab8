/*
 * Makes one see-through ring widget per chart and places or hides all of them together. Show reads
 * each chart's X and Y columns, as named by its chart table row, from the same track state, so
 * every ring marks the same moment. Hide clears every ring. At maps a 1-based slot to its ring's
 * point.
 */
#include "ui/chart_rings.h"

#include <QPainter>
#include <QWidget>

#include "scene/scene_table.h"

// The ring of one chart: a sibling of the chart at its place, above it,
// letting every mouse event through to it.
class TChartRing final : public QWidget {
public:
    // The ring's parent is the chart's parent, and it copies the chart's geometry, so the chart's
    // pixel coordinates are also the ring's.
    explicit TChartRing(TChartPanel* chart) : QWidget(chart->parentWidget()), Chart(chart)
    {
        setObjectName(chart->objectName() + QStringLiteral("Ring"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(chart->geometry());
        // The chart's axes move with zoom and pan; the ring follows each drawing.
        connect(chart, &QCustomPlot::afterReplot, this, qOverload<>(&QWidget::update));
        hide();
    }

    void Place(std::optional<QPointF> at)
    {
        Point = at;
        setVisible(at.has_value());
        // Raising at each placement keeps the ring above the chart even if the chart was raised in
        // the meantime.
        if (at) raise();
        update();
    }
    const std::optional<QPointF>& ShownPoint() const { return Point; }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        if (!Point) return;
        const QPointF centre(Chart->xAxis->coordToPixel(Point->x()), Chart->yAxis->coordToPixel(Point->y()));
        QPainter painter(this);
        // The clip keeps a ring round a point outside the zoomed range off the axes and labels.
        painter.setClipRect(Chart->axisRect()->rect());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgb(QRgb(0xff000000u | ChartRingColour)), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 7, 7);
    }

private:
    TChartPanel* Chart;
    std::optional<QPointF> Point;
};

TChartRings::TChartRings(std::array<TChartPanel*, ChartCount> charts, QObject* parent) : QObject(parent)
{
    for (std::size_t i = 0; i < charts.size(); ++i) Rings[i] = new TChartRing(charts[i]);
}

void TChartRings::Show(const TMechanismTrack& track, std::size_t index)
{
    for (std::size_t i = 0; i < Rings.size(); ++i) {
        const TChartRow& row = ChartTable[i];
        Rings[i]->Place(QPointF(TrackColumn(track, row.X, index), TrackColumn(track, row.Y, index)));
    }
}

void TChartRings::Hide()
{
    for (TChartRing* ring : Rings) ring->Place(std::nullopt);
}

// For example, slot 1 reads Rings[0]; any slot outside 1..4 makes at() throw std::out_of_range.
std::optional<QPointF> TChartRings::At(int slot) const { return Rings.at(std::size_t(slot - 1))->ShownPoint(); }
