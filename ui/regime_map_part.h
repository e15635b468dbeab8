#pragma once
// The analysis window's regime map ("Mapa"): its own inputs (the second
// parameter, its from, to and number of values), the map computed on other
// threads while the window answers, and its view with the charts' menu. The
// cells come in as their tasks finish and are drawn at once, coarse pass
// first; "Zrušiť" keeps the cells finished. The window places the part,
// shares its sweep inputs, buttons and progress bar with it, and is told of a
// click on a cell.
#include <QComboBox>
#include <QObject>
#include <QWidget>

#include <array>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/message_box.h"
#include "sweep/regime_map.h"
#include "ui/chart_menu.h"
#include "ui/edit_field.h"
#include "ui/regime_map_view.h"

class TRegimeMapPart final : public QObject {
    Q_OBJECT
public:
    TRegimeMapPart(TChartMenuHost& menus, QObject* parent);
    ~TRegimeMapPart() override;

    QWidget* Inputs() const { return InputsPanel; }
    TRegimeMapView* View() const { return Picture; }
    TChartMenu* Menu() const { return ViewMenu; }

    // "Spustiť" with the map shown: the same conversions, checks and messages
    // as the sweep's, then the map's own inputs; on bad input the range
    // message through `box` or a TAppError, and nothing runs.
    void Start(const TFieldTexts& fields, const TSweepTexts& sweep, TSweepMode mode, TMessageBox& box);
    // "Zrušiť": the cells finished so far stay.
    void Cancel();
    bool Running() const { return Worker.joinable(); }
    // Lane-steps done, as a share of the last map's.
    double Progress() const;

signals:
    // The map's cells are in (at its end, or after a cancel).
    void Finished();
    // A click on a cell: its speed, and its parameter's field (index into
    // ParamFields) with the cell's value; the sweep of the cell's row
    // (MapRowRequest) and the cell, whose settled motion the window shows.
    void CellClicked(double speed, std::size_t field, double value, const TSweepRequest& rowSweep,
                     const TSweepRow& cell);

private:
    TMapTexts Texts() const;
    void ShowHints();
    void Begin(const TMapRequest& request);
    void Received(std::vector<TMapCell>&& cells);  // on a map thread
    void DrawReceived();
    void End();

    QWidget* InputsPanel = nullptr;
    QComboBox* ParamChoice = nullptr;
    std::array<TEditField*, 3> ValueInputs{};  // from, to, count
    TRegimeMapView* Picture = nullptr;
    TChartMenu* ViewMenu = nullptr;

    // The map under way: its thread, what it shares with the window, what it
    // was asked for, and the cells finished but not yet drawn.
    std::thread Worker;
    std::unique_ptr<TSweepControl> Control;
    TMapRequest Request;
    std::mutex PendingLock;
    std::vector<TMapCell> Pending;
};
