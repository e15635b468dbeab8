// The analysis window: its button, the sweep run off the window's thread with
// progress and cancel, bad inputs, the diagram's read-out, CSV and click.
#include <QComboBox>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "form_fixture.h"
#include "runs/number_text.h"
#include "sweep/diagram_table.h"
#include "sweep/sweep_csv.h"

namespace {

class AnalysisTest : public FormTest {
protected:
    void Open()
    {
        QPushButton* analyse = Form->findChild<QPushButton*>(QStringLiteral("Button5"));
        ASSERT_NE(analyse, nullptr);
        Click(analyse);
        Window = Form->Analysis();
        ASSERT_NE(Window, nullptr);
        ASSERT_TRUE(Window->isVisible());
        for (const char* name : {"SweepFrom", "SweepTo", "SweepCount", "SweepSteps"})
            Inputs.push_back(Window->findChild<TEditField*>(QLatin1String(name)));
        for (TEditField* input : Inputs) ASSERT_NE(input, nullptr);
    }
    void Set(const QString& from, const QString& to, const QString& count, const QString& steps)
    {
        Inputs[0]->setText(from);
        Inputs[1]->setText(to);
        Inputs[2]->setText(count);
        Inputs[3]->setText(steps);
    }
    // Starts the sweep and waits for its diagram.
    bool RunToEnd(int ms = 20000)
    {
        QSignalSpy finished(Window, &TAnalysisWindow::Finished);
        Window->findChild<QPushButton*>(QStringLiteral("SweepStart"))->click();
        if (!Window->Running()) return false;
        return finished.wait(ms);
    }
    TAnalysisWindow* Window = nullptr;
    std::vector<TEditField*> Inputs;
};

TEST_F(AnalysisTest, TheButtonStandsBelowPomocAndFollowsItInTheTabOrder)
{
    QPushButton* analyse = Form->findChild<QPushButton*>(QStringLiteral("Button5"));
    ASSERT_NE(analyse, nullptr);
    EXPECT_EQ(analyse->text(), QString::fromUtf8("Analýza"));
    EXPECT_EQ(analyse->geometry(), QRect(936, 488, 113, 25));
    Button4->setFocus();
    QTest::keyClick(Button4, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), analyse);
    QTest::keyClick(analyse, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form->findChild<QPushButton*>(QStringLiteral("Button7")));  // "Mechanizmus"
    analyse->setFocus();
    QTest::keyClick(analyse, Qt::Key_Return);
    Settle();
    ASSERT_NE(Form->Analysis(), nullptr);
    EXPECT_TRUE(Form->Analysis()->isVisible());
    EXPECT_TRUE(Form->Analysis()->isWindow());
    EXPECT_FALSE(Form->Analysis()->isModal());
}

TEST_F(AnalysisTest, TheDefaultSweepDrawsItsDiagramWithEverySpeedAndItsCsv)
{
    Open();
    EXPECT_EQ(Inputs[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(Inputs[1]->text(), QStringLiteral("30"));
    EXPECT_EQ(Inputs[2]->text(), QStringLiteral("200"));
    EXPECT_EQ(Inputs[3]->text(), QStringLiteral("100000"));
    ASSERT_TRUE(RunToEnd());
    const std::vector<TSweepRow>& rows = Window->Diagram()->Rows();
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows.front().Speed, 1);
    EXPECT_EQ(rows.back().Speed, 30);
    for (const TSweepRow& row : rows) EXPECT_TRUE(row.Done());
    EXPECT_EQ(rows.front().Regime, TSweepRegime::StickSlip);
    EXPECT_EQ(rows.back().Regime, TSweepRegime::Decaying);
    EXPECT_EQ(Window->findChild<QProgressBar*>(QStringLiteral("SweepProgress"))->value(), 10000);
    EXPECT_TRUE(Window->Diagram()->legend->visible());

    // "Uložiť body ako CSV…": one row per speed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sweep.csv"));
    Form->SetSaveFileChooser([&](const TSaveFileRequest&, QString&) { return path; });
    Window->DiagramMenu()->SavePoints();
    std::ifstream in(path.toStdString(), std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(saved, SweepCsv(rows));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 201);
    EXPECT_TRUE(Errors.Shown.empty());
}

TEST_F(AnalysisTest, CancelKeepsTheSpeedsFinishedAndTheWindowAnswersMeanwhile)
{
    Open();
    Set(QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("2000"), QStringLiteral("10000000"));
    QSignalSpy finished(Window, &TAnalysisWindow::Finished);
    Window->findChild<QPushButton*>(QStringLiteral("SweepStart"))->click();
    ASSERT_TRUE(Window->Running());
    auto* cancel = Window->findChild<QPushButton*>(QStringLiteral("SweepCancel"));
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(Window->findChild<QPushButton*>(QStringLiteral("SweepStart"))->isEnabled());
    // The window's own thread goes on handling events while the sweep runs,
    // and the bar shows its progress.
    QElapsedTimer loop;
    loop.start();
    QTest::qWait(100);
    EXPECT_LT(loop.elapsed(), 1000);
    const QProgressBar* progress = Window->findChild<QProgressBar*>(QStringLiteral("SweepProgress"));
    for (int i = 0; i < 200 && progress->value() == 0; ++i) QTest::qWait(50);
    EXPECT_GT(progress->value(), 0);
    EXPECT_TRUE(Window->Running());
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(finished.wait(20000));
    const std::vector<TSweepRow>& rows = Window->Diagram()->Rows();
    const auto done = std::count_if(rows.begin(), rows.end(), [](const TSweepRow& row) { return row.Done(); });
    EXPECT_LT(done, 2000);
    const std::string csv = SweepCsv(rows);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), done + 1);
    EXPECT_FALSE(Window->Running());
}

TEST_F(AnalysisTest, BadInputsGetTheirMessageAndNothingRuns)
{
    Open();
    struct TCase {
        const char* Name;
        std::function<void()> Set;
        const char* Message;  // as the error box shows it; nullptr: the range message
    } cases[] = {
        {"from not below to", [&] { this->Set("30", "1", "200", "1000"); },
         "Rýchlosť pásu „od“ musí byť menšia ako „do“."},
        {"one speed", [&] { this->Set("1", "30", "1", "1000"); }, "Počet rýchlostí musí byť od 2 do 2000."},
        {"too few steps", [&] { this->Set("1", "30", "200", "5"); },
         "Počet krokov na rýchlosť musí byť od 10 do 10000000."},
        {"speed out of range", [&] { this->Set("1", "2000", "200", "1000"); }, nullptr},
        {"not a number", [&] { this->Set("1", "-", "200", "1000"); }, "'-' is not a valid floating point value."},
        {"a field of the main window", [&] {
             this->Set("1", "30", "200", "1000");
             Edit4->setText(QStringLiteral("0"));
         },
         "Floating point division by zero."},
        {"the main window's range", [&] {
             Edit4->setText(QStringLiteral("1"));
             Edit2->setText(QStringLiteral("0.2"));
         },
         nullptr},
    };
    for (const TCase& c : cases) {
        Errors.Shown.clear();
        Messages.Shown.clear();
        c.Set();
        Window->findChild<QPushButton*>(QStringLiteral("SweepStart"))->click();
        Settle();
        EXPECT_FALSE(Window->Running()) << c.Name;
        EXPECT_TRUE(Window->Diagram()->Rows().empty()) << c.Name;
        if (c.Message) {
            ASSERT_EQ(Errors.Shown.size(), 1u) << c.Name;
            EXPECT_EQ(Errors.Shown[0], c.Message) << c.Name;
        } else if (std::string_view(c.Name) == "speed out of range") {
            ASSERT_EQ(Errors.Shown.size(), 1u) << c.Name;
            EXPECT_NE(Errors.Shown[0].find("1000"), std::string::npos) << Errors.Shown[0];
        } else {
            EXPECT_TRUE(Errors.Shown.empty()) << c.Name;
            EXPECT_EQ(Messages.Shown, std::vector<std::string>{"Hodnota parametra je mimo rozsah!"}) << c.Name;
        }
    }
}

// Resting on a speed reads its values; a click on it runs the main window
// with that belt speed, as if it had been typed.
TEST_F(AnalysisTest, ASpeedReadsOutAndAClickOnItRunsTheMainWindowWithIt)
{
    Open();
    Set(QStringLiteral("5"), QStringLiteral("25"), QStringLiteral("21"), QStringLiteral("2000"));
    ASSERT_TRUE(RunToEnd());
    TSweepDiagram* diagram = Window->Diagram();
    Settle();
    const TSweepRow& row = diagram->Rows()[7];  // 12 m/s
    const QPoint at(qRound(diagram->xAxis->coordToPixel(row.Speed)), qRound(diagram->yAxis->coordToPixel(row.XMax)));
    EXPECT_EQ(diagram->RowAt(at + QPoint(2, 40)), std::optional<std::size_t>(7));
    const auto readout = Window->DiagramMenu()->Content().ReadoutAt(at + QPoint(2, 40));
    ASSERT_TRUE(readout.has_value());
    EXPECT_EQ(readout->Text.toStdString(), SweepRowText(row));
    EXPECT_EQ(diagram->RowAt(QPoint(0, at.y())), std::nullopt);

    // A drag zooms as in the window's charts; a click names the speed.
    Click(Button3);  // a step sequence under way
    QTest::mouseClick(diagram, Qt::LeftButton, {}, at);
    Settle();
    EXPECT_EQ(Edit3->text().toStdString(), NumberText(row.Speed));
    EXPECT_NE(Log().find("unášacia rýchlosť= 12 m/s\r\n"), std::string::npos);
    EXPECT_EQ(LineBreaks(Log()), 510) << "a whole run, not a step";
    EXPECT_EQ(Chart1->PointCount(), 500);
    EXPECT_TRUE(diagram->IsAutoScaled());
}

}  // namespace
