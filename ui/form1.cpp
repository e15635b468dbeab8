#include "ui/form1.h"

#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <QTextOption>


#include "frontend/help_text.h"
#include "frontend/key_filter.h"
#include "model/control_table.h"
#include "model/param_table.h"
#include "runs/number_text.h"
#include "runs/runs.h"
#include "scene/mechanism_texts.h"
#include "sweep/map_request.h"
#include "ui/app_icon.h"
#include "ui/fonts.h"
#include "ui/panel_content.h"
#include "ui/program_settings.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"
#include "ui/start_keys.h"

namespace {

// The window keeps its size and positions in pixels; this is the client area
// that gives the 1408 x 830 outer frame with a 4 px border and a 19 px caption.
constexpr int ClientWidth = 1400;
constexpr int ClientHeight = 803;

const char* const WindowFontFamily = "MS Sans Serif";

// Where "MS Sans Serif" is missing, a sans of the same widths by name, so the
// labels come out near the sizes they were laid out for.
QFont FormFont(int pixelSize) { return PixelFont(QString::fromLatin1(WindowFontFamily), pixelSize); }

QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view caption, int left, int top,
                  int pixelSize = 16)
{
    auto* label = new QLabel(QString::fromUtf8(caption.data(), qsizetype(caption.size())), parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(FormFont(pixelSize));
    label->move(left, top);
    label->adjustSize();  // a label sizes itself to its caption
    return label;
}

TEditField* MakeEdit(QWidget* parent, const TParamField& field)
{
    auto* edit = new TEditField(QtText(field.StartText), parent);
    edit->setObjectName(QtText(field.Control));
    edit->setGeometry(field.Left, field.Top, field.Width, FieldHeight);
    edit->setToolTip(QtText(field.Hint));
    edit->setToolTipDuration(HintDuration);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const TButtonRow& row)
{
    auto* button = new QPushButton(QtText(row.Caption), parent);
    button->setObjectName(QtText(row.Control));
    button->setGeometry(ButtonLeft, row.Top, ButtonWidth, ButtonHeight);
    button->setAutoDefault(false);
    button->setDefault(false);
    if (!row.Hint.empty()) {
        button->setToolTip(QtText(row.Hint));
        button->setToolTipDuration(HintDuration);
    }
    return button;
}

std::u16string_view TextOf(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm1(*new TQtMessageBox, *new TQtErrorBox, parent)
{
    // The boxes above are the window's own.
    OwnMessageBox.reset(MessageBox);
    OwnErrorBox.reset(ErrorBox);
}

TForm1::TForm1(TMessageBox& messageBox, TErrorBox& errorBox, QWidget* parent)
    : QScrollArea(parent), MessageBox(&messageBox), ErrorBox(&errorBox)
{
    BuildControls();
    FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::BuildControls()
{
    setWindowTitle(QString::fromUtf8("Mechanický nelineárny systém"));
    setWindowIcon(AppIcon());
    setFont(FormFont(11));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);  // the scroll area is no tab stop of its own
    resize(ClientWidth, ClientHeight);
    move(228, 87);  // of the outer frame

    Client = new QWidget;
    Client->setObjectName(QStringLiteral("Client"));
    Client->setFixedSize(ClientWidth, ClientHeight);
    Client->setAutoFillBackground(true);
    QWidget* const c = Client;

    // Positions are absolute and no layout moves them when the window is resized.
    MakeLabel(c, "Label2", "Nelineárny mechanický systém", 440, 8, 32);
    MakeLabel(c, "Label9", "Výstup", 1248, 64);
    MakeLabel(c, "Label10", "Nastavenie parametrov modelu:", 936, 64);
    for (std::size_t i = 0; i < ChartTable.size(); ++i) Charts[i] = new TChartPanel(ChartTable[i], c);
    for (const TButtonRow& row : ButtonTable) MakeButton(c, row);
    Button1 = c->findChild<QPushButton*>(QStringLiteral("Button1"));
    Button2 = c->findChild<QPushButton*>(QStringLiteral("Button2"));
    Button3 = c->findChild<QPushButton*>(QStringLiteral("Button3"));
    Button4 = c->findChild<QPushButton*>(QStringLiteral("Button4"));
    Button5 = c->findChild<QPushButton*>(QStringLiteral("Button5"));
    Button7 = c->findChild<QPushButton*>(QStringLiteral("Button7"));
    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), c);
    Memo1->setObjectName(QtText(OutputAreaControl));
    Memo1->setGeometry(1184, 104, 209, 665);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setTabChangesFocus(true);
    // The fields come after the output area: Edit2 reaches one pixel into it
    // and is drawn on top.
    for (std::size_t i = 0; i < ParamFields.size(); ++i) {
        const TParamField& field = ParamFields[i];
        const std::string label(field.Label);
        QLabel* const caption = MakeLabel(c, label.c_str(), field.Caption, field.LabelLeft, field.Top);
        Edits[i] = MakeEdit(c, field);
        caption->setBuddy(Edits[i]);
    }
    setWidget(Client);

    MemoLog = std::make_unique<TMemoLog>(Memo1);
    ChartSlots = std::make_unique<TQtChartSlots>(Charts);
    Writes = std::make_unique<TSaveQueue>(*ErrorBox);
    ChartMenuHost.ErrorBox = ErrorBox;
    ChartMenuHost.Writes = Writes.get();
    ChartMenuHost.Clock = [this] { return Saves.Clock(); };
    ChartOverlays = new TChartOverlays(Charts, *ChartSlots, this);
    for (std::size_t i = 0; i < ChartTable.size(); ++i) {
        ChartMenus[i] = new TChartMenu(Charts[i], PanelContent(*Charts[i], ChartTable[i]), ChartMenuHost);
        QMenu* const menu = ChartMenus[i]->Menu();
        menu->addSeparator();
        menu->addAction(ChartOverlays->KeepPreviousRun());
        menu->addAction(ChartOverlays->ShowRestState());
    }

    SetTabOrder();

    // Enter presses the focused button, as Space does; Qt's push buttons only
    // take Enter when they are default buttons, and none is.
    for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5, Button7}) button->installEventFilter(this);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(Button3); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(Button4); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(Button5); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(Button7); });
    WireFields();
    DescribeForAssistiveTools();
}

// Names and descriptions a screen reader announces; the buttons are named by
// their captions already.
void TForm1::DescribeForAssistiveTools()
{
    for (std::size_t i = 0; i < ParamFields.size(); ++i) {
        QString name = QtText(ParamFields[i].Caption);
        if (name.endsWith(u':')) name.chop(1);
        Edits[i]->setAccessibleName(name);
        Edits[i]->setAccessibleDescription(Edits[i]->toolTip());
    }
    for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5, Button7})
        button->setAccessibleDescription(button->toolTip());
    // What the charts' hint would say, had they shown one.
    const QString zoomHelp =
        QString::fromUtf8("zväčšovanie/zmenšovanie grafu označením časti grafu zľava-doprava/ zprava-doľava.");
    for (TChartPanel* chart : Charts) {
        chart->setAccessibleName(chart->Title());
        chart->setAccessibleDescription(zoomHelp);
    }
    auto* outputLabel = Client->findChild<QLabel*>(QStringLiteral("Label9"));
    outputLabel->setBuddy(Memo1);
    Memo1->setAccessibleName(outputLabel->text());
    setAccessibleName(windowTitle());
}

void TForm1::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (Fitted || event->spontaneous()) return;
    Fitted = true;
    // The window opens no larger than its screen's free area and wholly on it;
    // a smaller window scrolls.
    FitToScreen(*this);
}

void TForm1::SetTabOrder()
{
    QWidget* previous = nullptr;
    for (const std::string_view control : TabCycle()) {
        QWidget* const stop = Client->findChild<QWidget*>(QtText(control));
        if (previous) QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

// Each field's keystroke filter is the one its parameter takes, and any
// change of a field starts the next "Krokuj" over.
void TForm1::WireFields()
{
    for (std::size_t i = 0; i < Edits.size(); ++i) {
        TEditField* const field = Edits[i];
        const TFilterKind filter = ParamFields[i].Filter;
        field->SetKeyPressHandler([this, field, filter](QObject* /*Sender*/, char16_t& Key) {
            Handle([&] {
                const QString text = field->text();
                const char16_t separator = static_cast<unsigned char>(DecimalSeparator);
                if (!KeyPasses(filter, Key, TextOf(text), field->SelStart(), separator)) Key = 0;
            });
        });
        connect(field, &QLineEdit::textChanged, this, [this] { Handle([] { RestartStepSequence(); }); });
    }
}

void TForm1::FormCreate(QObject* /*Sender*/)
{
    // The decimal separator and the hint delay are the program's own
    // (ApplyProgramSettings); date and time texts for file names are always
    // "yymmdd" and "hhmmss" (FileStamp).
    ResetToStartValues();
    MemoLog->Clear();
    MemoLog->Flush();
    Button3->setFocus();  // the first tab stop has the focus when the window shows
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const auto held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (enter && !held) {
            if (auto* button = qobject_cast<QPushButton*>(watched); button && button->isEnabled()) {
                button->click();
                return true;
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

template <class Body>
void TForm1::Handle(Body&& body)
{
    RunHandler(*ErrorBox, std::forward<Body>(body), [this] { MemoLog->Flush(); });
}

TRunPorts TForm1::Ports() { return TRunPorts{*MemoLog, *ChartSlots, *MessageBox}; }

TFieldTexts TForm1::FieldTexts() const
{
    TFieldTexts texts;
    for (std::size_t i = 0; i < Edits.size(); ++i) texts[i] = Edits[i]->text().toStdString();
    return texts;
}

TChartPanel* TForm1::Chart(int slot) const { return Charts.at(std::size_t(slot - 1)); }

void TForm1::TakeExercise(const TExercise& exercise)
{
    StartExercise = exercise;
    ApplyExerciseToWindow(exercise, *Client, *this);
}

TChartMenu* TForm1::ChartMenu(int slot) const { return ChartMenus.at(std::size_t(slot - 1)); }

template <class Run>
void TForm1::HandleRun(bool fullRun, Run&& run)
{
    ChartOverlays->BeforeRun(fullRun);
    RunHandler(*ErrorBox, std::forward<Run>(run), [this, fullRun] {
        ChartOverlays->AfterRun();
        FollowRunInMechanism(fullRun);
        MemoLog->Flush();
    });
}

void TForm1::Button1Click(QObject* /*Sender*/)
{
    HandleRun(true, [this] { RunFull(FieldTexts(), Ports()); });
}

void TForm1::Button3Click(QObject* /*Sender*/)
{
    HandleRun(false, [this] { RunStep(FieldTexts(), Ports()); });
}

void TForm1::Button2Click(QObject* /*Sender*/)
{
    Handle([this] {
        Writes->Run(this, UlozWrite(Saves, TSaveSources{
                                               [this](int chart) { return Chart(chart)->BmpBytes(); },
                                               [this] { return MemoLog->Text(); },
                                           }));
    });
}

void TForm1::Button4Click(QObject* /*Sender*/)
{
    Handle([this] { ShowHelp(*MemoLog); });
}

// "Analýza": the analysis window, non-modal, made once and shown again.
void TForm1::Button5Click(QObject* /*Sender*/)
{
    Handle([this] {
        if (!AnalysisWindow) {
            TAnalysisHost host;
            host.FieldTexts = [this] { return FieldTexts(); };
            // As if typed: the step sequence starts over, then "Vykresli".
            const auto typeSpeed = [this](double speed) {
                for (std::size_t i = 0; i < ParamFields.size(); ++i)
                    if (ParamFields[i].FloatValue == &TModelParams::TransportVelocity)
                        Edits[i]->setText(QtText(NumberText(speed)));
            };
            host.RunWithSpeed = [this, typeSpeed](double speed) {
                typeSpeed(speed);
                Button1->click();
            };
            host.RunWithCell = [this, typeSpeed](double speed, std::size_t field, double value) {
                typeSpeed(speed);
                Edits.at(field)->setText(QtText(TypedValueText(value)));
                Button1->click();
            };
            host.MessageBox = MessageBox;
            host.ErrorBox = ErrorBox;
            // "Prehrať" of the settled motion: the mechanism plays it, looping.
            host.PlaySettledMotion = [this](const TSettledMotion& motion) {
                ShowMechanism(TrackOfSettledMotion(motion), QtText(SettledMotionSource(motion.Speed())));
            };
            AnalysisWindow = new TAnalysisWindow(std::move(host), ChartMenuHost, this);
            ApplyExerciseToAnalysis(StartExercise, *AnalysisWindow);
        }
        AnalysisWindow->show();
        AnalysisWindow->raise();
        AnalysisWindow->activateWindow();
    });
}

TMechanismTrack TForm1::MainRunTrack() const
{
    return TrackOfRun(CurrentParams(), LastTrajectory(), Charts[0]->PointCount());
}

void TForm1::FollowRunInMechanism(bool fullRun)
{
    if (!MechanismWindow || !(MechanismWindow->Track().MainRun || MechanismWindow->Track().Empty())) return;
    MechanismWindow->SetTrack(MainRunTrack(), QtText(MainRunSource));
    // "Vykresli" plays its run from the start; "Krokuj" shows its newest step.
    if (fullRun)
        MechanismWindow->SetPlaying(MechanismWindow->isVisible());
    else {
        MechanismWindow->SetPlaying(false);
        MechanismWindow->ShowStep(MechanismWindow->Track().Count());
    }
}

// "Mechanizmus": the mechanism window, non-modal, made once; it plays the
// main run as the charts show it.
void TForm1::Button7Click(QObject* /*Sender*/)
{
    Handle([this] {
        const bool keep = MechanismWindow && MechanismWindow->isVisible() && !MechanismWindow->Track().Empty();
        if (keep)
            ShowMechanism(std::nullopt, {});
        else
            ShowMechanism(MainRunTrack(), QtText(MainRunSource));
    });
}

void TForm1::ShowMechanism(std::optional<TMechanismTrack> track, const QString& source)
{
    if (!MechanismWindow) {
        ChartRings = new TChartRings(Charts, this);
        MechanismWindow = new TMechanismWindow(ChartMenuHost, this);
        connect(MechanismWindow, &TMechanismWindow::StepShown, this, [this](std::optional<std::size_t> index) {
            if (index && MechanismWindow->Track().MainRun)
                ChartRings->Show(MechanismWindow->Track(), *index);
            else
                ChartRings->Hide();
        });
    }
    if (track) MechanismWindow->SetTrack(std::move(*track), source);
    MechanismWindow->show();
    MechanismWindow->raise();
    MechanismWindow->activateWindow();
    MechanismWindow->SetPlaying(true);
}
