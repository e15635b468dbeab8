#pragma once
// The two checkable entries every chart menu carries, for all four charts at
// once: "Ponechať predchádzajúci beh" keeps the run on screen, in grey, when
// "Vykresli" draws the next one, with a legend naming what differs;
// "Zobraziť rovnováhu" marks the rest state in the phase plane. Both are off
// at start, and off the charts show and save exactly what they would without.
#include <QAction>
#include <QObject>
#include <array>

#include "model/chart_table.h"
#include "model/model_params.h"
#include "ui/chart_panel.h"
#include "ui/qt_chart_slots.h"

class TChartOverlays final : public QObject {
    Q_OBJECT
public:
    TChartOverlays(std::array<TChartPanel*, ChartCount> charts, TQtChartSlots& chartSlots, QObject* parent);

    QAction* KeepPreviousRun() const { return KeepPrevious; }
    QAction* ShowRestState() const { return ShowRest; }

    // Around every "Vykresli" (full) and "Krokuj": what the run then drew,
    // and from which parameters.
    void BeforeRun(bool fullRun);
    void AfterRun();

private:
    void UpdateRestMark();

    std::array<TChartPanel*, ChartCount> Charts;
    TQtChartSlots& Slots;
    QAction* KeepPrevious;
    QAction* ShowRest;
    TModelParams Shown;  // the parameters of the points on screen
};
