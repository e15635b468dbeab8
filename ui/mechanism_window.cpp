/*
 * Builds the mechanism window's controls and drives playback with a TPlayhead over the shown
 * track. The timer's ticks move the playhead by the time measured on an elapsed clock; the slider
 * and the arrow keys move it directly. ShowCurrent then redraws the picture for the playhead's
 * step and moves the slider to match. SetTrack resets everything for a new track. Save and Copy
 * export the animation or the frame shown, and their errors go to the files host's error box.
 */
#include "ui/mechanism_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

#include "files/all_or_none_files.h"
#include "files/file_stamp.h"
#include "frontend/chart_files.h"
#include "scene/mechanism_texts.h"
#include "ui/mechanism_animation.h"
#include "ui/qt_text.h"
#include "ui/save_queue.h"
#include "ui/scene_painter.h"

namespace {

// A frame about every 16 ms: the screen's rate, as near as a timer gets.
constexpr int TickMilliseconds = 16;

}  // namespace

TMechanismWindow::TMechanismWindow(TChartMenuHost& files, QWidget* parent)
    : QWidget(parent, Qt::Window), Files(files)
{
    setObjectName(QStringLiteral("MechanismWindow"));
    setWindowTitle(QtText(MechanismTitle));
    setAccessibleName(windowTitle());
    BuildControls();
    // The timer only paces the redraws. Tick measures the real time passed on Clock, so late ticks
    // do not slow the playback.
    Timer.setTimerType(Qt::PreciseTimer);
    Timer.setInterval(TickMilliseconds);
    connect(&Timer, &QTimer::timeout, this, &TMechanismWindow::Tick);
    ShowCurrent();
}

void TMechanismWindow::BuildControls()
{
    Source = new QLabel(QtText(NoRunText));
    Source->setObjectName(QStringLiteral("MechanismSource"));
    Picture = new TMechanismView;
    Picture->setObjectName(QStringLiteral("MechanismView"));
    Picture->setAccessibleName(QtText(MechanismTitle));

    PlayButton = new QPushButton(QtText(PlayText));
    PlayButton->setObjectName(QStringLiteral("MechanismPlay"));
    StepSlider = new QSlider(Qt::Horizontal);
    StepSlider->setObjectName(QStringLiteral("MechanismStep"));
    StepSlider->setAccessibleName(QtText(StepSliderName));
    auto* speedLabel = new QLabel(QtText(SpeedLabel));
    SpeedChoice = new QComboBox;
    SpeedChoice->setObjectName(QStringLiteral("MechanismSpeed"));
    for (const double speed : PlaybackSpeeds) SpeedChoice->addItem(QtText(PlaybackSpeedText(speed)), speed);
    // Selects the entry whose data equals the default speed. If none holds it, findData gives -1
    // and no entry is selected.
    SpeedChoice->setCurrentIndex(SpeedChoice->findData(DefaultPlaybackSpeed()));
    SpeedChoice->setToolTip(QtText(SpeedHint));
    // The accessible name is the label's text without its colon.
    SpeedChoice->setAccessibleName(speedLabel->text().remove(u':'));
    SpeedChoice->setAccessibleDescription(SpeedChoice->toolTip());
    speedLabel->setBuddy(SpeedChoice);
    LoopBox = new QCheckBox(QtText(LoopText));
    LoopBox->setObjectName(QStringLiteral("MechanismLoop"));
    LoopBox->setChecked(true);
    SaveButton = new QPushButton(QtText(SaveAnimationText));
    SaveButton->setObjectName(QStringLiteral("MechanismSave"));
    CopyButton = new QPushButton(QtText(CopyFrameText));
    CopyButton->setObjectName(QStringLiteral("MechanismCopy"));
    // Not auto-default, so pressing Enter in the window does not press one of these buttons.
    for (QPushButton* button : {PlayButton, SaveButton, CopyButton}) button->setAutoDefault(false);

    auto* playRow = new QHBoxLayout;
    playRow->addWidget(PlayButton);
    playRow->addWidget(StepSlider, 1);
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(speedLabel);
    optionRow->addWidget(SpeedChoice);
    optionRow->addWidget(LoopBox);
    optionRow->addStretch(1);
    optionRow->addWidget(CopyButton);
    optionRow->addWidget(SaveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Source);
    layout->addWidget(Picture, 1);
    layout->addLayout(playRow);
    layout->addLayout(optionRow);

    connect(PlayButton, &QPushButton::clicked, this, [this] { SetPlaying(!Head.Playing); });
    // ShowCurrent sets the slider with its signals blocked, so this reacts to the user moving it.
    // Only a value that differs from the step shown moves the playhead.
    connect(StepSlider, &QSlider::valueChanged, this, [this](int value) {
        if (std::size_t(value) != ShownStep()) ShowStep(std::size_t(value));
    });
    connect(SaveButton, &QPushButton::clicked, this, &TMechanismWindow::SaveAnimation);
    connect(CopyButton, &QPushButton::clicked, this, &TMechanismWindow::CopyFrame);

    // Space anywhere in the window plays and pauses; the arrows step while paused.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    connect(space, &QShortcut::activated, this, [this] { SetPlaying(!Head.Playing); });
    auto* back = new QShortcut(QKeySequence(Qt::Key_Left), this);
    connect(back, &QShortcut::activated, this, [this] { StepBy(-1); });
    auto* on = new QShortcut(QKeySequence(Qt::Key_Right), this);
    connect(on, &QShortcut::activated, this, [this] { StepBy(1); });
}

void TMechanismWindow::SetTrack(TMechanismTrack track, const QString& source)
{
    Shown = std::move(track);
    Scale = SceneScaleOf(Shown);
    Source->setText(Shown.Empty() ? QtText(NoRunText) : source);
    // Blocked so that setting the range, which may clamp the slider's value, does not reach
    // ShowStep before the playhead is reset.
    const QSignalBlocker quiet(StepSlider);
    // A track of 10 states gives the range 0..9. An empty track gives 0..0, with the controls
    // disabled below.
    StepSlider->setRange(0, Shown.Empty() ? 0 : int(Shown.Count() - 1));
    Head.Step = 0;
    for (QWidget* control : std::initializer_list<QWidget*>{PlayButton, StepSlider, SaveButton, CopyButton})
        control->setEnabled(!Shown.Empty());
    // Plays at once only while the window is visible; a hidden window keeps the new track paused.
    SetPlaying(!Shown.Empty() && isVisible());
    ShowCurrent();
}

double TMechanismWindow::Speed() const { return SpeedChoice->currentData().toDouble(); }

void TMechanismWindow::SetPlaying(bool playing)
{
    // PlayOrPause decides whether playback really starts, given the loop setting. The button and
    // the timer follow Head.Playing afterwards, not the value requested.
    PlayOrPause(Head, Shown, playing, LoopBox->isChecked());
    PlayButton->setText(QtText(Head.Playing ? PauseText : PlayText));
    if (Head.Playing) {
        // Restarting the clock here makes the first tick measure from the moment play began, not
        // from when a pause began.
        Clock.start();
        Timer.start();
    } else {
        Timer.stop();
    }
}

void TMechanismWindow::Tick()
{
    // The milliseconds since the previous tick, or since play started, in seconds: 16 ms gives
    // 0.016.
    const double seconds = double(Clock.restart()) / 1000;
    AdvanceBy(seconds);
}

void TMechanismWindow::AdvanceBy(double realSeconds)
{
    if (!Head.Playing) return;
    const std::size_t before = ShownStep();
    Advance(Head, Shown, realSeconds, Speed(), LoopBox->isChecked());
    // Advance may stop the playhead itself. SetPlaying(false) then stops the timer and puts the
    // Play text back on the button.
    if (!Head.Playing) SetPlaying(false);
    // Redraws only when the step changed, so ticks that stay within one step cost no drawing.
    if (ShownStep() != before) ShowCurrent();
}

void TMechanismWindow::ShowStep(std::size_t index)
{
    if (Shown.Empty()) return;
    MoveToState(Head, Shown, index);
    ShowCurrent();
}

void TMechanismWindow::StepBy(int steps)
{
    // Redraws only when StepWhilePaused reports that it moved the playhead.
    if (StepWhilePaused(Head, Shown, steps)) ShowCurrent();
}

void TMechanismWindow::ShowCurrent()
{
    if (Shown.Empty()) {
        Picture->SetScene({});
        emit StepShown(std::nullopt);
        return;
    }
    const std::size_t index = ShownStep();
    // The picture is built from the track's parameters, the state at the step and the scale shared
    // by the whole track.
    Picture->SetScene(MechanismScene(Shown.Params, StateAt(Shown, index), Scale));
    {
        // Blocked so that moving the slider here does not come back through valueChanged into
        // ShowStep.
        const QSignalBlocker quiet(StepSlider);
        StepSlider->setValue(int(index));
    }
    // StepShown is emitted only while the window is visible; on hiding, the window announced
    // nullopt instead.
    if (isVisible()) emit StepShown(index);
}

void TMechanismWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is visible now, so ShowCurrent refreshes the picture and the slider and announces
    // the step.
    ShowCurrent();
}

void TMechanismWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hiding pauses playback and tells the listeners that no step is shown.
    SetPlaying(false);
    emit StepShown(std::nullopt);
}

template <class Body>
void TMechanismWindow::Handle(Body&& body)
{
    // The body runs under RunHandler with the host's error box and an empty lambda as the third
    // argument.
    RunHandler(*Files.ErrorBox, std::forward<Body>(body), [] {});
}

void TMechanismWindow::SaveAnimation()
{
    Handle([this] {
        if (Shown.Empty()) return;
        // Playback pauses during the dialog and the encoding. SetPlaying(wasPlaying) at the end
        // restores it, also when the dialog is cancelled.
        const bool wasPlaying = Head.Playing;
        SetPlaying(false);
        // The dialog starts in the directory last used, or in the current directory the first
        // time.
        const QDir directory(Files.LastDirectory.isEmpty() ? QDir::currentPath() : Files.LastDirectory);
        const std::span<const TFileFormatChoice> formats = AnimationFormats();
        const QString proposed = directory.filePath(QString::fromStdString(
            ProposedFileName(AnimationFileStem, FileStamp(Files.Clock()), formats.front().Extension)));
        // The first format's filter is offered first. ChooseSaveFile may change `selected` to the
        // filter picked, and WithFormat applies it to the chosen name.
        QString selected = QtText(formats.front().Filter);
        const QString chosen =
            Files.ChooseSaveFile({this, QtText(SaveAnimationCaption), proposed, FiltersOf(formats)}, selected);
        if (!chosen.isEmpty()) {
            const TChosenFile file = WithFormat(chosen.toStdString(), selected.toStdString(), formats);
            Files.LastDirectory = QFileInfo(QString::fromStdString(file.Path)).absolutePath();
            // The wait cursor is restored both when the encoding throws, before the exception goes
            // on to Handle, and after it succeeds.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            std::string bytes;
            try {
                bytes = MechanismGif(Shown, Speed());
            } catch (...) {
                QApplication::restoreOverrideCursor();
                throw;
            }
            QApplication::restoreOverrideCursor();
            // Written as the charts' exports are: at once, or in the background
            // while another window of the program holds the directory.
            auto write = [path = QFile::encodeName(QString::fromStdString(file.Path)).toStdString(),
                          bytes = std::move(bytes)](const TWaitPolicy& waits) {
                TWriteOptions options;
                options.WhileLocked = waits.WhileLocked;
                WriteFileAllOrNone(path, bytes, options);
            };
            // Without a write queue the file is written at once, with a default wait policy.
            if (Files.Writes)
                Files.Writes->Run(this, std::move(write));
            else
                write({});
        }
        SetPlaying(wasPlaying);
    });
}

void TMechanismWindow::CopyFrame()
{
    // Copies the scene currently shown, drawn afresh at the window's device pixel ratio, rather
    // than grabbing the widget's pixels.
    Handle([this] { QApplication::clipboard()->setImage(SceneImage(Picture->Scene(), true, devicePixelRatioF())); });
}
