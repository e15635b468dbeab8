#pragma once
// The analysis window ("Analýza"): a belt-speed sweep over the main window's
// parameters, run on other threads while the window stays responsive, and its
// diagram; or, chosen above the inputs, the regime map over a second
// parameter (ui/regime_map_part.h). A click on a speed in the diagram, or on
// a cell of the map, runs the main window with it and shows its settled
// motion beside the picture (ui/settled_motion_view.h).
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <thread>

#include "model/message_box.h"
#include "model/model_params.h"
#include "sweep/sweep.h"
#include "ui/boxes.h"
#include "ui/chart_menu.h"
#include "ui/edit_field.h"
#include "ui/regime_map_part.h"
#include "ui/settled_motion_view.h"
#include "ui/sweep_diagram.h"

// What the analysis window takes from the main window.
struct TAnalysisHost {
    std::function<TFieldTexts()> FieldTexts;         // the eight parameter fields
    std::function<void(double speed)> RunWithSpeed;  // into the belt-speed field, then "Vykresli"
    // A map's cell: the speed and the value into their fields (`field` indexes
    // ParamFields), then "Vykresli".
    std::function<void(double speed, std::size_t field, double value)> RunWithCell;
    TMessageBox* MessageBox = nullptr;               // the range message
    TErrorBox* ErrorBox = nullptr;
    // "Prehrať" of the settled motion; the button is hidden without it.
    std::function<void(const TSettledMotion&)> PlaySettledMotion;
};

class TAnalysisWindow final : public QWidget {
    Q_OBJECT
public:
    // The menus of the diagram and of the settled motion share `chartMenus` with
    // the main window's charts.
    TAnalysisWindow(TAnalysisHost host, TChartMenuHost& chartMenus, QWidget* parent);
    ~TAnalysisWindow() override;

    // "Spustiť": reads and checks the inputs, then starts the sweep, or the
    // map where "Mapa" is chosen.
    void Start();
    // "Zrušiť": the speeds or cells finished so far stay.
    void Cancel();
    bool Running() const { return Worker.joinable() || Map->Running(); }

    TSweepDiagram* Diagram() const { return Plot; }
    TChartMenu* DiagramMenu() const { return Menu; }
    TRegimeMapPart* MapPart() const { return Map; }
    // "Diagram" (0) or "Mapa" (1), as if clicked.
    void ShowView(int view);
    // Shown once a speed is clicked.
    TSettledMotionView* SettledMotion() const { return Settled; }
    // Shows the settled motion at `row`'s speed of a sweep of `request`
    // beside the picture (a click on a speed or on a map's cell does this).
    void ShowSettledMotion(const TSweepRequest& request, const TSweepRow& row);

signals:
    // The sweep's rows or the map's cells are drawn (at the end, or after a cancel).
    void Finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TSweepTexts Texts() const;
    TSweepMode Mode() const;
    void Begin(const TSweepRequest& request);
    void End(std::vector<TSweepRow> rows);
    void ShowProgress();
    void SetRunning(bool running);
    void ShowSettledMotionAt(double speed);
    void HideSettledMotion();

    TAnalysisHost Host;
    std::array<TEditField*, 4> Inputs{};  // from, to, count, steps
    QComboBox* ModeChoice = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QProgressBar* Progress = nullptr;
    TSweepDiagram* Plot = nullptr;
    TChartMenu* Menu = nullptr;
    QTabBar* ViewChoice = nullptr;  // "Diagram" / "Mapa"
    TRegimeMapPart* Map = nullptr;
    QStackedWidget* Plots = nullptr;
    TSettledMotionView* Settled = nullptr;

    // The sweep under way: its thread, what it shares with this window, and
    // what it was asked for.
    std::thread Worker;
    std::unique_ptr<TSweepControl> Control;
    TSweepRequest Request;
    TSweepRequest Drawn;  // the one whose rows the diagram shows
    QTimer ProgressTimer;
    bool Fitted = false;  // the first show has fitted the window to its screen
};
