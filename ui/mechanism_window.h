#pragma once
// The mechanism window ("Mechanizmus"), non-modal: plays a track (the main
// window's last run, or a settled motion) as the mechanism's picture, with
// play / pause, a speed, a slider over the steps and a loop; saves what it
// plays as an animated GIF and copies the frame shown. Space plays and
// pauses, the arrows step while it is paused.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include "scene/mechanism_scene.h"
#include "scene/mechanism_track.h"
#include "scene/playback.h"
#include "ui/chart_menu_host.h"
#include "ui/mechanism_view.h"

class TMechanismWindow final : public QWidget {
    Q_OBJECT
public:
    // The files it saves are asked for, and their errors shown, as the charts' menus do.
    TMechanismWindow(TChartMenuHost& files, QWidget* parent);

    // Plays `track` from its first state (a settled motion looping); `source`
    // names it over the picture.
    void SetTrack(TMechanismTrack track, const QString& source);
    const TMechanismTrack& Track() const { return Shown; }

    std::size_t ShownStep() const { return ShownIndex(Head, Shown); }
    void ShowStep(std::size_t index);
    bool Playing() const { return Head.Playing; }
    void SetPlaying(bool playing);
    double Speed() const;
    // Real time passes (the timer's ticks do this; tests call it directly).
    void AdvanceBy(double realSeconds);

    void SaveAnimation();
    void CopyFrame();

    TMechanismView* View() const { return Picture; }

signals:
    // The state shown changed, or the window hid (nullopt): the main window rings its charts.
    void StepShown(std::optional<std::size_t> index);

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void Tick();
    void ShowCurrent();
    void StepBy(int steps);
    template <class Body>
    void Handle(Body&& body);

    TChartMenuHost& Files;
    TMechanismTrack Shown;
    TSceneScale Scale;
    TPlayhead Head;
    QTimer Timer;
    QElapsedTimer Clock;

    QLabel* Source = nullptr;
    TMechanismView* Picture = nullptr;
    QPushButton* PlayButton = nullptr;
    QSlider* StepSlider = nullptr;
    QComboBox* SpeedChoice = nullptr;
    QCheckBox* LoopBox = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CopyButton = nullptr;
};
