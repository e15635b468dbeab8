#pragma once
// One of the window's four chart panels: a plot view (ui/plot_view.h) with one
// scatter series of black 5x5 squares, fed through the chart slots, and its
// 450x350 bitmap. What the chart shows and where it stands come from the
// chart table (model/chart_table.h).
#include <QPointF>
#include <optional>
#include <string>
#include <vector>

#include "model/chart_table.h"
#include "ui/plot_view.h"

class TChartPanel : public TPlotView {
    Q_OBJECT
public:
    explicit TChartPanel(const TChartRow& row, QWidget* parent = nullptr);

    // Slot operations: change the points and queue one replot.
    void ClearPoints();
    void AddPoint(double x, double y);  // kept in ascending x, later equal x after earlier

    int PointCount() const;
    QPointF PointAt(int index) const;   // (x, y) in series order

    // Uncompressed Windows BMP file of RenderImage().
    std::string BmpBytes();

    // The run shown before, kept for comparison: grey squares beneath the
    // points, named in a small legend. The points shown (those still to be
    // drawn included) become the previous run's, replacing any before.
    void KeepPointsAsPrevious();
    void SetPreviousLegend(const QString& text);
    void ClearPrevious();
    int PreviousCount() const;
    QPointF PreviousAt(int index) const;
    QString PreviousLegend() const;  // empty while none shows

    // One marked point over the points, filled or hollow, labelled, with the
    // read-out it gives; it is not a point of the series.
    struct TMark {
        QPointF At;
        bool Filled = true;
        QString Label;
        QString Readout;
    };
    void SetMark(const std::optional<TMark>& mark);
    const std::optional<TMark>& Mark() const { return ShownMark; }

private:
    void MergePending() const;

    QCPGraph* Previous = nullptr;  // beneath the series
    QCPGraph* Series = nullptr;
    QCPGraph* MarkPoint = nullptr;  // over it
    QCPItemText* MarkLabel = nullptr;
    std::optional<TMark> ShownMark;

    // Points added since the series was last read or drawn. A handler adds up
    // to 1000 points to a chart; they go into the series in one stable merge
    // rather than one ordered insertion each.
    mutable std::vector<QCPGraphData> Pending;
};
