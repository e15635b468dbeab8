// The settled-motion part of the analysis window: shown by a click on a
// speed (which still runs the main window), the engine's motion in its charts
// and read-outs, its menus, "Prehrať" and its hook, an overflowing speed, the
// window on its screen, and the window's other outputs unchanged beside it.
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "form_fixture.h"
#include "model/param_table.h"
#include "sweep/settled_motion_table.h"
#include "sweep/sweep_csv.h"
#include "ui/chart_export.h"

namespace {

std::string FileBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QByteArray ImageBytes(const QImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

class SettledMotionTest : public FormTest {
protected:
    // Opens "Analýza" and sweeps 5 ... 25 m/s (21 speeds) with `steps` steps.
    void Sweep(const char* steps = "30000")
    {
        if (!Window) {
            Click(Form->findChild<QPushButton*>(QStringLiteral("Button5")));
            Window = Form->Analysis();
            ASSERT_NE(Window, nullptr);
        }
        const char* const texts[] = {"5", "25", "21", steps};
        const char* const names[] = {"SweepFrom", "SweepTo", "SweepCount", "SweepSteps"};
        for (int i = 0; i < 4; ++i) Window->findChild<TEditField*>(QLatin1String(names[i]))->setText(QLatin1String(texts[i]));
        QSignalSpy finished(Window, &TAnalysisWindow::Finished);
        Window->findChild<QPushButton*>(QStringLiteral("SweepStart"))->click();
        ASSERT_TRUE(finished.wait(20000));
        Settle();
    }
    // A left click on the speed of row `index` of the diagram.
    void ClickSpeed(std::size_t index)
    {
        TSweepDiagram* diagram = Window->Diagram();
        const TSweepRow& row = diagram->Rows().at(index);
        const double y = row.Regime == TSweepRegime::Error ? 0 : row.XMax;
        QTest::mouseClick(diagram, Qt::LeftButton, {},
                          QPoint(qRound(diagram->xAxis->coordToPixel(row.Speed)), qRound(diagram->yAxis->coordToPixel(y))));
        Settle();
    }
    TAnalysisWindow* Window = nullptr;
};

TEST_F(SettledMotionTest, AClickOnASpeedShowsItsSettledMotionAndStillRunsTheMainWindow)
{
    Sweep();
    TSettledMotionView* part = Window->SettledMotion();
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->isVisible()) << "nothing clicked yet";
    const QSize before = Window->size();

    ClickSpeed(5);  // 10 m/s: stick-slip
    ASSERT_TRUE(part->isVisible());
    EXPECT_EQ(Log().find("unášacia rýchlosť= 10 m/s\r\n") != std::string::npos, true) << "the main window ran";
    EXPECT_EQ(LineBreaks(Log()), 510);
    const TSettledMotion& shown = part->Motion();
    const TSweepRow& row = Window->Diagram()->Rows()[5];
    const TSettledMotion expected = SettledMotionOf(MakeSweepRequest(StartParams(), {5, 25, 21, 30000, TSweepMode::FromRest}), row);
    EXPECT_EQ(shown.T, expected.T);
    EXPECT_EQ(shown.X, expected.X);
    EXPECT_EQ(shown.V, expected.V);
    ASSERT_TRUE(shown.Periodic);
    EXPECT_GT(shown.StuckShare, 0);
    EXPECT_EQ(part->findChild<QLabel*>(QStringLiteral("SettledHeading"))->text(),
              QString::fromUtf8("Ustálený pohyb pri v₀ = 10 m/s"));
    QStringList lines;
    for (const std::string& line : SettledMotionReadouts(shown)) lines << QString::fromStdString(line);
    EXPECT_EQ(part->findChild<QLabel*>(QStringLiteral("SettledReadouts"))->text(), lines.join(u'\n'));
    EXPECT_EQ(part->PhaseChart()->StateCount(), int(shown.T.size()));
    EXPECT_EQ(part->TimeChart()->StateCount(), int(shown.T.size()));
    EXPECT_TRUE(part->PhaseChart()->legend->visible());
    // The main window plays it in its mechanism: "Prehrať" shows.
    EXPECT_TRUE(part->findChild<QPushButton*>(QStringLiteral("SettledPlay"))->isVisible());

    // The window grew by the part and stays on its screen.
    EXPECT_GT(Window->width(), before.width());
    const QRect screen = Window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(Window->frameGeometry())) << Window->frameGeometry().width();

    // Another speed replaces the motion; a new sweep takes the part away.
    ClickSpeed(19);  // 24 m/s: pure slip
    EXPECT_EQ(part->Motion().Speed(), 24);
    EXPECT_FALSE(part->Motion().Periodic && part->Motion().StuckShare > 0);
    Sweep("2000");
    EXPECT_FALSE(part->isVisible());
    EXPECT_LE(Window->width(), before.width() + 1);
}

// Each chart's menu: the motion's CSV, its pictures, its read-out.
TEST_F(SettledMotionTest, ItsChartsHaveTheMenuWithTheMotionsCsvAndTheReadout)
{
    Sweep();
    ClickSpeed(5);
    TSettledMotionView* part = Window->SettledMotion();
    const TSettledMotion& motion = part->Motion();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString path;
    Form->SetSaveFileChooser([&](const TSaveFileRequest&, QString&) { return path; });
    int n = 0;
    for (TChartMenu* menu : {part->PhaseMenu(), part->TimeMenu()}) {
        path = dir.filePath(QStringLiteral("motion%1.csv").arg(++n));
        menu->SavePoints();
        EXPECT_EQ(FileBytes(path), SettledMotionCsv(motion));
        for (const char* extension : {"png", "svg", "pdf"}) {
            path = dir.filePath(QStringLiteral("chart%1.%2").arg(n).arg(QLatin1String(extension)));
            menu->SavePicture();
            EXPECT_GT(FileBytes(path).size(), 1000u) << extension;
        }
    }
    const std::string csv = FileBytes(dir.filePath(QStringLiteral("motion1.csv")));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), std::ptrdiff_t(motion.T.size() + 1));
    EXPECT_TRUE(Errors.Shown.empty());

    TSettledMotionChart* phase = part->PhaseChart();
    const std::size_t i = motion.T.size() / 3;
    const QPoint at(qRound(phase->xAxis->coordToPixel(motion.X[i])), qRound(phase->yAxis->coordToPixel(motion.V[i])));
    const auto readout = part->PhaseMenu()->Content().ReadoutAt(at);
    ASSERT_TRUE(readout.has_value());
    EXPECT_TRUE(readout->Text.startsWith(QStringLiteral("t = "))) << readout->Text.toStdString();
    const QPoint rest(qRound(phase->xAxis->coordToPixel(*motion.RestPosition)), qRound(phase->yAxis->coordToPixel(0)));
    EXPECT_EQ(part->PhaseMenu()->Content().ReadoutAt(rest)->Text, QStringLiteral("x* = 3.981"));
}

// What "Ulož" saves (the four bitmaps and the log), the charts' exports (PNG,
// SVG and the points' CSV of the main window's charts and of the diagram)
// are the same bytes with the part shown as without it.
TEST_F(SettledMotionTest, TheWindowsOtherOutputsAreTheSameWithThePartShown)
{
    Sweep();
    Edit3->setText(QStringLiteral("10"));
    Click(Button1);
    struct TOutputs {
        std::array<std::string, 4> Bitmaps, Csvs;
        std::array<QByteArray, 4> Pngs, Svgs;
        std::string Log;
        QByteArray DiagramImage, DiagramPng, DiagramSvg;
        std::string DiagramCsv;
    };
    const auto outputs = [this] {
        TOutputs o;
        for (int c = 0; c < 4; ++c) {
            o.Bitmaps[c] = Charts[c]->BmpBytes();
            o.Csvs[c] = Form->ChartMenu(c + 1)->Content().Csv();
            o.Pngs[c] = ChartPng(*Charts[c], 2);
            o.Svgs[c] = ChartSvg(*Charts[c]);
        }
        o.Log = Log();
        o.DiagramImage = ImageBytes(Window->Diagram()->RenderImage(2));
        o.DiagramPng = ChartPng(*Window->Diagram(), 2);
        o.DiagramSvg = ChartSvg(*Window->Diagram());
        o.DiagramCsv = Window->DiagramMenu()->Content().Csv();
        return o;
    };
    const TOutputs before = outputs();

    ClickSpeed(5);  // 10 m/s: the main window runs it again
    ASSERT_TRUE(Window->SettledMotion()->isVisible());
    ASSERT_EQ(Window->SettledMotion()->Motion().Speed(), 10);
    const TOutputs after = outputs();
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(after.Bitmaps[c], before.Bitmaps[c]) << c;
        EXPECT_EQ(after.Csvs[c], before.Csvs[c]) << c;
        EXPECT_EQ(after.Pngs[c], before.Pngs[c]) << c;
        EXPECT_EQ(after.Svgs[c], before.Svgs[c]) << c;
    }
    EXPECT_EQ(after.Log, before.Log);
    EXPECT_EQ(after.DiagramImage, before.DiagramImage);
    EXPECT_EQ(after.DiagramPng, before.DiagramPng);
    EXPECT_EQ(after.DiagramSvg, before.DiagramSvg);
    EXPECT_EQ(after.DiagramCsv, before.DiagramCsv);
    EXPECT_EQ(after.DiagramCsv, SweepCsv(Window->Diagram()->Rows()));
}

// A speed whose numbers left the double range: the part says so, and the
// window goes on.
TEST_F(SettledMotionTest, AnOverflowingSpeedShowsTheErrorAndNothingElse)
{
    Edit5->setText(QStringLiteral("-1"));  // a spring that pushes away
    Sweep("10000");
    ASSERT_EQ(Window->Diagram()->Rows()[0].Regime, TSweepRegime::Error);
    ClickSpeed(0);
    TSettledMotionView* part = Window->SettledMotion();
    ASSERT_TRUE(part->isVisible());
    EXPECT_EQ(part->findChild<QLabel*>(QStringLiteral("SettledReadouts"))->text(),
              QString::fromUtf8("chyba: Floating point overflow"));
    EXPECT_EQ(part->PhaseChart()->StateCount(), 0);
    // The main window's run of that speed overflows as well: its own box, once.
    EXPECT_EQ(Errors.Shown, std::vector<std::string>{"Floating point overflow."});
    Sweep("2000");
    EXPECT_FALSE(Window->Running());
}

// With a mechanism to play it, "Prehrať" shows and hands it the motion shown.
TEST(SettledMotionPlay, PrehratHandsTheMotionToTheHost)
{
    TRecordingBox messages;
    TRecordingErrorBox errors;
    TChartMenuHost menus;
    menus.ErrorBox = &errors;
    std::vector<std::size_t> played;
    TAnalysisHost host;
    host.FieldTexts = [] { return StartFieldTexts(); };
    host.RunWithSpeed = [](double) {};
    host.MessageBox = &messages;
    host.ErrorBox = &errors;
    host.PlaySettledMotion = [&](const TSettledMotion& motion) { played.push_back(motion.T.size()); };
    TAnalysisWindow window(std::move(host), menus, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const char* const texts[] = {"5", "25", "21", "30000"};
    const char* const names[] = {"SweepFrom", "SweepTo", "SweepCount", "SweepSteps"};
    for (int i = 0; i < 4; ++i) window.findChild<TEditField*>(QLatin1String(names[i]))->setText(QLatin1String(texts[i]));
    QSignalSpy finished(&window, &TAnalysisWindow::Finished);
    window.Start();
    ASSERT_TRUE(finished.wait(20000));
    Settle();
    TSweepDiagram* diagram = window.Diagram();
    const TSweepRow& row = diagram->Rows()[5];
    QTest::mouseClick(diagram, Qt::LeftButton, {},
                      QPoint(qRound(diagram->xAxis->coordToPixel(row.Speed)), qRound(diagram->yAxis->coordToPixel(row.XMax))));
    Settle();
    auto* play = window.findChild<QPushButton*>(QStringLiteral("SettledPlay"));
    ASSERT_TRUE(play->isVisible());
    EXPECT_EQ(play->text(), QString::fromUtf8("Prehrať"));
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(played, std::vector<std::size_t>{window.SettledMotion()->Motion().T.size()});
    EXPECT_TRUE(errors.Shown.empty());
}

}  // namespace
