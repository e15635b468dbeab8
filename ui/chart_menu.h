#pragma once
// The context menu of a chart and the ways to it: a right-button click that
// does not move (a right drag still pans), or the context-menu key or
// Shift+F10 on the focused chart. Escape un-zooms the focused chart, and the
// mouse resting near a point shows its values after the hint delay.
//
// The menu watches its chart from outside (an event filter); the chart's own
// zoom and pan handling stays as it is. The menu opens with popup(), so
// nothing blocks while it is open.
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>
#include <span>

#include "frontend/chart_files.h"
#include "frontend/chart_menu_texts.h"
#include "ui/chart_content.h"
#include "ui/chart_menu_host.h"

class QAction;
class QHelpEvent;
class QKeyEvent;
class TPlotView;

class TChartMenu final : public QObject {
    Q_OBJECT
public:
    // Watches `chart` from now on; the menu is the chart's child ("Chart1Menu" for "Chart1").
    TChartMenu(TPlotView* chart, TChartContent content, TChartMenuHost& host);

    QMenu* Menu() const { return PopupMenu; }
    const TChartContent& Content() const { return ChartContent; }
    // Shows the menu at `globalPos` and returns at once.
    void Open(QPoint globalPos);

    // The four entries.
    void CopyPicture();
    void SavePicture();
    void SavePoints();
    void ShowOriginalView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddEntry(TChartMenuEntry entry, void (TChartMenu::*handler)());
    void TrackRightClick(QEvent* event);
    bool HandleKey(const QKeyEvent& key);
    void ShowReadout(const QHelpEvent& help);
    // The file the user picks for the chart in one of `formats`, asked under
    // the caption of `entry` and proposed in the last directory used; nothing
    // when the user cancels.
    std::optional<TChosenFile> AskForFile(TChartMenuEntry entry, std::span<const TFileFormatChoice> formats);
    template <class Body>
    void Handle(Body&& body);

    TPlotView* Chart;
    TChartContent ChartContent;
    TChartMenuHost& Host;
    QMenu* PopupMenu;
    QAction* OriginalView = nullptr;

    // A right press until its release; it is a click while the pointer stays
    // within the drag distance.
    bool RightDown = false;
    bool RightMoved = false;
    QPoint RightPressAt;
};
