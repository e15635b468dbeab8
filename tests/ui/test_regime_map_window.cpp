// The analysis window's regime map: the choice of view, the map's inputs, a
// map computed off the window's thread and drawn as its cells come in, bad
// inputs, cancel, the read-out, the CSV, the picture's colours and a click
// on a cell.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "form_fixture.h"
#include "runs/memory_sinks.h"
#include "runs/number_text.h"
#include "sweep/map_table.h"
#include "sweep/settled_motion.h"

namespace {

class MapTest : public FormTest {
protected:
    void Open()
    {
        Click(Form->findChild<QPushButton*>(QStringLiteral("Button5")));
        Window = Form->Analysis();
        ASSERT_NE(Window, nullptr);
        Views = Window->findChild<QTabBar*>(QStringLiteral("SweepView"));
        ASSERT_NE(Views, nullptr);
        Views->setCurrentIndex(1);
        Settle();
        Map = Window->MapPart();
        Param = Window->findChild<QComboBox*>(QStringLiteral("MapParam"));
        for (const char* name : {"SweepFrom", "SweepTo", "SweepCount", "SweepSteps", "MapFrom", "MapTo", "MapCount"})
            Inputs.push_back(Window->findChild<TEditField*>(QLatin1String(name)));
        for (TEditField* input : Inputs) ASSERT_NE(input, nullptr);
        ASSERT_NE(Param, nullptr);
    }
    // Speeds from, to, count, steps, then the map's from, to, count.
    void Set(std::vector<const char*> texts)
    {
        for (std::size_t i = 0; i < texts.size(); ++i) Inputs[i]->setText(QString::fromUtf8(texts[i]));
    }
    // The request the window makes of its inputs, for comparison.
    TMapRequest Request() const
    {
        const auto text = [&](std::size_t i) { return Inputs[i]->text().toStdString(); };
        TRecordingBox box;
        return *ReadMapRequest(Form->FieldTexts(), {text(0), text(1), text(2), text(3)}, TSweepMode::FromRest,
                               std::size_t(Param->currentIndex()), {text(4), text(5), text(6)}, box);
    }
    bool RunToEnd(int ms = 20000)
    {
        QSignalSpy finished(Window, &TAnalysisWindow::Finished);
        Window->findChild<QPushButton*>(QStringLiteral("SweepStart"))->click();
        if (!Window->Running()) return false;
        return finished.wait(ms);
    }
    TAnalysisWindow* Window = nullptr;
    TRegimeMapPart* Map = nullptr;
    QTabBar* Views = nullptr;
    QComboBox* Param = nullptr;
    std::vector<TEditField*> Inputs;
};

TEST_F(MapTest, TheMapIsChosenAboveTheInputsWithItsOwnInputs)
{
    Open();
    EXPECT_EQ(Views->tabText(0), QStringLiteral("Diagram"));
    EXPECT_EQ(Views->tabText(1), QStringLiteral("Mapa"));
    EXPECT_TRUE(Map->Inputs()->isVisible());
    EXPECT_TRUE(Map->View()->isVisible());
    EXPECT_FALSE(Window->Diagram()->isVisible());
    const QStringList params = {"koeficient a", "koeficient b", "koeficient trenia", "konštanta pružiny [N/m]",
                                "hmotnosť [kg]"};
    ASSERT_EQ(Param->count(), params.size());
    for (int i = 0; i < Param->count(); ++i) EXPECT_EQ(Param->itemText(i), params[i]);
    EXPECT_EQ(Inputs[4]->text(), QStringLiteral("0.0005"));
    EXPECT_EQ(Inputs[5]->text(), QStringLiteral("0.004"));
    EXPECT_EQ(Inputs[6]->text(), QStringLiteral("25"));
    EXPECT_EQ(Inputs[4]->toolTip(), QStringLiteral("0.0005 <-1; 1>"));
    Param->setCurrentIndex(2);
    EXPECT_EQ(Inputs[5]->toolTip(), QStringLiteral("0.004 <-1000; 1000>"));
    // Back to the diagram: the map's inputs go, the sweep's stay.
    Views->setCurrentIndex(0);
    Settle();
    EXPECT_FALSE(Map->Inputs()->isVisible());
    EXPECT_TRUE(Window->Diagram()->isVisible());
    EXPECT_TRUE(Inputs[0]->isVisible());
}

// A small map: every cell as the engine computes it, the bar full, the
// legend, the curves, each cell in its palette colour, and the CSV.
TEST_F(MapTest, ASmallMapDrawsEveryCellAndSavesItsCsv)
{
    Open();
    Set({"1", "30", "30", "3000", "0.0005", "0.004", "10"});
    ASSERT_TRUE(RunToEnd());
    Settle();
    const TMapGrid& grid = Map->View()->Grid();
    const std::vector<TSweepRow> cells = RunRegimeMap(Request());
    ASSERT_EQ(grid.DoneCount(), 300u);
    for (std::size_t r = 0; r < 10; ++r)
        for (std::size_t c = 0; c < 30; ++c) {
            EXPECT_EQ(grid.At(r, c).Regime, cells[r * 30 + c].Regime);
            EXPECT_EQ(grid.At(r, c).A2, cells[r * 30 + c].A2);
        }
    EXPECT_EQ(Window->findChild<QProgressBar*>(QStringLiteral("SweepProgress"))->value(), 10000);
    TRegimeMapView* view = Map->View();
    EXPECT_TRUE(view->legend->visible());
    EXPECT_EQ(view->yAxis->label(), QStringLiteral("koeficient a"));

    // The picture: each cell's middle in its palette colour.
    const QImage picture = view->RenderImage();
    const std::vector<std::int32_t> indices = grid.PaletteIndices();
    for (auto [r, c] : {std::pair{0, 0}, {9, 29}, {4, 17}, {2, 25}}) {
        const QPoint middle(qRound(view->xAxis->coordToPixel(grid.Speed(c))),
                            qRound(view->yAxis->coordToPixel(grid.Value(r))));
        EXPECT_EQ(picture.pixel(middle) & 0xffffff, MapPaletteColour(std::size_t(indices[r * 30 + c]))) << r << ", " << c;
        EXPECT_EQ(view->CellAt(middle), (TMapGrid::TAt{std::size_t(r), std::size_t(c)}));
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("map.csv"));
    Form->SetSaveFileChooser([&](const TSaveFileRequest&, QString&) { return path; });
    Map->Menu()->SavePoints();
    std::ifstream in(path.toStdString(), std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(saved, MapCsv(grid));
    EXPECT_TRUE(saved.starts_with("v0,CoefA,x_min,x_max,w_max,A1,A2,regime\r\n1,5e-04,"));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 301);
    EXPECT_TRUE(Errors.Shown.empty());
}

TEST_F(MapTest, BadInputsGetTheirMessageAndNothingRuns)
{
    Open();
    struct TCase {
        std::vector<const char*> Texts;
        int Param;
        const char* Message;
    } cases[] = {
        {{"1", "30", "20", "1000", "0.0005", "0.004", "1"}, 0, "Počet hodnôt parametra musí byť od 2 do 500."},
        {{"1", "30", "20", "1000", "-2", "0.004", "5"}, 0, "Hodnota parametra „koeficient a“ musí byť v rozsahu <-1; 1>."},
        {{"1", "30", "20", "1000", "4", "1", "5"}, 3, "Hodnota parametra „od“ musí byť menšia ako „do“."},
        {{"1", "30", "20", "1000", "-1", "1", "5"}, 4, "Floating point division by zero."},
        {{"1", "30", "1", "1000", "0.0005", "0.004", "5"}, 0, "Počet rýchlostí musí byť od 2 do 2000."},
    };
    for (const TCase& c : cases) {
        Errors.Shown.clear();
        Set(c.Texts);
        Param->setCurrentIndex(c.Param);
        Window->findChild<QPushButton*>(QStringLiteral("SweepStart"))->click();
        Settle();
        EXPECT_FALSE(Window->Running()) << c.Message;
        EXPECT_EQ(Map->View()->Grid().DoneCount(), 0u) << c.Message;
        EXPECT_EQ(Errors.Shown, std::vector<std::string>{c.Message});
    }
}

// "Zrušiť" keeps the cells finished; those not in are drawn by the cells that
// stand for them, and only finished cells are drawn.
TEST_F(MapTest, CancelKeepsTheCellsFinished)
{
    Open();
    Set({"1", "30", "48", "3000000", "0.0005", "0.004", "16"});
    QSignalSpy finished(Window, &TAnalysisWindow::Finished);
    Window->findChild<QPushButton*>(QStringLiteral("SweepStart"))->click();
    ASSERT_TRUE(Window->Running());
    EXPECT_FALSE(Views->isEnabled());
    const TMapGrid& grid = Map->View()->Grid();
    for (int i = 0; i < 600 && grid.DoneCount() == 0; ++i) QTest::qWait(50);
    ASSERT_GT(grid.DoneCount(), 0u);
    QTest::mouseClick(Window->findChild<QPushButton*>(QStringLiteral("SweepCancel")), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(Window->Running());
    EXPECT_LT(grid.DoneCount(), 48u * 16);
    // The first tasks are the coarse rows' lane groups (rows 0 and 8, one
    // group each, its six coarse cells among them): a row that has cells has them.
    const std::vector<std::int32_t> indices = grid.PaletteIndices();
    for (std::size_t blockRow : {0u, 8u}) {
        bool any = false;
        for (std::size_t c = 0; c < 48; ++c) any |= grid.At(blockRow, c).Done();
        for (std::size_t c = 0; c < 48; c += 8) EXPECT_EQ(grid.At(blockRow, c).Done(), any) << blockRow << ", " << c;
        // Its block is drawn by its cells, by finished cells only; no block without them.
        for (std::size_t r = blockRow; r < blockRow + 8; ++r)
            for (std::size_t c = 0; c < 48; ++c) {
                const auto at = grid.ShownAt(r, c);
                ASSERT_EQ(at.has_value(), any) << r << ", " << c;
                if (!at) continue;
                EXPECT_TRUE(grid.At(at->Row, at->Column).Done());
                EXPECT_EQ(indices[r * 48 + c], indices[at->Row * 48 + at->Column]);
            }
    }
    const std::string csv = MapCsv(grid);
    EXPECT_EQ(std::size_t(std::count(csv.begin(), csv.end(), '\n')), 1 + grid.DoneCount());
}

// Resting on a cell reads it out; a click types its speed and its value into
// their fields, as if typed, runs the main window with them and shows the
// cell's settled motion.
TEST_F(MapTest, ACellReadsOutAndAClickRunsTheMainWindowWithIt)
{
    Open();
    Param->setCurrentIndex(1);
    Set({"5", "25", "21", "2000", "0.0000002", "0.000003", "8"});
    ASSERT_TRUE(RunToEnd());
    Settle();
    TRegimeMapView* view = Map->View();
    const TMapGrid& grid = view->Grid();
    const QPoint at(qRound(view->xAxis->coordToPixel(grid.Speed(7))), qRound(view->yAxis->coordToPixel(grid.Value(3))));
    const auto readout = Map->Menu()->Content().ReadoutAt(at);
    ASSERT_TRUE(readout.has_value());
    EXPECT_EQ(readout->Text.toStdString(), grid.CellText({3, 7}));
    EXPECT_TRUE(readout->Area.contains(at));
    EXPECT_EQ(Map->Menu()->Content().ReadoutAt(QPoint(2, 2)), std::nullopt);

    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    Settle();
    EXPECT_EQ(Edit3->text().toStdString(), NumberText(grid.Speed(7)));
    EXPECT_EQ(Edit7->text().toStdString(), TypedValueText(grid.Value(3)));
    EXPECT_EQ(Edit7->text().indexOf(u'E'), -1) << "typed without an exponent";
    EXPECT_NE(Log().find("unášacia rýchlosť= 12 m/s\r\n"), std::string::npos);
    EXPECT_EQ(Chart1->PointCount(), 500);
    EXPECT_TRUE(Errors.Shown.empty());

    // Beside the map, the settled motion of that cell: its row's sweep, its speed.
    TSettledMotionView* part = Window->SettledMotion();
    ASSERT_TRUE(part->isVisible());
    const TSettledMotion& shown = part->Motion();
    const TSettledMotion expected = SettledMotionOf(MapRowRequest(Request(), 3), grid.At(3, 7));
    EXPECT_EQ(shown.Speed(), grid.Speed(7));
    EXPECT_EQ(shown.Params.CoefB, grid.Value(3));
    EXPECT_EQ(shown.T, expected.T);
    EXPECT_EQ(shown.X, expected.X);
    EXPECT_EQ(part->findChild<QLabel*>(QStringLiteral("SettledHeading"))->text(),
              QString::fromUtf8("Ustálený pohyb pri v₀ = 12 m/s"));
    // A new map takes it away, as a new sweep does.
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(part->isVisible());
}

}  // namespace
