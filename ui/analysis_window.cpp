#include "ui/analysis_window.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "frontend/key_filter.h"
#include "model/chart_readout.h"
#include "runs/number_text.h"
#include "sweep/sweep_csv.h"
#include "sweep/diagram_table.h"
#include "sweep/sweep_texts.h"
#include "ui/program_settings.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"

namespace {

std::u16string_view TextOf(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

TEditField* MakeInput(const TSweepInputRow& row, const char* name)
{
    auto* field = new TEditField(QtText(row.StartText));
    field->setObjectName(QLatin1String(name));
    field->setToolTip(QtText(row.Hint));
    field->setToolTipDuration(HintDuration);
    field->setAccessibleName(QtText(row.Label).remove(u':'));
    field->setAccessibleDescription(field->toolTip());
    const TFilterKind filter = row.Filter;
    field->SetKeyPressHandler([field, filter](QObject* /*Sender*/, char16_t& Key) {
        const char16_t separator = static_cast<unsigned char>(DecimalSeparator);
        if (!KeyPasses(filter, Key, TextOf(field->text()), field->SelStart(), separator)) Key = 0;
    });
    return field;
}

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
        Inputs[i] = MakeInput(SweepInputs[i], names[i]);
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

    auto* controls = new QVBoxLayout;
    controls->addLayout(inputs);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StartButton);
    buttons->addWidget(CancelButton);
    controls->addLayout(buttons);
    controls->addWidget(Progress);
    controls->addStretch();

    Plot = new TSweepDiagram;
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(controls);
    whole->addWidget(Plot);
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
    SetRunning(false);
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

void TAnalysisWindow::Cancel() { Control->Cancel = true; }

void TAnalysisWindow::ShowProgress()
{
    const double total = double(TotalLaneSteps(Request));
    Progress->setValue(total > 0 ? int(10000 * double(Control->LaneStepsDone) / total) : 0);
}

void TAnalysisWindow::SetRunning(bool running)
{
    StartButton->setEnabled(!running);
    CancelButton->setEnabled(running);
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
