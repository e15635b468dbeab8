#include "ui/chart_panel.h"

#include "ui/fonts.h"
#include "ui/qt_text.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace {

QColor ColourOf(std::uint32_t rgb) { return QColor::fromRgb(QRgb(0xff000000u | rgb)); }

// A series of crisp squares of the markers' size: a size of 4 with a
// one-pixel outline covers 5x5 pixels. Mitred corners: at a device pixel
// ratio above 1 the outline is more than one device pixel wide, and the
// default bevel would clip the corners.
QCPGraph* AddSquares(QCustomPlot& plot, const QColor& colour)
{
    QCPGraph* graph = plot.addGraph();
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare,
                                           QPen(QBrush(colour), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin),
                                           QBrush(colour), 2 * MarkerHalfSize));
    graph->setAntialiasedScatters(false);  // crisp squares
    graph->setAdaptiveSampling(false);     // every point is drawn, never thinned
    return graph;
}

bool KeyBelow(const QCPGraphData& a, const QCPGraphData& b) { return a.key < b.key; }

// Inserts `point` by the series' order: after the last point, searching from
// the end, whose x does not exceed its own.
void InsertInOrder(QCPGraphDataContainer& data, const QCPGraphData& point)
{
    const double x = point.key;
    const int count = data.size();
    if (count == 0 || !(x < (data.constEnd() - 1)->key)) {
        data.add(point);  // plain append, no search
        return;
    }
    int after = count;
    while (after > 0 && (data.constBegin() + (after - 1))->key > x) --after;
    int firstEqual = after;
    while (firstEqual > 0 && (data.constBegin() + (firstEqual - 1))->key == x) --firstEqual;
    // The container inserts before equal keys (or prepends); move the new
    // point past them.
    data.add(point);
    if (after > firstEqual)
        std::rotate(data.begin() + firstEqual, data.begin() + firstEqual + 1, data.begin() + after + 1);
}

}  // namespace

TChartPanel::TChartPanel(const TChartRow& row, QWidget* parent) : TPlotView(QtText(row.Title), parent)
{
    setObjectName(QtText(row.Control));
    setGeometry(row.Left, row.Top, ChartWidth, ChartHeight);
    setFixedSize(ChartWidth, ChartHeight);
    // A hidden widget gets its resize event only when shown; the export and the
    // hit tests need the real size before that.
    setViewport(QRect(0, 0, ChartWidth, ChartHeight));

    // Drawn in the order made: the previous run beneath the points, the mark over them.
    Previous = AddSquares(*this, ColourOf(PreviousRunColour));
    Previous->setVisible(false);
    Series = AddSquares(*this, ColourOf(row.MarkerColour));
    Series->setPen(QPen(ColourOf(row.SeriesColour)));  // the series' own colour; the markers hide it
    Series->removeFromLegend();
    MarkPoint = addGraph();
    MarkPoint->setLineStyle(QCPGraph::lsNone);
    MarkPoint->setVisible(false);
    MarkPoint->removeFromLegend();
    MarkLabel = new QCPItemText(this);
    MarkLabel->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    MarkLabel->setPadding(QMargins(0, 0, 0, 7));  // above the mark
    MarkLabel->setFont(PixelFont(QStringLiteral("Sans Serif"), 11));
    MarkLabel->setColor(Qt::black);
    MarkLabel->setVisible(false);

    legend->setFont(PixelFont(QStringLiteral("Sans Serif"), 11));
    legend->setBorderPen(QPen(Qt::black, 1));
    legend->setIconSize(8, 8);
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    connect(this, &TPlotView::Preparing, this, &TChartPanel::MergePending);
}

void TChartPanel::ClearPoints()
{
    Pending.clear();
    Series->data()->clear();
    Redraw();
}

void TChartPanel::AddPoint(double x, double y)
{
    Pending.emplace_back(x, y);
    Redraw();
}

// Adding the pending points one by one in order puts each after every point
// of equal or lower x: the same as a stable sort of the pending points merged
// after the series' equal keys. A NaN x orders nothing, so then they go in one
// by one.
void TChartPanel::MergePending() const
{
    if (Pending.empty()) return;
    QCPGraphDataContainer& data = *Series->data();
    const auto isNan = [](const QCPGraphData& p) { return std::isnan(p.key); };
    if (std::any_of(Pending.begin(), Pending.end(), isNan) || std::any_of(data.constBegin(), data.constEnd(), isNan)) {
        for (const QCPGraphData& point : Pending) InsertInOrder(data, point);
    } else {
        std::stable_sort(Pending.begin(), Pending.end(), KeyBelow);
        QVector<QCPGraphData> merged(data.size() + qsizetype(Pending.size()));
        std::merge(data.constBegin(), data.constEnd(), Pending.begin(), Pending.end(), merged.begin(), KeyBelow);
        data.set(merged, true);
    }
    Pending.clear();
}

int TChartPanel::PointCount() const
{
    MergePending();
    return Series->data()->size();
}

QPointF TChartPanel::PointAt(int index) const
{
    MergePending();
    const auto it = Series->data()->at(index);
    return QPointF(it->key, it->value);
}

std::string TChartPanel::BmpBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "BMP").write(ShownImage());
    return bytes.toStdString();
}

void TChartPanel::KeepPointsAsPrevious()
{
    MergePending();
    Previous->setData(Series->data());
    Series->setData(QSharedPointer<QCPGraphDataContainer>::create());
    Previous->setVisible(!Previous->data()->isEmpty());
    legend->setVisible(Previous->visible());
    Redraw();
}

void TChartPanel::SetPreviousLegend(const QString& text)
{
    Previous->setName(text);
    Redraw();
}

void TChartPanel::ClearPrevious()
{
    Previous->data()->clear();
    Previous->setVisible(false);
    legend->setVisible(false);
    Redraw();
}

QString TChartPanel::PreviousLegend() const { return legend->visible() ? Previous->name() : QString(); }

int TChartPanel::PreviousCount() const { return Previous->data()->size(); }

QPointF TChartPanel::PreviousAt(int index) const
{
    const auto it = Previous->data()->at(index);
    return QPointF(it->key, it->value);
}

void TChartPanel::SetMark(const std::optional<TMark>& mark)
{
    ShownMark = mark;
    MarkPoint->data()->clear();
    MarkPoint->setVisible(mark.has_value());
    MarkLabel->setVisible(mark.has_value());
    if (mark) {
        MarkPoint->addData(mark->At.x(), mark->At.y());
        MarkPoint->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 1.5),
                                                   mark->Filled ? QBrush(Qt::black) : QBrush(Qt::white), 9));
        MarkLabel->position->setCoords(mark->At);
        MarkLabel->setText(mark->Label);
    }
    Redraw();
}
