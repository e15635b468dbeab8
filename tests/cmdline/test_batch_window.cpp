// oscilator-batch against the real window, offscreen: "run" writes the bytes
// "Ulož" saves after "Vykresli" with the same fields (the number texts'
// edge cases and the runs that end with an error box included), "sweep" and
// "map" the bytes the analysis diagram's and the map's "Uložiť body ako CSV…"
// save.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <array>
#include <fstream>
#include <iterator>
#include <span>

#include "batch_process.h"
#include "ui/form_fixture.h"
#include "ui/regime_map_part.h"

namespace {

std::string ReadFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BatchAgainstWindow : public FormTest {
protected:
    // A window of its own in `dir`, as if started there.
    void BuildIn(const QTemporaryDir& dir)
    {
        const QString saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        ResetSimulationState();
        BuildWindow();
        QDir::setCurrent(saved);
        Form->SetClock([] { return TClockReading{2009, 1, 5, 8, 7, 6}; });
    }
    // Types each input's text into the analysis window and adds its key to `args`.
    static void TypeInputs(TAnalysisWindow& window, std::span<const std::array<const char*, 2>> inputs,
                           std::vector<std::string>& args)
    {
        for (const auto& [key, value] : inputs) {
            window.findChild<TEditField*>(QLatin1String(key))->setText(QLatin1String(value));
            args.push_back(std::string("--") + key + "=" + value);
        }
    }
    // Starts the analysis and, once it has finished, saves the points of the
    // chart `menu` belongs to into `path` with "Uložiť body ako CSV…".
    bool RunAndSavePoints(TAnalysisWindow& window, TChartMenu& menu, const QString& path)
    {
        QSignalSpy finished(&window, &TAnalysisWindow::Finished);
        window.findChild<QPushButton*>(QStringLiteral("SweepStart"))->click();
        if (!finished.wait(20000)) return false;
        Form->SetSaveFileChooser([path](const TSaveFileRequest&, QString&) { return path; });
        menu.SavePoints();
        return true;
    }
};

TEST_F(BatchAgainstWindow, RunWritesWhatUlozSavesAfterVykresliWithTheSameFields)
{
    const struct {
        std::vector<std::pair<int, const char*>> Fields;  // Edit number, text
        int Status;
    } cases[] = {
        {{}, 0},
        {{{1, "1000"}}, 0},
        {{{1, "0"}}, 0},
        {{{1, "7"}, {2, "-0.05"}}, 0},                                    // backwards in time
        {{{1, "40"}, {2, ".1"}, {3, "-24.125"}, {7, "0.00001"}}, 0},       // 1E-5 in the block
        {{{1, "30"}, {4, "1000.5"}, {5, "0.0001"}, {6, "-0.00002"}, {8, "-.5"}}, 0},
        {{{3, "999.99999999999999"}, {6, "0.000000000000001"}}, 0},        // rounded on reading, tiny values
        {{{4, "."}}, 3},                                                   // division by zero
        {{{4, "0"}, {5, "0"}}, 3},                                          // invalid operation
        {{{7, "-1"}}, 3},                                                   // overflow
        {{{1, "1000"}, {6, "1"}, {7, "0"}}, 3},                            // too large to round, part-way
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        BuildIn(dir);
        std::vector<std::string> args{"run", "-o", "batch.txt"};
        for (const auto& [edit, text] : c.Fields) {
            Edit(edit)->setText(QString::fromUtf8(text));
            args.push_back("--" + std::string(ParamFields[std::size_t(edit - 1)].Parameter));
            args.push_back(text);
        }
        Click(Button1);
        Click(Button2);
        const std::string window = ReadFile(dir.filePath(QStringLiteral("090105_080706.txt")));
        TBatchOptions options;
        options.Directory = dir.path().toStdString();
        const TBatchResult batch = RunBatchProgram(args, options);
        const std::string label = args.size() > 3 ? args[3] + "=" + args[4] : "defaults";
        EXPECT_EQ(batch.Status, c.Status) << label << batch.Err;
        EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("batch.txt"))), window) << label;
        EXPECT_GT(window.size(), 0u) << label;
        // The error box's text is what the batch says.
        EXPECT_EQ(batch.Err, Errors.Shown.empty() ? "" : Errors.Shown.back() + "\n") << label;
        Errors.Shown.clear();
    }
}

TEST_F(BatchAgainstWindow, SweepWritesWhatTheDiagramSavesForTheSameInputs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Edit(8)->setText(QStringLiteral("3.5"));
    Click(Form->findChild<QPushButton*>(QStringLiteral("Button5")));
    TAnalysisWindow* window = Form->Analysis();
    ASSERT_NE(window, nullptr);
    const std::array<const char*, 2> inputs[] = {{"SweepFrom", "-5"}, {"SweepTo", "26.5"}, {"SweepCount", "7"},
                                                 {"SweepSteps", "3000"}};
    std::vector<std::string> args{"sweep", "--CoefC", "3.5", "--SweepMode", "nahor"};
    TypeInputs(*window, inputs, args);
    window->findChild<QComboBox*>(QStringLiteral("SweepMode"))->setCurrentIndex(1);
    const QString path = dir.filePath(QStringLiteral("diagram.csv"));
    ASSERT_TRUE(RunAndSavePoints(*window, *window->DiagramMenu(), path));

    const TBatchResult batch = RunBatchProgram(args);
    EXPECT_EQ(batch.Status, 0) << batch.Err;
    EXPECT_EQ(batch.Out, ReadFile(path));
    EXPECT_EQ(std::count(batch.Out.begin(), batch.Out.end(), '\n'), 8);
}

// A small map over another parameter than the first, with a field and the
// mode changed too.
TEST_F(BatchAgainstWindow, MapWritesWhatTheMapSavesForTheSameInputs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Edit(6)->setText(QStringLiteral("0.0025"));
    Click(Form->findChild<QPushButton*>(QStringLiteral("Button5")));
    TAnalysisWindow* window = Form->Analysis();
    ASSERT_NE(window, nullptr);
    window->findChild<QTabBar*>(QStringLiteral("SweepView"))->setCurrentIndex(1);
    const std::array<const char*, 2> inputs[] = {{"SweepFrom", "-5"}, {"SweepTo", "26.5"}, {"SweepCount", "4"},
                                                 {"SweepSteps", "2000"}, {"MapFrom", "5"},  {"MapTo", "40"},
                                                 {"MapCount", "3"}};
    std::vector<std::string> args{"map", "--CoefA", "0.0025", "--SweepMode", "nadol", "--MapParam", "SpringConstant"};
    TypeInputs(*window, inputs, args);
    window->findChild<QComboBox*>(QStringLiteral("SweepMode"))->setCurrentIndex(2);
    window->findChild<QComboBox*>(QStringLiteral("MapParam"))->setCurrentIndex(3);
    const QString path = dir.filePath(QStringLiteral("map.csv"));
    ASSERT_TRUE(RunAndSavePoints(*window, *window->MapPart()->Menu(), path));

    const TBatchResult batch = RunBatchProgram(args);
    EXPECT_EQ(batch.Status, 0) << batch.Err;
    EXPECT_EQ(batch.Out, ReadFile(path));
    EXPECT_TRUE(batch.Out.starts_with("v0,SpringConstant,")) << batch.Out;
    EXPECT_EQ(std::count(batch.Out.begin(), batch.Out.end(), '\n'), 13);
}

}  // namespace
