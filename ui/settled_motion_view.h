#pragma once
// The settled-motion part of the analysis window ("Ustálený pohyb"): the
// settled motion at the speed clicked in the diagram (sweep/settled_motion.h)
// as a phase portrait and as position over time, each chart with the charts'
// menu (copy, PNG / SVG / PDF, the motion's CSV) and read-out, the read-outs
// of the motion below them, and "Prehrať", which hands the motion to the
// mechanism where the window has one to play it.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include "sweep/settled_motion.h"
#include "sweep/sweep_request.h"
#include "ui/chart_menu.h"
#include "ui/settled_motion_chart.h"

using TPlaySettledMotion = std::function<void(const TSettledMotion&)>;

class TSettledMotionView final : public QWidget {
    Q_OBJECT
public:
    TSettledMotionView(TChartMenuHost& menus, QWidget* parent = nullptr);

    // Computes and shows the settled motion at `row`'s speed of a sweep of `request`.
    void Show(const TSweepRequest& request, const TSweepRow& row);
    const TSettledMotion& Motion() const { return Shown; }

    // What "Prehrať" calls; the button is hidden while there is none.
    void SetPlayHook(TPlaySettledMotion play);

    TSettledMotionChart* PhaseChart() const { return Phase; }
    TSettledMotionChart* TimeChart() const { return Time; }
    TChartMenu* PhaseMenu() const { return PhaseChartMenu; }
    TChartMenu* TimeMenu() const { return TimeChartMenu; }

private:
    TSettledMotion Shown;
    QLabel* Heading = nullptr;
    TSettledMotionChart* Phase = nullptr;
    TSettledMotionChart* Time = nullptr;
    TChartMenu* PhaseChartMenu = nullptr;
    TChartMenu* TimeChartMenu = nullptr;
    QLabel* Readouts = nullptr;
    QPushButton* PlayButton = nullptr;
    TPlaySettledMotion Play;
};
