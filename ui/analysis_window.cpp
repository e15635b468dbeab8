#include "ui/analysis_window.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "model/chart_readout.h"
#include "runs/number_text.h"
#include "sweep/sweep_csv.h"
#include "sweep/diagram_table.h"
#include "sweep/sweep_texts.h"
#include "ui/program_settings.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"
#include "ui/sweep_input.h"

namespace {

// The diagram's CSV and, under the pointer, the values of the nearest speed.
TChartContent DiagramContent(const TSweepDiagram& diagram)
{
    return {
        [&diagram] { return SweepCsv(diagram.Rows()); },
        [&diagram](QPoint pos) -> std::optional<TReadout> {
            const std::optional<std::size_t> row = diagram.RowAt(pos);
            if (!row) return std::nullopt;
            const int x = qRound(diagram.xAxis->coordToPixel(diagram.Rows()[*row].Speed));
            const int r = int(ReadoutRadius);
            return TReadout{QtText(SweepRowText(diagram.Rows()[*row])), QRect(x - r, 0, 2 * r + 1, diagram.height())};
        },
    };
}

}  // namespace

TAnalysisWindow::TAnalysisWindow(TAnalysisHost host, TChartMenuHost& chartMenus, QWidget* parent)
    : QWidget(parent, Qt::Window), Host(std::move(host)), Control(std::make_unique<TSweepControl>())
{
    setObjectName(QStringLiteral("Analysis"));
    setWindowTitle(QString::fromUtf8("Analýza"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* inputs = new QFormLayout;
    const char* const names[] = {"SweepFrom", "SweepTo", "SweepCount", "SweepSteps"};
    for (std::size_t i = 0; i < Inputs.size(); ++i) {
        Inputs[i] = MakeSweepInput(SweepInputs[i], names[i]);
        inputs->addRow(QtText(SweepInputs[i].Label), Inputs[i]);
    }
    ModeChoice = new QComboBox;
    ModeChoice->setObjectName(QStringLiteral("SweepMode"));
    for (const std::string_view mode : {ModeFromRestName, ModeContinuedUpName, ModeContinuedDownName})
        ModeChoice->addItem(QtText(mode));
    inputs->addRow(QtText(SweepModeLabel), ModeChoice);

    StartButton = new QPushButton(QString::fromUtf8("Spustiť"));
    StartButton->setObjectName(QStringLiteral("SweepStart"));
    CancelButton = new QPushButton(QString::fromUtf8("Zrušiť"));
    CancelButton->setObjectName(QStringLiteral("SweepCancel"));
    Progress = new QProgressBar;
    Progress->setObjectName(QStringLiteral("SweepProgress"));
    Progress->setRange(0, 10000);
    Progress->setValue(0);
    Progress->setTextVisible(false);

    ViewChoice = new QTabBar;
    ViewChoice->setObjectName(QStringLiteral("SweepView"));
    for (const std::string_view view : {ViewDiagramName, ViewMapName}) ViewChoice->addTab(QtText(view));
    Map = new TRegimeMapPart(chartMenus, this);

    auto* controls = new QVBoxLayout;
    controls->addWidget(ViewChoice);
    controls->addLayout(inputs);
    controls->addWidget(Map->Inputs());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StartButton);
    buttons->addWidget(CancelButton);
    controls->addLayout(buttons);
    controls->addWidget(Progress);
    controls->addStretch();

    Plot = new TSweepDiagram;
    Plots = new QStackedWidget;
    Plots->addWidget(Plot);
    Plots->addWidget(Map->View());
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(controls);
    whole->addWidget(Plots);
    Settled = new TSettledMotionView(chartMenus);
    Settled->SetPlayHook(Host.PlaySettledMotion);
    Settled->hide();
    whole->addWidget(Settled);

    Menu = new TChartMenu(Plot, DiagramContent(*Plot), chartMenus);
    connect(StartButton, &QPushButton::clicked, this, &TAnalysisWindow::Start);
    connect(CancelButton, &QPushButton::clicked, this, &TAnalysisWindow::Cancel);
    connect(Plot, &TSweepDiagram::SpeedClicked, this, [this](double speed) {
        ShowSettledMotionAt(speed);
        Host.RunWithSpeed(speed);
    });
    connect(&ProgressTimer, &QTimer::timeout, this, &TAnalysisWindow::ShowProgress);
    connect(ViewChoice, &QTabBar::currentChanged, this, &TAnalysisWindow::ShowView);
    connect(Map, &TRegimeMapPart::CellClicked, this,
            [this](double speed, std::size_t field, double value, const TSweepRequest& rowSweep, const TSweepRow& cell) {
                ShowSettledMotion(rowSweep, cell);
                Host.RunWithCell(speed, field, value);
            });
    connect(Map, &TRegimeMapPart::Finished, this, [this] {
        ProgressTimer.stop();
        ShowProgress();
        SetRunning(false);
        emit Finished();
    });
    ShowView(0);
    SetRunning(false);
}

void TAnalysisWindow::ShowView(int view)
{
    ViewChoice->setCurrentIndex(view);
    Plots->setCurrentIndex(view);
    Map->Inputs()->setVisible(view == 1);
}

TAnalysisWindow::~TAnalysisWindow()
{
    Control->Cancel = true;
    if (Worker.joinable()) Worker.join();
}

TSweepTexts TAnalysisWindow::Texts() const
{
    const auto text = [this](std::size_t i) { return Inputs[i]->text().toStdString(); };
    return {text(0), text(1), text(2), text(3)};
}

TSweepMode TAnalysisWindow::Mode() const
{
    const TSweepMode modes[] = {TSweepMode::FromRest, TSweepMode::ContinuedUp, TSweepMode::ContinuedDown};
    return modes[std::clamp(ModeChoice->currentIndex(), 0, 2)];
}

void TAnalysisWindow::Start()
{
    if (Running()) return;
    RunHandler(*Host.ErrorBox, [this] {
        // The same conversions, range check and messages as "Vykresli".
        if (ViewChoice->currentIndex() == 1) {
            Map->Start(Host.FieldTexts(), Texts(), Mode(), *Host.MessageBox);
            if (!Map->Running()) return;
            HideSettledMotion();  // it belonged to the picture before
            SetRunning(true);
            Progress->setValue(0);
            ProgressTimer.start(50);
            return;
        }
        const std::optional<TSweepRequest> request = ReadSweepRequest(Host.FieldTexts(), Texts(), Mode(), *Host.MessageBox);
        if (request) Begin(*request);
    }, [] {});
}

void TAnalysisWindow::Begin(const TSweepRequest& request)
{
    Request = request;
    Control = std::make_unique<TSweepControl>();
    SetRunning(true);
    Progress->setValue(0);
    Worker = std::thread([this, request, control = Control.get()] {
        std::vector<TSweepRow> rows = RunSweep(request, control);
        // Back on the window's thread as soon as the rows are there.
        QMetaObject::invokeMethod(this, [this, rows = std::move(rows)]() mutable { End(std::move(rows)); },
                                  Qt::QueuedConnection);
    });
    ProgressTimer.start(50);
}

void TAnalysisWindow::End(std::vector<TSweepRow> rows)
{
    Worker.join();
    ProgressTimer.stop();
    ShowProgress();
    HideSettledMotion();  // it belonged to the diagram before
    Drawn = Request;
    Plot->Show(std::move(rows), Request.Params, Request.Settings.From, Request.Settings.To);
    SetRunning(false);
    emit Finished();
}

void TAnalysisWindow::Cancel()
{
    Control->Cancel = true;
    Map->Cancel();
}

void TAnalysisWindow::ShowProgress()
{
    if (ViewChoice->currentIndex() == 1) {
        Progress->setValue(int(10000 * Map->Progress()));
        return;
    }
    const double total = double(TotalLaneSteps(Request));
    Progress->setValue(total > 0 ? int(10000 * double(Control->LaneStepsDone) / total) : 0);
}

void TAnalysisWindow::SetRunning(bool running)
{
    StartButton->setEnabled(!running);
    CancelButton->setEnabled(running);
    ViewChoice->setEnabled(!running);  // the bar and "Zrušiť" belong to what runs
}

void TAnalysisWindow::ShowSettledMotionAt(double speed)
{
    const std::vector<TSweepRow>& rows = Plot->Rows();
    const auto row = std::find_if(rows.begin(), rows.end(), [speed](const TSweepRow& r) { return r.Speed == speed; });
    if (row != rows.end()) ShowSettledMotion(Drawn, *row);
}

void TAnalysisWindow::ShowSettledMotion(const TSweepRequest& request, const TSweepRow& row)
{
    Settled->Show(request, row);
    if (!Settled->isHidden()) return;
    // The window grows by the part, as far as its screen lets it.
    Settled->show();
    layout()->activate();
    resize(size().expandedTo(sizeHint()));
    FitToScreen(*this);
}

void TAnalysisWindow::HideSettledMotion()
{
    if (Settled->isHidden()) return;
    const int width = Settled->width() + layout()->spacing();
    Settled->hide();
    layout()->activate();
    resize(std::max(minimumWidth(), this->width() - width), height());
}

// Closing the window stops a sweep under way; what it finished stays.
void TAnalysisWindow::closeEvent(QCloseEvent* event)
{
    Cancel();
    QWidget::closeEvent(event);
}

void TAnalysisWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (Fitted || event->spontaneous()) return;
    Fitted = true;
    FitToScreen(*this);
}
