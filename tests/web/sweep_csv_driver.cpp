// The native sweep and map beside the page's: the browser tests compare the
// CSV the analysis panel downloads with the one written here for the same
// texts, and the browser benchmark times the page's against this one, in the same run.
//
//   sweep_csv_driver csv OUT MODE F1 ... F8 S1 ... S4    SweepCsv of the sweep
//   sweep_csv_driver texts OUT MODE F1 ... F8 S1 ... S4  each row's read-out, one a line
//   sweep_csv_driver time REPS MODE F1 ... F8 S1 ... S4  one line per run: its milliseconds
//   sweep_csv_driver map OUT MODE PARAM F1 ... F8 S1 ... S4 M1 ... M3      MapCsv of the whole map
//   sweep_csv_driver maptime REPS MODE PARAM F1 ... F8 S1 ... S4 M1 ... M3 one line per map: its milliseconds
//   sweep_csv_driver mapmotion OUT MODE PARAM F1 ... F8 S1 ... S4 M1 ... M3 R C
//                                 SettledMotionCsv of the cell in row R, column C (from 0)
//   sweep_csv_driver motion OUT MODE F1 ... F8 S1 ... S4 I
//                                 SettledMotionCsv at the I-th speed (from 0)
//   sweep_csv_driver runscene OUT F1 ... F8 SPEED STATES
//                                 the mechanism playing "Vykresli"'s run: {"frames": its animation's
//                                 states at SPEED, "scenes": its shapes at the states STATES (e.g. 0,1,250)}
//   sweep_csv_driver motionscene OUT MODE F1 ... F8 S1 ... S4 I SPEED STATES
//                                 the same of the settled motion at the I-th speed
//
// PARAM indexes the map's parameters (0 a ... 4 m), M1 ... M3 the map's texts
// ("od", "do", count).
// MODE 0 from rest, 1 continued up, 2 continued down; F1 ... F8 the main
// fields' texts, S1 ... S4 the sweep's ("od", "do", count, steps). Texts that
// do not pass the checks: the message on standard error, exit status 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "model/app_error.h"
#include "model/message_box.h"
#include "runs/memory_sinks.h"
#include "runs/runs.h"
#include "scene/mechanism_scene.h"
#include "scene/playback.h"
#include "sweep/diagram_table.h"
#include "sweep/map_grid.h"
#include "sweep/settled_motion.h"
#include "sweep/sweep.h"
#include "sweep/sweep_csv.h"

namespace {

struct TStderrBox final : TMessageBox {
    void Show(std::string_view text) override { std::fprintf(stderr, "%.*s\n", int(text.size()), text.data()); }
};

std::optional<TSweepRequest> Request(int mode, char** texts)
{
    TFieldTexts fields;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = texts[i];
    const TSweepTexts sweep{texts[8], texts[9], texts[10], texts[11]};
    const TSweepMode modes[] = {TSweepMode::FromRest, TSweepMode::ContinuedUp, TSweepMode::ContinuedDown};
    TStderrBox box;
    return ReadSweepRequest(fields, sweep, modes[mode < 0 || mode > 2 ? 0 : mode], box);
}

// The regime map's commands; the map on every core, as the desktop runs it.
int MapCommand(int argc, char** argv)
{
    const bool motion = std::string_view(argv[1]) == "mapmotion";
    if (argc != (motion ? 22 : 20)) {
        std::fprintf(stderr, "usage: %s map OUT|maptime REPS MODE PARAM F1 ... F8 S1 ... S4 M1 ... M3 | mapmotion ... R C\n",
                     argv[0]);
        return 2;
    }
    TFieldTexts fields;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = argv[5 + i];
    const TSweepTexts sweep{argv[13], argv[14], argv[15], argv[16]};
    const TMapTexts map{argv[17], argv[18], argv[19]};
    const int mode = std::atoi(argv[3]);
    const TSweepMode modes[] = {TSweepMode::FromRest, TSweepMode::ContinuedUp, TSweepMode::ContinuedDown};
    TStderrBox box;
    const std::optional<TMapRequest> request =
        ReadMapRequest(fields, sweep, modes[mode < 0 || mode > 2 ? 0 : mode], std::size_t(std::atoi(argv[4])), map, box);
    if (!request) return 1;
    if (std::string_view(argv[1]) == "maptime") {
        for (int rep = std::atoi(argv[2]); rep > 0; --rep) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<TSweepRow> cells = RunRegimeMap(*request);
            const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
            std::printf("%.3f %zu\n", ms.count(), cells.size());
        }
        return 0;
    }
    TMapGrid grid(*request);
    const std::vector<TSweepRow> cells = RunRegimeMap(*request);
    std::string text;
    if (motion) {
        const std::size_t row = std::size_t(std::atoi(argv[20])), column = std::size_t(std::atoi(argv[21]));
        text = SettledMotionCsv(SettledMotionOf(MapRowRequest(*request, row), cells.at(row * grid.Columns() + column)));
    } else {
        for (std::size_t r = 0; r < grid.Rows(); ++r)
            for (std::size_t c = 0; c < grid.Columns(); ++c) grid.Put({r, c, cells[r * grid.Columns() + c]});
        text = MapCsv(grid);
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) return 3;
    return 0;
}

// The animation's frames of `track` at `speed`, and its shapes at the
// states `states` ("0,1,250") as an array of pictures, each an array of
// shapes with their numbers in full (%.17g: read back as the same doubles),
// for the page's to equal.
std::string SceneJson(const TMechanismTrack& track, double speed, const char* states)
{
    const TSceneScale scale = SceneScaleOf(track);
    std::string json = "{\"frames\":[";
    for (const std::size_t frame : AnimationFrames(track, speed)) json += std::to_string(frame) + ',';
    json.back() = ']';
    json += ",\"scenes\":[";
    const std::size_t start = json.size();
    char number[32];
    const auto add = [&](double value) { json.append(number, std::size_t(std::snprintf(number, sizeof number, "%.17g", value))); };
    for (const char* at = states; *at; at += *at == ',') {
        char* end = nullptr;
        const TScene scene = MechanismScene(track.Params, StateAt(track, std::strtoul(at, &end, 10)), scale);
        at = end;
        json += json.size() > start ? ",[" : "[";
        for (const TShape& shape : scene) {
            json += &shape == scene.data() ? "[" : ",[";
            for (const double value : {double(shape.Kind), double(shape.Part), double(shape.Stroke),
                                       shape.Fill ? double(*shape.Fill) : -1.0, shape.Width, double(shape.Align),
                                       double(shape.FontPixels)})
                add(value), json += ',';
            json += '[';
            for (const TScenePoint& point : shape.Points) add(point.X), json += ',', add(point.Y), json += ',';
            if (json.back() == ',') json.pop_back();
            json += "],\"" + shape.Text + "\"]";  // the picture's texts hold no quote or backslash
        }
        json += ']';
    }
    return json + "]}\n";
}

int SceneCommand(int argc, char** argv)
{
    const bool run = std::string_view(argv[1]) == "runscene";
    if (argc != (run ? 13 : 19)) {
        std::fprintf(stderr, "usage: %s runscene OUT F1 ... F8 SPEED STATES | motionscene OUT MODE F1 ... S4 I SPEED STATES\n",
                     argv[0]);
        return 2;
    }
    TMechanismTrack track;
    if (run) {
        TFieldTexts fields;
        for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = argv[3 + i];
        TMemoryLog log;
        TMemoryCharts charts;
        TRecordingBox box;
        RunFull(fields, {log, charts, box});
        track = TrackOfRun(CurrentParams(), LastTrajectory(), int(charts.Points[0].size()));
    } else {
        const std::optional<TSweepRequest> request = Request(std::atoi(argv[3]), argv + 4);
        if (!request) return 1;
        track = TrackOfSettledMotion(SettledMotionOf(*request, RunSweep(*request).at(std::atoi(argv[16]))));
    }
    const std::string text = SceneJson(track, std::atof(argv[argc - 2]), argv[argc - 1]);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) return 3;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]).ends_with("scene")) {
        DecimalSeparator = '.';
        try {
            return SceneCommand(argc, argv);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", MessageOf(e).c_str());
            return 1;
        }
    }
    if (argc > 1 && std::string_view(argv[1]).starts_with("map")) {
        DecimalSeparator = '.';
        try {
            return MapCommand(argc, argv);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", MessageOf(e).c_str());
            return 1;
        }
    }
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc != (command == "motion" ? 17 : 16)) {
        std::fprintf(stderr, "usage: %s csv|texts OUT|time REPS MODE F1 ... F8 S1 ... S4 | motion OUT MODE F1 ... S4 I\n",
                     argv[0]);
        return 2;
    }
    DecimalSeparator = '.';
    try {
        const std::optional<TSweepRequest> request = Request(std::atoi(argv[3]), argv + 4);
        if (!request) return 1;
        if (command == "csv" || command == "texts" || command == "motion") {
            const std::vector<TSweepRow> rows = RunSweep(*request);
            std::string text;
            if (command == "csv") text = SweepCsv(rows);
            else if (command == "motion") text = SettledMotionCsv(SettledMotionOf(*request, rows.at(std::atoi(argv[16]))));
            else
                for (const TSweepRow& row : rows) text += SweepRowText(row) + '\n';
            std::FILE* out = std::fopen(argv[2], "wb");
            if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) return 3;
            return 0;
        }
        // The whole sweep on every core, as the desktop runs it.
        for (int rep = std::atoi(argv[2]); rep > 0; --rep) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<TSweepRow> rows = RunSweep(*request);
            const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
            std::printf("%.3f %zu\n", ms.count(), rows.size());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", MessageOf(e).c_str());
        return 1;
    }
}
