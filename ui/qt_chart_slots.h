#pragma once
#include <array>

#include "runs/ports.h"
#include "ui/chart_panel.h"

// Chart slots 1..4 bound to the window's four chart panels.
class TQtChartSlots final : public TChartSlots {
public:
    explicit TQtChartSlots(std::array<TChartPanel*, ChartCount> panels) : Panels(panels) {}
    void ClearSeries(int slot) override;
    void AddPoint(int slot, double x, double y) override;

    // While set, clearing a slot keeps its points as the previous run's
    // instead of dropping them.
    bool KeepPrevious = false;
    // What the slots were asked to do since the flags were last reset.
    bool Changed = false;       // points were cleared or added
    bool KeptPrevious = false;  // points went to the previous run's

private:
    std::array<TChartPanel*, ChartCount> Panels;
};
