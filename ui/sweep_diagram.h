#pragma once
// The analysis diagram: x_min and x_max of each belt speed of a sweep,
// coloured by regime, with the analytic marks (the equilibrium, x* +- A, v_H
// and v_S) and a legend line for each. A plot view, so it zooms, pans and
// exports as the window's charts do; a click on a speed names that speed.
#include <optional>
#include <vector>

#include "model/model_params.h"
#include "sweep/sweep.h"
#include "ui/plot_view.h"

class TSweepDiagram final : public TPlotView {
    Q_OBJECT
public:
    explicit TSweepDiagram(QWidget* parent = nullptr);

    // Draws the finished rows of a sweep over [from, to] and the marks of
    // its parameters.
    void Show(std::vector<TSweepRow> rows, const TModelParams& params, double from, double to);
    const std::vector<TSweepRow>& Rows() const { return Shown; }

    // The finished row whose speed is drawn nearest to `pos` along the speed
    // axis, within the read-out's radius.
    std::optional<std::size_t> RowAt(QPoint pos) const;

signals:
    // A left click, not a drag, on a speed.
    void SpeedClicked(double speed);

private:
    void ShowMarks(const TModelParams& params, double from, double to);

    std::vector<TSweepRow> Shown;
    std::vector<QCPGraph*> RegimeGraphs;  // in the order of RegimeStyles
    QCPGraph* Equilibrium = nullptr;
    QCPGraph* AmplitudeAbove = nullptr;
    QCPGraph* AmplitudeBelow = nullptr;
    QCPItemStraightLine* InstabilityLine = nullptr;
    QCPItemStraightLine* StickSlipLine = nullptr;
    QCPGraph* InstabilityKey = nullptr;  // no data: the lines' legend entries
    QCPGraph* StickSlipKey = nullptr;
    QPoint PressedAt;
};
