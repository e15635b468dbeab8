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
#include <QStringList>

#include <functional>
#include <optional>
#include <span>

#include "ui/boxes.h"
#include "ui/chart_file_names.h"
#include "model/chart_table.h"
#include "ui/save_outputs.h"

class QAction;
class QHelpEvent;
class QKeyEvent;
class TChartPanel;
class TPlotView;
class TSaveQueue;

struct TSaveFileRequest {
    QWidget* Parent;
    QString Caption;
    QString ProposedPath;
    QStringList Filters;
};

// Asks where to save; returns the path, or nothing when the user cancels.
// `selectedFilter` comes in as the one to preselect and goes out as the one
// the user left selected.
using TSaveFileChooser = std::function<QString(const TSaveFileRequest& request, QString& selectedFilter)>;

// The platform's save dialog where there is one, Qt's own otherwise; it asks
// before replacing a file.
QString ChooseSaveFileWithDialog(const TSaveFileRequest& request, QString& selectedFilter);

// What the four charts' menus share with the window.
struct TChartMenuHost {
    TErrorBox* ErrorBox = nullptr;
    TSaveQueue* Writes = nullptr;  // writes the exports; none: at once, waiting as long as it takes
    TClock Clock;  // stamps the proposed file names
    TSaveFileChooser ChooseSaveFile = ChooseSaveFileWithDialog;
    int HintDuration = 0;     // ms the read-out stays: the window's hint display time
    QString LastDirectory;    // of the last file chosen; empty: the current directory
};

// The read-out under the mouse: its text, and the area of the chart within
// which it holds (moving out of it takes the read-out away).
struct TReadout {
    QString Text;
    QRect Area;
};

// What a chart's menu reads from the chart it belongs to.
struct TChartContent {
    std::function<std::string()> Csv;                                // "Uložiť body ako CSV…"
    std::function<std::optional<TReadout>(QPoint pos)> ReadoutAt;    // nothing where no point is near
};

// A chart panel's points as CSV and the read-out of its nearest point, named
// by the quantities of the chart table.
TChartContent PanelContent(const TChartPanel& chart, const TChartRow& row);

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

    // The PNG from "Uložiť graf ako…" has this many pixels per chart pixel.
    static constexpr double PngRatio = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddEntry(const char* name, const char* text, void (TChartMenu::*entry)());
    void TrackRightClick(QEvent* event);
    bool HandleKey(const QKeyEvent& key);
    void ShowReadout(const QHelpEvent& help);
    // The file the user picks for the chart in one of `formats`, proposed in
    // the last directory used; nothing when the user cancels.
    std::optional<TChosenFile> AskForFile(const QString& caption, std::span<const TFileFormatChoice> formats);
    void WriteChosenFile(const QString& path, const QByteArray& bytes);
    template <class Body>
    void Handle(Body&& body);

    TPlotView* Chart;
    TChartContent ChartContent;
    TChartMenuHost& Host;
    QMenu* PopupMenu;
    QAction* SavePictureEntry = nullptr;
    QAction* SavePointsEntry = nullptr;
    QAction* OriginalView = nullptr;

    // A right press until its release; it is a click while the pointer stays
    // within the drag distance.
    bool RightDown = false;
    bool RightMoved = false;
    QPoint RightPressAt;
};
