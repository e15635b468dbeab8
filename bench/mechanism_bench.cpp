// Speed of the mechanism window, offscreen: one frame painted (the picture of
// a state into the window's view at its least size) beside one chart drawn
// anew after the same run, and "Uložiť animáciu…" of a 10-second loop at 25
// frames a second beside drawing its frames alone. Medians of repeated runs.
// With --write-gif PATH it saves, through the window's own "Uložiť
// animáciu…", the settled motion of the start values at 10 m/s played from
// the analysis window, at the default speed (docs/mechanism.gif), and
// measures nothing.
#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/all_or_none_files.h"
#include "runs/memory_sinks.h"
#include "model/param_table.h"
#include "runs/sim_state.h"
#include "sweep/sweep.h"
#include "ui/settled_motion_view.h"
#include "scene/mechanism_scene.h"
#include "scene/playback.h"
#include "ui/form1.h"
#include "ui/mechanism_animation.h"
#include "ui/scene_painter.h"

namespace {

using TSteady = std::chrono::steady_clock;

double SecondsSince(TSteady::time_point start) { return std::chrono::duration<double>(TSteady::now() - start).count(); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct TQuietErrorBox final : TErrorBox {
    void Show(std::string_view text) override { std::fprintf(stderr, "error: %.*s\n", int(text.size()), text.data()); }
};

void Settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// 10 model seconds in 1000 steps of 0.01, taken as one whole loop.
TMechanismTrack TenSecondLoop(TForm1& form)
{
    form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("1000"));
    form.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("0.01"));
    form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    Settle();
    TMechanismTrack track = form.Mechanism()->Track();
    track.Periodic = true;
    track.MainRun = false;
    return track;
}

// "Analýza", the settled motion at 10 m/s shown, "Prehrať", "Uložiť animáciu…".
int WriteGif(TForm1& form, const char* path)
{
    form.SetSaveFileChooser([path](const TSaveFileRequest&, QString&) { return QString::fromLocal8Bit(path); });
    form.findChild<QPushButton*>(QStringLiteral("Button5"))->click();
    const TSweepRequest request = MakeSweepRequest(StartParams(), TSweepSettings{10, 11, 2, 100000});
    form.Analysis()->ShowSettledMotion(request, RunSweep(request).at(0));
    Settle();
    form.Analysis()->SettledMotion()->findChild<QPushButton*>(QStringLiteral("SettledPlay"))->click();
    Settle();
    form.Mechanism()->SaveAnimation();
    std::printf("%s: %zu frames at %g s/s\n", path, AnimationFrames(form.Mechanism()->Track(), form.Mechanism()->Speed()).size(),
                form.Mechanism()->Speed());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TRecordingBox messages;
    TQuietErrorBox errors;
    TForm1 form(messages, errors);
    form.show();
    Settle();
    if (argc == 3 && std::strcmp(argv[1], "--write-gif") == 0) return WriteGif(form, argv[2]);

    // One frame: the picture of the next state painted into the view at once.
    form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    form.findChild<QPushButton*>(QStringLiteral("Button7"))->click();
    Settle();
    TMechanismWindow& window = *form.Mechanism();
    window.SetPlaying(false);
    std::vector<double> frame, chart;
    for (int round = 0; round < 5; ++round) {
        for (std::size_t i = 0; i < window.Track().Count(); ++i) {
            const auto start = TSteady::now();
            window.ShowStep(i);
            window.View()->repaint();
            frame.push_back(SecondsSince(start));
        }
        for (int i = 0; i < 50; ++i) {
            const auto start = TSteady::now();
            form.Chart(1)->replot(QCustomPlot::rpImmediateRefresh);
            chart.push_back(SecondsSince(start));
        }
    }
    std::printf("frame painted: median %.3f ms (%zu frames); one chart drawn anew: %.3f ms; ratio %.2f\n",
                Median(frame) * 1e3, frame.size(), Median(chart) * 1e3, Median(frame) / Median(chart));

    // "Uložiť animáciu…" of a 10-second loop at 1 s/s: 250 frames.
    const TMechanismTrack loop = TenSecondLoop(form);
    const TSceneScale scale = SceneScaleOf(loop);
    std::vector<double> save, paint;
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("loop.gif")).toStdString();
    std::size_t bytes = 0;
    for (int round = 0; round < 5; ++round) {
        auto start = TSteady::now();
        const std::string gif = MechanismGif(loop, 1);
        WriteFileAllOrNone(path, gif);
        save.push_back(SecondsSince(start));
        bytes = gif.size();
        start = TSteady::now();
        for (const std::size_t i : AnimationFrames(loop, 1))
            (void)SceneImage(MechanismScene(loop.Params, StateAt(loop, i), scale), false);
        paint.push_back(SecondsSince(start));
    }
    std::printf("10-second loop saved as a GIF (%zu frames, %zu bytes): median %.3f s; its frames drawn alone: %.3f s; "
                "ratio %.2f\n",
                AnimationFrames(loop, 1).size(), bytes, Median(save), Median(paint), Median(save) / Median(paint));
    return 0;
}
