#pragma once
// While the mechanism plays the main run, a ring on each of the four charts
// round the point of the state shown. A ring is drawn by a see-through
// widget laid over its chart, not by the chart: the charts' pictures, "Ulož"'s
// bitmaps, their exports and CSVs never contain it.
#include <QObject>
#include <QPointF>
#include <array>
#include <optional>

#include "model/chart_table.h"
#include "scene/mechanism_track.h"
#include "ui/chart_panel.h"

class TChartRing;

class TChartRings final : public QObject {
    Q_OBJECT
public:
    TChartRings(std::array<TChartPanel*, ChartCount> charts, QObject* parent);

    // Rings round state `index` of `track` (a main run).
    void Show(const TMechanismTrack& track, std::size_t index);
    void Hide();

    // Where the ring of chart `slot` (1..4) stands, in the chart's values.
    std::optional<QPointF> At(int slot) const;

private:
    std::array<TChartRing*, ChartCount> Rings{};
};
