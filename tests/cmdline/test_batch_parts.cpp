// oscilator-batch's help in Slovak, read from the tables, its version, and
// the progress line.
#include <gtest/gtest.h>

#include "batch_process.h"
#include "cmdline/key_help.h"
#include "cmdline/progress_bar.h"
#include "frontend/utf8_text.h"

namespace {

TEST(BatchHelp, NamesEveryKeyWithItsLabelRangeAndStartTextInSlovak)
{
    const TBatchResult top = RunBatchProgram({"--help"});
    EXPECT_EQ(top.Status, 0);
    EXPECT_NE(top.Out.find("Použitie: oscilator-batch PRÍKAZ [KĽÚČE] [VOĽBY]\n"), std::string::npos) << top.Out;
    EXPECT_NE(top.Out.find("\nPríkazy:\n  run "), std::string::npos) << top.Out;
    EXPECT_NE(top.Out.find("\n  sweep "), std::string::npos) << top.Out;
    EXPECT_NE(top.Out.find("\n  map "), std::string::npos) << top.Out;

    const TBatchResult run = RunBatchProgram({"run", "--help"});
    const TBatchResult sweep = RunBatchProgram({"sweep", "-h"});
    const TBatchResult map = RunBatchProgram({"map", "-h"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(sweep.Status, 0);
    EXPECT_EQ(map.Status, 0);
    EXPECT_NE(run.Out.find("Použitie: oscilator-batch run [KĽÚČE] [VOĽBY]\n"), std::string::npos) << run.Out;
    for (const TExerciseKey& key : ExerciseKeys()) {
        const std::string row = "  --" + std::string(key.Name) + " HODNOTA";
        EXPECT_EQ(run.Out.find(row) != std::string::npos, key.Kind == TExerciseKeyKind::Field) << key.Name;
        const bool sweeps = key.Kind == TExerciseKeyKind::Field || key.Kind == TExerciseKeyKind::SweepInput ||
                            key.Kind == TExerciseKeyKind::SweepMode;
        EXPECT_EQ(sweep.Out.find(row) != std::string::npos, sweeps) << key.Name;
        // The view is the window's and the page's alone; the map takes every other key.
        const bool maps = key.Kind != TExerciseKeyKind::SweepView;
        EXPECT_EQ(map.Out.find(row) != std::string::npos, maps) << key.Name;
        if (!maps) continue;
        // The help wraps long lines: compare its words.
        std::string words;
        for (std::size_t at = map.Out.find(row) + row.size(); at < map.Out.size(); ++at) {
            if (map.Out.compare(at, 4, "\n  -") == 0 || map.Out.compare(at, 2, "\n\n") == 0) break;
            if (map.Out[at] == '\n' || map.Out[at] == ' ') {
                if (!words.empty() && words.back() != ' ') words += ' ';
            } else {
                words += map.Out[at];
            }
        }
        EXPECT_EQ(words.substr(words.find_first_not_of(' ')), KeyHelp(key)) << key.Name;
    }
    const std::string outs[] = {top.Out, run.Out, sweep.Out, map.Out};
    for (const char* english : {"Usage", "OPTIONS", "Options", "Subcommands", "SUBCOMMAND", "REQUIRED", "TEXT",
                                "Positionals", "Print this help"})
        for (const std::string& out : outs) EXPECT_EQ(out.find(english), std::string::npos) << english;
    for (const std::string& out : outs)
        for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(CodePointsOf(out.substr(start, end - start)).size(), 79u) << out.substr(start, end - start);

    EXPECT_EQ(KeyHelp(*ExerciseKeyNamed("StepCount")), "počet krokov: celé číslo <0; 1000>, na začiatku 500");
    EXPECT_EQ(KeyHelp(*ExerciseKeyNamed("StepSize")),
              "veľkosť kroku: číslo (-0.10001; 0.10001) okrem 0, na začiatku 0.1");
    EXPECT_EQ(KeyHelp(*ExerciseKeyNamed("Mass")), "hmotnosť [kg]: číslo <0; 10000>, na začiatku 1");
    EXPECT_EQ(KeyHelp(*ExerciseKeyNamed("SweepFrom")), "rýchlosť pásu od [m/s]: číslo <-1000; 1000>, na začiatku 1");
    EXPECT_EQ(KeyHelp(*ExerciseKeyNamed("SweepSteps")),
              "počet krokov na rýchlosť: celé číslo <10; 10000000>, na začiatku 100000");
    EXPECT_EQ(KeyHelp(*ExerciseKeyNamed("SweepMode")),
              "spôsob: „od pokoja“, „nadväzne nahor“, „nadväzne nadol“ (skrátene pokoj, nahor, nadol), "
              "na začiatku „od pokoja“");
    EXPECT_EQ(KeyHelp(*ExerciseKeyNamed("MapFrom")), "parameter od: číslo v rozsahu poľa parametra mapy, na začiatku 0.0005");
    EXPECT_EQ(KeyHelp(*ExerciseKeyNamed("MapCount")), "počet hodnôt parametra: celé číslo <2; 500>, na začiatku 25");

    const TBatchResult version = RunBatchProgram({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "oscilator-batch 1.0\n");
}

TEST(BatchProgress, TheLineShowsTheBarTheStepsAndTheTimeLeft)
{
    EXPECT_EQ(ProgressText(0, 20000000, 0.1), "[................]   0 %  0 z 20 000 000 krokov, zostáva …");
    EXPECT_EQ(ProgressText(5000000, 20000000, 2), "[####............]  25 %  5 000 000 z 20 000 000 krokov, zostáva 6 s");
    EXPECT_EQ(ProgressText(1000, 200000, 1), "[................]   0 %  1 000 z 200 000 krokov, zostáva 3 min 19 s");
    EXPECT_EQ(ProgressText(200000, 200000, 1), "[################] 100 %  200 000 z 200 000 krokov, zostáva 0 s");
}

}  // namespace
