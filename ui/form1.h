#pragma once
// Form1, the program's one window: charts, parameter fields, buttons and the
// output area at fixed positions, and one handler per control event.
//
// The controls stand at fixed positions on a client area of fixed size,
// which sits in a scroll area: on a screen smaller than the window every
// control stays reachable, and on a large one nothing moves. The controls are
// the window's own; tests and tools find them by their object names
// ("Button1", "Edit3", "Memo1", "Label9", "Chart2", ...).
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <array>
#include <memory>

#include "files/start_directory.h"
#include "frontend/exercise_values.h"
#include "model/chart_table.h"
#include "model/message_box.h"
#include "model/param_table.h"
#include "model/model_params.h"
#include "runs/ports.h"
#include "ui/analysis_window.h"
#include "ui/boxes.h"
#include "ui/chart_menu.h"
#include "ui/chart_menu_host.h"
#include "ui/chart_overlays.h"
#include "ui/chart_panel.h"
#include "ui/chart_rings.h"
#include "ui/edit_field.h"
#include "ui/mechanism_window.h"
#include "ui/memo_log.h"
#include "ui/qt_chart_slots.h"
#include "ui/save_outputs.h"
#include "ui/save_queue.h"

class TForm1 : public QScrollArea {
    Q_OBJECT
public:
    // With the program's own modal boxes.
    explicit TForm1(QWidget* parent = nullptr);
    // With boxes supplied by the caller (tests record what they would show).
    TForm1(TMessageBox& messageBox, TErrorBox& errorBox, QWidget* parent = nullptr);
    ~TForm1() override;

    // Event handlers.
    void Button1Click(QObject* Sender);
    void FormCreate(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button7Click(QObject* Sender);

    // The output log over Memo1, and the eight field texts in field order.
    TMemoLog& Log() { return *MemoLog; }
    TFieldTexts FieldTexts() const;
    TChartPanel* Chart(int slot) const;  // 1..4

    // The clock "Ulož" names its files by (the local clock unless replaced);
    // the charts' menus stamp the names they propose by it too.
    void SetClock(TClock clock) { Saves.Clock = std::move(clock); }
    // "Ulož" and the charts' exports write through it (see TSaveQueue).
    TSaveQueue& SaveQueue() { return *Writes; }
    // Where the charts' menus ask for file names (the file dialog unless replaced).
    void SetSaveFileChooser(TSaveFileChooser chooser) { ChartMenuHost.ChooseSaveFile = std::move(chooser); }
    TChartMenu* ChartMenu(int slot) const;  // 1..4
    TChartOverlays& Overlays() { return *ChartOverlays; }
    // The analysis window, made at the first "Analýza".
    TAnalysisWindow* Analysis() const { return AnalysisWindow; }
    // The mechanism window, made at the first "Mechanizmus", and the rings it
    // puts on the charts while it plays the main run.
    TMechanismWindow* Mechanism() const { return MechanismWindow; }
    TChartRings* Rings() const { return ChartRings; }
    // Started with the keys of an exercise (ui/start_keys.h): the fields
    // take its texts now, the analysis window its inputs when it opens.
    void TakeExercise(const TExercise& exercise);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void DescribeForAssistiveTools();
    void WireFields();
    void SetTabOrder();
    TRunPorts Ports();
    // Every handler body runs through here: errors end up in the error box,
    // and the batched log is shown afterwards in either case.
    template <class Body>
    void Handle(Body&& body);
    // A run's handler: the charts' overlays follow what it drew.
    template <class Run>
    void HandleRun(bool fullRun, Run&& run);
    // The states the charts show, for the mechanism.
    TMechanismTrack MainRunTrack() const;
    // After a run: the mechanism follows the main run where it plays it.
    void FollowRunInMechanism(bool fullRun);
    // Shows the mechanism window (made at the first call), playing `track`
    // where one is given, else what it plays.
    void ShowMechanism(std::optional<TMechanismTrack> track, const QString& source);

    QWidget* Client = nullptr;  // the fixed client area with every control
    bool Fitted = false;        // the first show has fitted the window to its screen
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button7 = nullptr;
    std::array<TChartPanel*, ChartCount> Charts{};  // in slot order, Chart1 ... Chart4
    std::array<TChartMenu*, ChartCount> ChartMenus{};  // children of their charts
    std::array<TEditField*, ParamFields.size()> Edits{};  // in field order, Edit1 ... Edit8
    QPlainTextEdit* Memo1 = nullptr;

    std::unique_ptr<TMessageBox> OwnMessageBox;
    std::unique_ptr<TErrorBox> OwnErrorBox;
    TMessageBox* MessageBox;
    TErrorBox* ErrorBox;
    std::unique_ptr<TMemoLog> MemoLog;
    std::unique_ptr<TQtChartSlots> ChartSlots;
    TChartOverlays* ChartOverlays = nullptr;
    TAnalysisWindow* AnalysisWindow = nullptr;
    TMechanismWindow* MechanismWindow = nullptr;
    TChartRings* ChartRings = nullptr;
    // "Ulož" saves into the directory the program was started in.
    TSaveSession Saves{UlozSession(StartDirectory())};
    std::unique_ptr<TSaveQueue> Writes;  // after what its writes use: gone before it
    TChartMenuHost ChartMenuHost;
    TExercise StartExercise;
};
