#pragma once
// One chart of the settled-motion part: the phase portrait (velocity over
// position) or the position over time of a settled motion, the stretches in
// which the belt carries the mass in a colour of their own, the rest state x*
// marked, and a legend line below. A plot view, so it zooms, pans and exports
// as the window's charts do.
#include <optional>

#include "sweep/settled_motion.h"
#include "ui/chart_menu.h"
#include "ui/plot_view.h"

enum class TSettledChartKind { Phase, Time };

class TSettledMotionChart final : public TPlotView {
    Q_OBJECT
public:
    explicit TSettledMotionChart(TSettledChartKind kind, QWidget* parent = nullptr);

    // Draws `motion`, which must outlive the chart's showing it.
    void Show(const TSettledMotion& motion);
    // The states drawn (as the curves draw them: point i is state i).
    int StateCount() const;

    // Under the pointer: the rest state's mark, else the state drawn nearest
    // within the read-out radius; nothing elsewhere.
    std::optional<TReadout> ReadoutAt(QPoint pos) const;

    QSize sizeHint() const override;

private:
    QPointF PointOf(std::size_t state) const;

    TSettledChartKind Kind;
    const TSettledMotion* Shown = nullptr;
    QCPCurve* Slip = nullptr;
    QCPCurve* Stuck = nullptr;
    // Draws nothing: the curves' extent, which the automatic view fits (it
    // fits the graphs).
    QCPGraph* Extent = nullptr;
    QCPGraph* Rest = nullptr;
};
