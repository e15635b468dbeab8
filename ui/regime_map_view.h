#pragma once
// The regime map on a plot view: its cells coloured by regime (the diagram's
// colours, lighter or darker by A2; sweep/map_table.h) as a QCustomPlot colour
// map, the analytic curves v_H(p) and v_S(p), and a legend with a line for
// each regime shown, each curve, and the shades' scale. Cells not yet in are
// drawn as the grid says (sweep/map_grid.h): blocks while the map computes.
// It zooms, pans and exports as the window's charts do; a click on a cell
// names the cell drawn there.
#include <optional>
#include <vector>

#include "sweep/map_grid.h"
#include "sweep/map_marks.h"
#include "ui/plot_view.h"

class TRegimeMapView final : public TPlotView {
    Q_OBJECT
public:
    explicit TRegimeMapView(QWidget* parent = nullptr);

    // An empty map of the request's cells, its axes and curves.
    void Begin(const TMapRequest& request);
    // Cells that came in; drawn with the next paint.
    void Add(const std::vector<TMapCell>& cells);
    const TMapGrid& Grid() const { return Cells; }

    // The cell whose place `pos` is in the plot area, if any ...
    std::optional<TMapGrid::TAt> CellUnder(QPoint pos) const;
    // ... and the finished cell drawn there, if any.
    std::optional<TMapGrid::TAt> CellAt(QPoint pos) const;
    // Where cell `at` lies on the widget (its own extent, not its block's).
    QRect CellRect(TMapGrid::TAt at) const;

signals:
    // A left click, not a drag, on a drawn cell: the cell drawn there.
    void CellClicked(TMapGrid::TAt at);

private:
    void ShowCells();
    void ShowLegend();

    TMapGrid Cells;
    QCPColorMap* Picture = nullptr;
    QCPGraph* Extent = nullptr;  // the cells' corners, for the automatic view
    QCPCurve* Instability = nullptr;
    QCPCurve* StickSlip = nullptr;
    std::vector<QCPGraph*> RegimeKeys;  // no data: legend lines, in the order of RegimeStyles
    QCPColorScale* Scale = nullptr;
    QPoint PressedAt;
};
