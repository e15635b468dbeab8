/*
 * Owns the two checkable overlay actions and applies them to all charts around each run. BeforeRun
 * tells the shared chart slots whether this run keeps the shown points as previous. AfterRun reads
 * back what happened, gives the kept run a legend naming what changed, and refreshes the rest
 * mark.
 */
#include "ui/chart_overlays.h"

#include "frontend/chart_menu_texts.h"
#include "frontend/run_comparison.h"
#include "model/rest_state.h"
#include "runs/runs.h"
#include "ui/qt_text.h"

namespace {

QAction* CheckableEntry(QObject* parent, TChartMenuEntry entry)
{
    const TChartMenuRow& row = ChartMenuRow(entry);
    auto* action = new QAction(QtText(row.Text), parent);
    action->setObjectName(QtText(row.Name));
    action->setCheckable(true);
    return action;
}

}  // namespace

TChartOverlays::TChartOverlays(std::array<TChartPanel*, ChartCount> charts, TQtChartSlots& chartSlots, QObject* parent)
    : QObject(parent),
      Charts(charts),
      Slots(chartSlots),
      KeepPrevious(CheckableEntry(this, TChartMenuEntry::KeepPreviousRun)),
      ShowRest(CheckableEntry(this, TChartMenuEntry::ShowRestState)),
      Shown(CurrentParams())
{
    connect(KeepPrevious, &QAction::toggled, this, [this](bool on) {
        if (on) return;  // the next "Vykresli" keeps what is shown then
        // Turning it off removes the grey points from every chart at once.
        for (TChartPanel* chart : Charts) chart->ClearPrevious();
    });
    connect(ShowRest, &QAction::toggled, this, &TChartOverlays::UpdateRestMark);
}

void TChartOverlays::BeforeRun(bool fullRun)
{
    // Only a full run can keep the previous points; a step run never does.
    Slots.KeepPrevious = fullRun && KeepPrevious->isChecked();
    Slots.Changed = false;
    Slots.KeptPrevious = false;
}

void TChartOverlays::AfterRun()
{
    if (Slots.KeptPrevious) {
        const QString legend = QtText(PreviousRunLegend(Shown, CurrentParams()));
        for (TChartPanel* chart : Charts) chart->SetPreviousLegend(legend);
    }
    // Shown is updated only when the run changed the points, so the next legend compares against
    // what is actually on screen.
    if (Slots.Changed) Shown = CurrentParams();
    Slots.KeepPrevious = false;
    UpdateRestMark();
}

// The mark follows the parameters the last run read.
void TChartOverlays::UpdateRestMark()
{
    const std::optional<TRestState> rest = ShowRest->isChecked() ? RestStateOf(CurrentParams()) : std::nullopt;
    std::optional<TChartPanel::TMark> mark;
    if (rest)
        mark = TChartPanel::TMark{QPointF(rest->Position, 0), rest->Stability == TRestStability::Stable,
                                  QString::fromUtf8(RestStateLabel), QtText(RestStateText(*rest))};
    // A chart is touched only if it shows the rest state and there is a mark to set or one to
    // remove, so while unchecked nothing changes.
    for (std::size_t i = 0; i < Charts.size(); ++i)
        if (ShowsRestState(ChartTable[i]) && (mark || Charts[i]->Mark())) Charts[i]->SetMark(mark);
}
