// The settled-motion part of the analysis window: after the default sweep
// (200 speeds x 100,000 steps from rest), a click on a speed of the diagram
// until the part's two charts are drawn and painted (the main window runs
// that speed on the same click, as a user's click does), and the engine
// alone (sweep/settled_motion.h) at those speeds. The speeds clicked in turn
// cover the regimes: stick-slip, pure slip near its end, growth, decay.
// Offscreen on a 1920x1080 screen unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "bench/bench_timing.h"
#include "bench/paint_counter.h"
#include "model/param_table.h"
#include "runs/memory_sinks.h"
#include "runs/sim_state.h"
#include "ui/form1.h"
#include "ui/program_settings.h"

namespace {

struct TCountingErrorBox final : TErrorBox {
    int Shown = 0;
    void Show(std::string_view) override { ++Shown; }
};

// A left click at `at`, as the mouse gives it.
void Click(QWidget* widget, QPoint at)
{
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Rows of the default sweep: 1, 10, 23, 25 and 30 m/s.
constexpr std::size_t ClickedRows[] = {0, 62, 152, 165, 199};

// The main window with its analysis window after the default sweep.
struct TSweptWindow {
    TRecordingBox Messages;
    TCountingErrorBox Errors;
    std::unique_ptr<TForm1> Form;
    TAnalysisWindow* Analysis = nullptr;

    TSweptWindow()
    {
        ResetSimulationState();
        Form = std::make_unique<TForm1>(Messages, Errors);
        Form->show();
        Form->findChild<QPushButton*>(QStringLiteral("Button5"))->click();
        Analysis = Form->Analysis();
        Analysis->Start();
        while (Analysis->Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

void BM_SettledMotionAfterClick(benchmark::State& state)
{
    TSweptWindow w;
    TSweepDiagram* diagram = w.Analysis->Diagram();
    TSettledMotionView* part = w.Analysis->SettledMotion();
    TPaintCounter paints;
    for (QWidget* chart : {static_cast<QWidget*>(part->PhaseChart()), static_cast<QWidget*>(part->TimeChart())})
        paints.Watch(chart);
    std::vector<double> times;
    std::size_t next = 0;
    for (auto _ : state) {
        const TSweepRow& row = diagram->Rows().at(ClickedRows[next++ % std::size(ClickedRows)]);
        const QPoint at(qRound(diagram->xAxis->coordToPixel(row.Speed)), qRound(diagram->yAxis->coordToPixel(row.XMax)));
        const int phase = part->PhaseChart()->ReplotCount(), time = part->TimeChart()->ReplotCount();
        const int phasePaints = paints.Counts[part->PhaseChart()], timePaints = paints.Counts[part->TimeChart()];
        const auto shown = [&] {
            return part->PhaseChart()->ReplotCount() > phase && part->TimeChart()->ReplotCount() > time &&
                   paints.Counts[part->PhaseChart()] > phasePaints && paints.Counts[part->TimeChart()] > timePaints;
        };
        const auto begin = TSteady::now();
        Click(diagram, at);
        for (int spins = 0; !shown() && spins < 1000; ++spins) QCoreApplication::processEvents();
        times.push_back(SecondsSince(begin));
        state.SetIterationTime(times.back());
        if (!shown() || part->Motion().Speed() != row.Speed) {
            state.SkipWithError("a click did not show that speed's settled motion");
            return;
        }
    }
    if (w.Errors.Shown || !w.Messages.Shown.empty()) state.SkipWithError("a box was shown");
    state.counters["median_ms"] = Median(times) * 1e3;
    state.counters["slowest_ms"] = *std::max_element(times.begin(), times.end()) * 1e3;
}
BENCHMARK(BM_SettledMotionAfterClick)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(25)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The engine alone at the same speeds, one after the other.
void BM_SettledMotionEngine(benchmark::State& state)
{
    TSweptWindow w;
    const std::vector<TSweepRow>& rows = w.Analysis->Diagram()->Rows();
    const TSweepRequest request = MakeSweepRequest(StartParams(), TSweepSettings{});
    std::size_t next = 0;
    for (auto _ : state) {
        const TSettledMotion motion = SettledMotionOf(request, rows.at(ClickedRows[next++ % std::size(ClickedRows)]));
        benchmark::DoNotOptimize(motion.T.data());
    }
}
BENCHMARK(BM_SettledMotionEngine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OSCILATOR_SOURCE_DIR "/tests/offscreen_1920x1080.json");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    QApplication application(argc, argv);
    ApplyProgramSettings();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
