// The handlers wired to the runs, saving and help, driven through the window.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtEndian>
#include <clocale>
#include <functional>
#include <iostream>

#include "form_fixture.h"
#include "frontend/help_text.h"

namespace {

TEST_F(FormTest, VykresliWithDefaultsListsAndDrawsEveryStepWithOneRepaintPerChart)
{
    // Replots holds a repaint counter for each chart. A 500-step run must raise each counter by
    // exactly one, not once per step.
    const auto before = Replots();
    Click(Button1);
    // Nine parameter lines, the header and 500 step lines give 510 breaks, and the last line ends
    // with one too.
    EXPECT_EQ(LineBreaks(Log()), 510);
    EXPECT_TRUE(Log().ends_with("\r\n"));
    EXPECT_EQ(Shown(), Log());
    EXPECT_EQ(Points(), (std::array{500, 500, 500, 500}));
    const auto after = Replots();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(after[k] - before[k], 1) << "chart " << k + 1;
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_TRUE(Errors.Shown.empty());
    // The newest line is in view.
    EXPECT_EQ(Memo1->verticalScrollBar()->value(), Memo1->verticalScrollBar()->maximum());
}

TEST_F(FormTest, RangeFailureShowsTheMessageOnceAndKeepsEarlierOutput)
{
    Click(Button1);
    const std::string earlier = Log();
    Edit1->setFocus();
    Edit1->end(false);
    // Appending '0' to the default "500" gives 5000, which passes the digits filter but is out of
    // range.
    QTest::keyClick(Edit1, Qt::Key_0);  // "5000"
    ASSERT_EQ(Edit1->text(), QStringLiteral("5000"));
    // Vykresli and Krokuj both check the range before writing anything. Each shows the message
    // once and leaves the earlier log, the shown text and the 500 points of every chart untouched.
    for (QPushButton* button : {Button1, Button3}) {
        Messages.Shown.clear();
        Click(button);
        EXPECT_EQ(Messages.Shown, std::vector<std::string>{"Hodnota parametra je mimo rozsah!"});
        EXPECT_EQ(Log(), earlier);
        EXPECT_EQ(Shown(), earlier);
        EXPECT_EQ(Points(), (std::array{500, 500, 500, 500}));
    }
    EXPECT_TRUE(Errors.Shown.empty());
}

TEST_F(FormTest, FieldThatDoesNotConvertRaisesTheErrorBoxWithAFullStop)
{
    const struct {
        int Field;  // 1 = Edit1 ... 8 = Edit8
        const char* Text;
        const char* Shown;
    } cases[] = {
        {3, "12a", "'12a' is not a valid floating point value."},
        {1, "5x", "'5x' is not a valid integer value."},
        {5, "abc", "'abc' is not a valid floating point value."},
        {8, "", "'' is not a valid floating point value."},
        {2, "0,1", "'0,1' is not a valid floating point value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Every field is reset to its start text for each case, so only the one bad field differs.
        // setText skips the key filters, so texts that typing could never produce get through.
        const TFieldTexts defaults = StartFieldTexts();
        const std::array fields{Edit1, Edit2, Edit3, Edit4,
                                Edit5, Edit6, Edit7, Edit8};
        for (std::size_t k = 0; k < fields.size(); ++k)
            fields[k]->setText(QString::fromStdString(defaults[k]));
        Edit(c.Field)->setText(QString::fromUtf8(c.Text));  // as pasted: no filter
        Errors.Shown.clear();
        Click(Button1);
        // Edit1 gives the "integer" wording and the other fields "floating point". The text is
        // quoted as it stands and followed by a full stop. "0,1" fails because the point is the
        // separator.
        EXPECT_EQ(Errors.Shown, std::vector<std::string>{c.Shown});
        EXPECT_TRUE(Messages.Shown.empty());
    }
}

TEST_F(FormTest, APastedFieldTextReachesTheErrorBoxWhole)
{
    // Texts no filter would let through: an embedded NUL, a bidirectional control, 30000
    // characters, and an emoji with control characters. Each must reach the box unshortened, as
    // InvalidFloatMessage builds it, plus a full stop.
    const std::string pasted[] = {std::string("1\0.5", 4), "abc\u202Edef", std::string(30'000, 'x'),
                                  "😀\n\t\u2069"};
    for (const std::string& text : pasted) {
        SCOPED_TRACE(text.substr(0, 20));
        Edit2->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));  // as pasted: no filter
        Errors.Shown.clear();
        Click(Button1);
        EXPECT_EQ(Errors.Shown, std::vector<std::string>{InvalidFloatMessage(text) + "."});
    }
}

TEST_F(FormTest, RunThatFailsMidwayShowsWhatItWroteBeforeTheError)
{
    // A tiny mass passes the range check and overflows in the integration,
    // after the parameter block has been written.
    Edit4->setText("1e-300");
    // "1e-300" passes the range check, and the run fails in the integration. There is a single
    // error box starting "Floating point" and ending with a full stop, and what was already
    // written stays on screen.
    Click(Button1);
    ASSERT_EQ(Errors.Shown.size(), 1u);
    EXPECT_TRUE(Errors.Shown[0].starts_with("Floating point")) << Errors.Shown[0];
    EXPECT_TRUE(Errors.Shown[0].ends_with(".")) << Errors.Shown[0];
    EXPECT_EQ(Shown(), Log());
    // At least the nine parameter lines, beginning with the step count line, were written before
    // the error.
    EXPECT_GE(LineBreaks(Log()), 9);
    EXPECT_TRUE(Log().starts_with("počet krokov= 500\r\n"));
}

TEST_F(FormTest, HandTypedLastLineThenAProgramLine)
{
    Click(Button3);
    const std::string before = Log();
    Memo1->setFocus();
    Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(Memo1, "note");
    // The next program line must still go at the end, after "note" has been closed with "\r\n".
    // The caret stays where it was put.
    Memo1->moveCursor(QTextCursor::Start);  // the caret does not decide where lines go
    Click(Button3);
    const std::string after = Log();
    ASSERT_TRUE(after.starts_with(before + "note\r\n")) << after;
    EXPECT_FALSE(after.ends_with("\r\n"));
    EXPECT_EQ(LineBreaks(after), LineBreaks(before) + 1);
    EXPECT_EQ(Shown(), after);
    EXPECT_EQ(Memo1->textCursor().position(), 0);
}

TEST_F(FormTest, HelpThenKrokujAppendsBelowTheHelp)
{
    // After two steps Pomoc replaces the whole log with the help. The step index and the two
    // points per chart are kept.
    Click(Button3);
    Click(Button3);
    Click(Button4);
    std::string help;
    for (std::string_view line : HelpLines) (help += line) += "\r\n";
    EXPECT_EQ(Log(), help);
    EXPECT_EQ(Shown(), help);
    EXPECT_EQ(Points(), (std::array{2, 2, 2, 2}));
    EXPECT_EQ(Sim.StepIndex, 2);
    // A second Pomoc replaces the help again rather than adding another copy.
    Click(Button4);
    EXPECT_EQ(Log(), help);  // replaced, not doubled
    // The sequence continues below the help with step 3, at time 0.3 with the default 0.1 step
    // size.
    Click(Button3);
    EXPECT_TRUE(Log().starts_with(help));
    EXPECT_EQ(LineBreaks(Log()), 7);
    EXPECT_TRUE(LastLine(Log()).starts_with("0.3   ")) << LastLine(Log());
    EXPECT_EQ(Points(), (std::array{3, 3, 3, 3}));
}

TEST_F(FormTest, RunAfterAZoomKeepsTheZoomedRanges)
{
    Click(Button1);
    TChartPanel* chart = Chart1;
    // Dragging an 80x70 pixel rectangle from a point up and left of the plot center zooms Chart1.
    const QPoint start = chart->axisRect()->rect().center() - QPoint(60, 60);
    const QPoint end = start + QPoint(80, 70);
    QTest::mousePress(chart, Qt::LeftButton, {}, start);
    QTest::mouseMove(chart, end);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, end);
    Settle();
    ASSERT_FALSE(chart->IsAutoScaled());
    const QCPRange x = chart->xAxis->range(), y = chart->yAxis->range();
    // A new run with a changed Edit3 must keep Chart1's zoomed ranges, while the unzoomed Chart2
    // stays auto-scaled.
    Edit3->setText("20");
    Click(Button1);
    EXPECT_EQ(chart->xAxis->range(), x);
    EXPECT_EQ(chart->yAxis->range(), y);
    EXPECT_FALSE(chart->IsAutoScaled());
    EXPECT_TRUE(Chart2->IsAutoScaled());
}

// Charts and output area are repainted only where a click changed them, and
// later than the click: after each click the window's pixels (offscreen, its
// backing store) must still be those of a fresh paint of the whole window.
TEST_F(FormTest, EveryClickLeavesOnTheScreenWhatAFreshPaintShows)
{
    // Compares what the screen holds for the window (its backing store) with grab(), a fresh paint
    // of the whole window. Any changed region left unrepainted makes the two differ. Settle runs
    // pending paints first.
    const auto screenIsFresh = [this] {
        Settle();
        const QImage screen = Form->screen()->grabWindow(Form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return screen == Form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // A step count of 40 keeps the Vykresli run short.
    Edit1->setText("40");
    const struct {
        const char* Name;
        std::function<void()> Act;
    } steps[] = {
        {"Vykresli", [this] { Click(Button1); }},
        {"Krokuj", [this] { Click(Button3); }},
        {"Krokuj again", [this] { Click(Button3); }},
        {"zoom",
         [this] {
             const QPoint start = Chart2->axisRect()->rect().center() - QPoint(50, 40);
             QTest::mousePress(Chart2, Qt::LeftButton, {}, start);
             QTest::mouseMove(Chart2, start + QPoint(70, 60));
             QTest::mouseRelease(Chart2, Qt::LeftButton, {}, start + QPoint(70, 60));
         }},
        {"Krokuj after the zoom", [this] { Click(Button3); }},
        {"Pomoc", [this] { Click(Button4); }},
        {"Krokuj below the help", [this] { Click(Button3); }},
        {"forty Krokuj",
         [this] {
             for (int i = 0; i < 40; ++i) Click(Button3);
         }},
    };
    // The steps run in order, so each check sees the state left by every earlier step.
    for (const auto& step : steps) {
        step.Act();
        EXPECT_TRUE(screenIsFresh()) << "after " << step.Name;
    }
}

// Generates a locale with "," as decimal separator when the system has none.
class CommaLocale {
public:
    CommaLocale()
    {
        // Passing null only queries the locale. The current LC_NUMERIC name is kept so the
        // destructor can restore it.
        Saved = std::setlocale(LC_NUMERIC, nullptr);
        // Uses the first of these installed comma locales that setlocale accepts.
        for (const char* name : {"sk_SK.UTF-8", "de_DE.UTF-8", "sk_SK.utf8", "de_DE.utf8"})
            if (std::setlocale(LC_NUMERIC, name)) return;
        // Otherwise compiles sk_SK with localedef into the temporary directory and points LOCPATH
        // at it. Any failure leaves the saved locale in place, which Active then reports.
        if (!Dir.isValid()) return;
        const QString target = Dir.filePath("sk_SK.UTF-8");
        if (QProcess::execute("localedef", {"-i", "sk_SK", "-f", "UTF-8", target}) != 0) return;
        qputenv("LOCPATH", Dir.path().toLocal8Bit());
        std::setlocale(LC_NUMERIC, "sk_SK.UTF-8");
    }
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, Saved.c_str());
        qunsetenv("LOCPATH");
    }
    // Reads the C library's current decimal point, so the test can tell whether a comma locale
    // really took effect.
    bool Active() const { return std::localeconv()->decimal_point[0] == ','; }

private:
    std::string Saved;
    // Dir lives as long as the object, so a generated locale stays on disk while it is in use.
    QTemporaryDir Dir;
};

TEST_F(FormTest, CommaLocaleStillComputesWithPoint)
{
    Click(Button1);
    const std::string reference = Log();
    {
        const QLocale savedQt;
        // Both the Qt default locale and the C numeric locale now use a comma, yet the output must
        // match the reference with points byte for byte.
        QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
        CommaLocale comma;
        if (!comma.Active()) std::cout << "[ note ] no C locale with ',' available; Qt locale only\n";
        Memo1->clear();
        Click(Button1);
        EXPECT_EQ(Log(), reference);
        EXPECT_NE(Log().find("veľkosť kroku= 0.1 s\r\n"), std::string::npos);
        Edit2->setFocus();
        Edit2->setCursorPosition(0);
        // A comma typed at the front of Edit2 is still discarded, because the separator stays '.'.
        QTest::keyClick(Edit2, Qt::Key_Comma);
        EXPECT_EQ(Edit2->text(), QStringLiteral("0.1"));
        // Restores the Qt default inside the block; the C locale and LOCPATH are restored by
        // comma's destructor at the closing brace.
        QLocale::setDefault(savedQt);
    }
    EXPECT_TRUE(Errors.Shown.empty());
}

TEST_F(FormTest, UlozWritesFourBitmapsAndTheLogInTheDirectoryTheWindowStartedIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = QDir::currentPath();
    // The window is built with the temporary directory as current directory. That directory is
    // restored right after, so the files can only land there if the window kept it.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    BuildWindow();
    QDir::setCurrent(saved);  // the window keeps the directory it was built in
    // The fixed clock reading gives the name prefix 090105_080706: two-digit year, month and day,
    // then hours, minutes and seconds.
    Form->SetClock([] { return TClockReading{2009, 1, 5, 8, 7, 6}; });
    // Pomoc first, so the saved log is exactly the help text.
    Click(Button4);
    Click(Button2);
    EXPECT_TRUE(Errors.Shown.empty()) << (Errors.Shown.empty() ? "" : Errors.Shown[0]);
    for (int k = 1; k <= 4; ++k) {
        QFile bmp(dir.filePath(QStringLiteral("090105_080706graf%1.bmp").arg(k)));
        ASSERT_TRUE(bmp.open(QIODevice::ReadOnly)) << k;
        const QByteArray head = bmp.read(26);
        EXPECT_TRUE(head.startsWith("BM"));
        // In the BMP header the width is at offset 18 and the height at offset 22, little-endian.
        // The height may be negative for top-down rows, hence the abs. Each chart is 450x350.
        EXPECT_EQ(qFromLittleEndian<qint32>(head.constData() + 18), 450);
        EXPECT_EQ(std::abs(qFromLittleEndian<qint32>(head.constData() + 22)), 350);
    }
    QFile log(dir.filePath("090105_080706.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.size(), 628);  // the help, in Windows-1250
    // Exactly five files: four bitmaps and the log.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5);
}

TEST_F(FormTest, UlozNamesTheFullPathOfARemovedStartDirectoryAndSavesThereOnceItIsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The canonical path matches the full path that appears in the error message.
    const QString start = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/start");
    ASSERT_TRUE(QDir().mkdir(start));
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(start));
    BuildWindow();
    Form->SetClock([] { return TClockReading{2009, 1, 5, 8, 7, 6}; });
    // Removing the process's current directory makes the first save fail.
    ASSERT_TRUE(QDir().rmdir(start));  // the process's current directory
    Click(Button2);
    ASSERT_TRUE(QDir().mkdir(start));
    Click(Button2);
    QDir::setCurrent(saved);
    // Only one error box appears, and it names the full path of the first bitmap. Once the
    // directory is back, the second save writes all five files.
    EXPECT_EQ(Errors.Shown, std::vector<std::string>{"Cannot create file \"" + start.toStdString() +
                                                      "/090105_080706graf1.bmp\". No such file or directory."});
    EXPECT_EQ(QDir(start).entryList(QDir::Files).size(), 5);
}

}  // namespace
