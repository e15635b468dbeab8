// Speed of the window: clicks in the real TForm1 until what they change is on
// the screen, "Vykresli" + "Ulož" beside a plotting script doing the same job,
// and start-up to the first painted window and peak memory, offscreen and
// under Xvfb, beside the start-up of an empty Qt window of the same size: the
// least any Qt Widgets program pays on this machine and X server. The clicks
// run offscreen on a 1920x1080 screen (the whole window shows) unless
// QT_QPA_PLATFORM says otherwise; saves go into a new directory under TMPDIR
// (/tmp unless set). Start-up and memory are measured in child processes that
// run what the program's main runs.
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "bench/bench_timing.h"
#include "bench/child_process.h"
#include "bench/paint_counter.h"
#include "runs/memory_sinks.h"
#include "runs/sim_state.h"
#include "ui/app_icon.h"
#include "model/chart_table.h"
#include "ui/form1.h"
#include "ui/point_readout.h"
#include "ui/program_settings.h"
#include "ui/qt_text.h"
#include "ui/qt_translation.h"

namespace {

struct TFailingErrorBox final : TErrorBox {
    std::string Last;
    void Show(std::string_view text) override { Last = text; }
};

// A temporary directory that is the current one while it lives: the window
// saves into the directory it was started in.
struct TSaveDirectory {
    QTemporaryDir Dir;
    QString Previous = QDir::currentPath();
    TSaveDirectory() { QDir::setCurrent(Dir.path()); }
    ~TSaveDirectory() { QDir::setCurrent(Previous); }
    int FileCount() const { return int(QDir(Dir.path()).entryList(QDir::Files).size()); }
    void Empty() const
    {
        QDir dir(Dir.path());
        for (const QString& name : dir.entryList(QDir::Files)) dir.remove(name);
    }
};

// A distinct stamp for every save: save n is n seconds after 1 Jan 2009 00:00.
TClockReading StampOfSave(int n)
{
    return {2009, 1, 1 + n / 86400 % 28, n / 3600 % 24, n / 60 % 60, n % 60};
}

struct TBenchForm {
    TRecordingBox Messages;
    TFailingErrorBox Errors;
    std::unique_ptr<TForm1> Form;
    TPaintCounter Paints;
    int Saves = 0;
    bool NotShown = false;

    explicit TBenchForm(const char* stepCount)
    {
        ResetSimulationState();
        Form = std::make_unique<TForm1>(Messages, Errors);
        Form->SetClock([this] { return StampOfSave(Saves); });
        Form->show();
        Control<QLineEdit>("Edit1")->setText(QString::fromLatin1(stepCount));
        for (int slot = 1; slot <= 4; ++slot) Paints.Watch(Form->Chart(slot));
        Paints.Watch(Control<QPlainTextEdit>("Memo1")->viewport());
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    template <class T>
    T* Control(const char* name) const
    {
        return Form->findChild<T*>(QLatin1String(name));
    }
    QPushButton* Button(const char* name) const { return Control<QPushButton>(name); }
    // The next "Vykresli" computes other data than the last: the transport
    // velocity alternates between 10 and 9.5 m/s, so no text, point or
    // picture of the previous run can serve again.
    void ChangeRun()
    {
        QLineEdit* velocity = Control<QLineEdit>("Edit3");
        velocity->setText(velocity->text() == QLatin1String("10") ? QStringLiteral("9.5") : QStringLiteral("10"));
    }
    int Replots() const
    {
        int replots = 0;
        for (int slot = 1; slot <= 4; ++slot) replots += Form->Chart(slot)->ReplotCount();
        return replots;
    }
    // A click, then the event loop until each chart has drawn itself once and
    // the charts and the output area have been painted: the click's result is
    // on the screen. Returns the seconds that took.
    double ClickAndShow(QPushButton* button)
    {
        const int replots = Replots();
        const std::map<QObject*, int> paints = Paints.Counts;
        const auto shown = [&] {
            for (const auto& [widget, count] : paints)
                if (Paints.Counts[widget] == count) return false;
            return Replots() >= replots + 4;
        };
        const auto start = TSteady::now();
        button->click();
        for (int spins = 0; !shown() && spins < 1000; ++spins) QCoreApplication::processEvents();
        const double seconds = SecondsSince(start);
        NotShown = NotShown || !shown() || Replots() != replots + 4;
        return seconds;
    }
    // "Ulož" under the next save's stamp; returns the seconds the click took.
    double Save()
    {
        ++Saves;
        const auto start = TSteady::now();
        Button("Button2")->click();
        return SecondsSince(start);
    }
    bool Failed(benchmark::State& state) const
    {
        if (!Errors.Last.empty()) state.SkipWithError(Errors.Last.c_str());
        else if (!Messages.Shown.empty()) state.SkipWithError(Messages.Shown.front().c_str());
        else if (NotShown) state.SkipWithError("a click did not draw each chart once and paint what it changed");
        return !Errors.Last.empty() || !Messages.Shown.empty() || NotShown;
    }
};

int LineCount(const std::string& text)
{
    int n = 0;
    for (std::size_t i = text.find("\r\n"); i != std::string::npos; i = text.find("\r\n", i + 2)) ++n;
    return n;
}

// "Vykresli" with N = 1000, each a run with other data than the last: from
// the click until the output area holds 1010 lines and the four charts have
// been drawn once, all of it painted. The time is the mean of the clicks; the
// counter median_ms their median (a click the machine stalls moves only the mean).
void BM_VykresliN1000(benchmark::State& state)
{
    TBenchForm b("1000");
    std::vector<double> times;
    for (auto _ : state) {
        b.ChangeRun();
        times.push_back(b.ClickAndShow(b.Button("Button1")));
        state.SetIterationTime(times.back());
    }
    if (b.Failed(state)) return;
    const int lines = LineCount(LogTextOf(b.Control<QPlainTextEdit>("Memo1")->toPlainText()));
    if (lines != 1010) state.SkipWithError("output area does not hold 1010 lines");
    state.counters["lines"] = lines;
    state.counters["median_ms"] = Median(times) * 1e3;
}
BENCHMARK(BM_VykresliN1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// One "Krokuj" click with N = 1000, until its point and line are painted. The
// iterations walk through whole step sequences (after one untimed sequence):
// the time is the mean over every click index, and the counters give the
// median time at clicks 1, 500 and 1000 and at the slowest index.
void BM_KrokujN1000(benchmark::State& state)
{
    constexpr int Steps = 1000;
    TBenchForm b("1000");
    QPushButton* const krokuj = b.Button("Button3");
    for (int i = 0; i < Steps; ++i) b.ClickAndShow(krokuj);
    std::vector<std::vector<double>> byIndex(Steps + 1);
    for (auto _ : state) {
        const double seconds = b.ClickAndShow(krokuj);
        state.SetIterationTime(seconds);
        byIndex[std::clamp(Sim.StepIndex, 0, Steps)].push_back(seconds);
    }
    if (b.Failed(state)) return;
    int slowest = 1;
    for (int i = 1; i <= Steps; ++i)
        if (Median(byIndex[i]) > Median(byIndex[slowest])) slowest = i;
    state.counters["click1_ms"] = Median(byIndex[1]) * 1e3;
    state.counters["click500_ms"] = Median(byIndex[500]) * 1e3;
    state.counters["click1000_ms"] = Median(byIndex[Steps]) * 1e3;
    state.counters["slowest_ms"] = Median(byIndex[slowest]) * 1e3;
    state.counters["slowest_click"] = slowest;
}
BENCHMARK(BM_KrokujN1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// "Ulož" after a 1000-step run, as a user saves: each save follows its own
// "Vykresli" (untimed) and writes five new files, flushed to the disk, into
// an emptied directory.
void BM_UlozAfter1000StepRun(benchmark::State& state)
{
    TSaveDirectory dir;
    TBenchForm b("1000");
    std::vector<double> times;
    for (auto _ : state) {
        b.ClickAndShow(b.Button("Button1"));
        dir.Empty();
        times.push_back(b.Save());
        state.SetIterationTime(times.back());
        if (dir.FileCount() != 5) {
            state.SkipWithError("a save did not write five files");
            return;
        }
    }
    if (!b.Failed(state)) state.counters["median_ms"] = Median(times) * 1e3;
}
BENCHMARK(BM_UlozAfter1000StepRun)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The read-out under the mouse after a 1000-step run, in the velocity-over-
// position chart, whose x strips hold the most points: finding the nearest
// point and forming its text, at each point in turn (slightly off centre).
void BM_ReadoutAfter1000StepRun(benchmark::State& state)
{
    TBenchForm b("1000");
    b.ClickAndShow(b.Button("Button1"));
    const TChartPanel& chart = *b.Form->Chart(2);
    const QString x = QtText(ChartOfSlot(2).XQuantity), y = QtText(ChartOfSlot(2).YQuantity);
    int index = 0, found = 0;
    for (auto _ : state) {
        const QPointF p = chart.PointAt(index);
        const QPointF at(chart.xAxis->coordToPixel(p.x()) + 2, chart.yAxis->coordToPixel(p.y()) - 1);
        if (const auto nearest = NearestPoint(chart, at)) {
            benchmark::DoNotOptimize(ReadoutText(chart.PointAt(*nearest), x, y));
            ++found;
        }
        index = (index + 1) % chart.PointCount();
    }
    if (b.Failed(state)) return;
    if (found != int(state.iterations())) state.SkipWithError("a point was not found under itself");
}
BENCHMARK(BM_ReadoutAfter1000StepRun)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// "Analýza" with its start values (200 speeds x 100,000 steps from rest):
// from the click on "Spustiť" until the diagram is drawn and painted.
void BM_AnalysisDefaultSweep(benchmark::State& state)
{
    TBenchForm b("500");
    b.Button("Button5")->click();
    TAnalysisWindow* analysis = b.Form->Analysis();
    TSweepDiagram* diagram = analysis->Diagram();
    TPaintCounter paints;
    paints.Watch(diagram);
    QPushButton* start = analysis->findChild<QPushButton*>(QStringLiteral("SweepStart"));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    std::vector<double> times;
    for (auto _ : state) {
        const int replots = diagram->ReplotCount(), painted = paints.Counts[diagram];
        const auto begin = TSteady::now();
        start->click();
        while ((analysis->Running() || diagram->ReplotCount() == replots || paints.Counts[diagram] == painted) &&
               SecondsSince(begin) < 30)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        times.push_back(SecondsSince(begin));
        state.SetIterationTime(times.back());
    }
    if (b.Failed(state)) return;
    if (diagram->Rows().size() != 200) state.SkipWithError("the diagram does not show 200 speeds");
    state.counters["median_ms"] = Median(times) * 1e3;
}
BENCHMARK(BM_AnalysisDefaultSweep)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// --- Against the plotting script ---------------------------------------------

std::string EnvironmentOr(const char* name, const std::string& otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? value : otherwise;
}

// The script (bench/matplotlib_peer.py unless OSCILATOR_PEER_SCRIPT names
// another) run by Debian's python3 with python3-matplotlib
// (OSCILATOR_PEER_PYTHON to use another). It times its own job in-process over
// `runs` runs and prints the median of all but the first; returns that in
// seconds, or 0 on failure (with `error` set).
double PeerSeconds(int runs, std::string& error)
{
    const std::string script =
        EnvironmentOr("OSCILATOR_PEER_SCRIPT", OSCILATOR_SOURCE_DIR "/bench/matplotlib_peer.py");
    const std::string python = EnvironmentOr("OSCILATOR_PEER_PYTHON", "/usr/bin/python3");
    if (access(script.c_str(), R_OK) != 0) {
        error = "no plotting script at " + script + " (set OSCILATOR_PEER_SCRIPT)";
        return 0;
    }
    const TChildResult result = RunProcess({python, script, std::to_string(runs)}, EnvironmentWith({}), 1);
    const std::size_t at = result.Output.find("median ");
    if (!result.Ok || at == std::string::npos) {
        error = "the plotting script failed: " + result.Output;
        return 0;
    }
    return std::strtod(result.Output.c_str() + at + 7, nullptr) / 1e3;
}

// "Vykresli" with N = 1000 (other data each time) until shown, then "Ulož"
// into five new files, the same job as the plotting script's; each repetition first runs the script
// (7 runs) and then 30 of ours, side by side. Counters: the script's median,
// ours, and how many times faster ours is.
void BM_VykresliUlozAgainstPlottingScript(benchmark::State& state)
{
    std::string error;
    const double peer = PeerSeconds(7, error);
    if (peer <= 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    TSaveDirectory dir;
    TBenchForm b("1000");
    std::vector<double> ours;
    for (auto _ : state) {
        dir.Empty();
        b.ChangeRun();
        const double seconds = b.ClickAndShow(b.Button("Button1")) + b.Save();
        state.SetIterationTime(seconds);
        ours.push_back(seconds);
    }
    if (b.Failed(state)) return;
    state.counters["script_ms"] = peer * 1e3;
    state.counters["ours_ms"] = Median(ours) * 1e3;
    state.counters["times_faster"] = peer / Median(ours);
}
BENCHMARK(BM_VykresliUlozAgainstPlottingScript)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// --- Child processes: start-up and memory, offscreen and under Xvfb -----------

enum class TScreen { Offscreen, Xvfb };

// This program in a child mode on `screen`; the child reports on descriptor 3.
TChildResult RunChild(const char* mode, TScreen screen, std::string& error)
{
    std::vector<std::string> environment = EnvironmentWith({});
    if (screen == TScreen::Xvfb) {
        const std::string display = XvfbDisplay();
        if (display.empty()) {
            error = "Xvfb could not be started";
            return {};
        }
        environment = EnvironmentWith({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display});
    }
    TChildResult result = RunProcess({"/proc/self/exe", mode}, environment, 3);
    if (!result.Ok) error = std::string(mode) + " child failed";
    return result;
}

// Process start (exec, loading Qt) until the child's window has been painted
// once; `mode` says which window.
void TimeStartup(benchmark::State& state, const char* mode, TScreen screen)
{
    for (auto _ : state) {
        std::string error;
        const TChildResult r = RunChild(mode, screen, error);
        if (!r.Ok) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(r.Seconds);
    }
}

void StartupRuns(benchmark::internal::Benchmark* b)
{
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
}

// The program's window.
void BM_StartupToWindowShown(benchmark::State& state, TScreen screen)
{
    TimeStartup(state, "--child-startup", screen);
}
BENCHMARK_CAPTURE(BM_StartupToWindowShown, offscreen, TScreen::Offscreen)->Apply(StartupRuns);
BENCHMARK_CAPTURE(BM_StartupToWindowShown, xvfb, TScreen::Xvfb)->Apply(StartupRuns);

// A bare QWidget of the window's size: what loading Qt, connecting to the
// screen and painting once cost before the program does anything of its own.
void BM_StartupEmptyQtWindow(benchmark::State& state, TScreen screen)
{
    TimeStartup(state, "--child-empty-window", screen);
}
BENCHMARK_CAPTURE(BM_StartupEmptyQtWindow, offscreen, TScreen::Offscreen)->Apply(StartupRuns);
BENCHMARK_CAPTURE(BM_StartupEmptyQtWindow, xvfb, TScreen::Xvfb)->Apply(StartupRuns);

// Peak resident memory of a process that started the window and ran
// "Vykresli" with N = 1000.
void BM_PeakRssAfter1000StepRun(benchmark::State& state, TScreen screen)
{
    double megabytes = 0;
    for (auto _ : state) {
        std::string error;
        const TChildResult r = RunChild("--child-rss", screen, error);
        if (!r.Ok) {
            state.SkipWithError(error.c_str());
            return;
        }
        megabytes = std::stod(r.Output) / 1024.0;
    }
    state.counters["peak_rss_MB"] = megabytes;
}
BENCHMARK_CAPTURE(BM_PeakRssAfter1000StepRun, offscreen, TScreen::Offscreen)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_PeakRssAfter1000StepRun, xvfb, TScreen::Xvfb)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void Report(const std::string& text)
{
    const ssize_t written = write(3, text.data(), text.size());
    (void)written;
    close(3);
}

// What app/main.cpp does before its message loop.
void SetUpApplication(QApplication& application)
{
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.oscilator.Oscilator"));
    InstallQtTranslation(application);
    application.setWindowIcon(AppIcon());
    ApplyProgramSettings();
}

// The first paint of any of a window's widgets (the window itself may have
// nothing of its own to paint), watched application-wide: once its paint pass
// is over, the parent is told and the program ends.
struct TFirstPaint final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !Seen && watched->isWidgetType()) {
            Seen = true;
            QTimer::singleShot(0, [] {
                Report("shown");
                QCoreApplication::quit();
            });
        }
        return false;
    }
    bool Seen = false;
};

// The program's main, plus a note to the parent once the window has painted.
int ChildStartup(int argc, char** argv)
{
    QApplication application(argc, argv);
    SetUpApplication(application);
    TForm1 Form1;
    TFirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    Form1.show();
    return application.exec();
}

// An empty window of the program's window's size, shown the same way.
int ChildEmptyWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1400, 803);
    TFirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    window.show();
    return application.exec();
}

int ChildRss(int argc, char** argv)
{
    QApplication application(argc, argv);
    SetUpApplication(application);
    TForm1 Form1;
    Form1.show();
    QCoreApplication::processEvents();
    Form1.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("1000"));
    Form1.findChild<QPushButton*>("Button1")->click();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Report(std::to_string(usage.ru_maxrss));  // kilobytes
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OSCILATOR_SOURCE_DIR "/tests/offscreen_1920x1080.json");
    if (argc == 2 && std::strcmp(argv[1], "--child-startup") == 0) return ChildStartup(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--child-rss") == 0) return ChildRss(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--child-empty-window") == 0) return ChildEmptyWindow(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    QApplication application(argc, argv);
    ApplyProgramSettings();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
