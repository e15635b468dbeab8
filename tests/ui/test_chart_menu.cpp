// The charts' context menu in the real window: how it opens (a still right
// click, the menu key, Shift+F10) and how it does not (a right drag still
// pans), its four entries with injected file dialogs, Escape, and the
// read-out of the point under the mouse.
#include <QClipboard>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolTip>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "form_fixture.h"
#include "ui/chart_menu.h"
#include "model/chart_readout.h"
#include "ui/point_readout.h"

namespace {

// Delivers one mouse event synchronously: `button` is the button whose state changes (NoButton for
// a move) and `held` is the set down after the event, so a press carries the button in both and a
// release in neither.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Press at `from`, move there in two steps to `to`, release.
void RightGesture(QWidget* w, QPoint from, QPoint to)
{
    SendMouse(w, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, from);
    // When `from` equals `to`, both moves land on the press point, so the same gesture also serves
    // as a still right click.
    SendMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, (from + to) / 2);
    SendMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, to);
    SendMouse(w, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, to);
    Settle();
}

// Binary mode keeps the CSV's \r\n intact; a file that cannot be opened reads as an empty string.
std::string ReadFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits for a condition that the event loop brings about (a timer of Qt's own).
template <class Condition>
bool WaitFor(Condition condition, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms) QTest::qWait(10);
    // Asked once more after the loop, so a timeout returns false and a condition met on the last
    // wait still returns true.
    return condition();
}

// The save proposals' stamp is built from this reading: 2009-01-05 08:07:06 appears as
// 090105_080706 in the expected file names.
constexpr TClockReading Jan2009{2009, 1, 5, 8, 7, 6};

// Replaces the form's clock and save dialog with fakes, so proposed paths are fixed and no real
// dialog ever blocks a test.
class ChartMenuTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Form->SetClock([] { return Jan2009; });
        // Each call is recorded with the filter it arrived with; if `Filter` is set, the fake
        // changes the caller's selection through the reference, then answers with `Answer`.
        Form->SetSaveFileChooser([this](const TSaveFileRequest& request, QString& selectedFilter) {
            Requests.push_back(request);
            Preselected = selectedFilter;
            if (Filter) selectedFilter = *Filter;
            return Answer;
        });
    }
    void TearDown() override
    {
        // Hides the menus of all four slots and any tooltip before the base teardown runs.
        for (int slot = 1; slot <= 4; ++slot) Form->ChartMenu(slot)->Menu()->hide();
        QToolTip::hideText();
        FormTest::TearDown();
    }

    // The menu is found as the chart's child named after the chart's objectName plus "Menu"; it is
    // nullptr when there is none.
    QMenu* MenuOf(TChartPanel* chart) const { return chart->findChild<QMenu*>(chart->objectName() + "Menu"); }
    QAction* Entry(TChartPanel* chart, const char* name) const
    {
        return MenuOf(chart)->findChild<QAction*>(QLatin1String(name));
    }
    // In chart widget coordinates, which is what SendMouse expects.
    QPoint PlotCenter(TChartPanel* chart) const { return chart->axisRect()->rect().center(); }
    // Left-drags from 60 px up-left of the plot centre to 40 px down-right of it; a failing ASSERT
    // here returns only from this helper, and the calling test carries on.
    void ZoomIn(TChartPanel* chart)
    {
        const QPoint c = PlotCenter(chart);
        SendMouse(chart, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, c - QPoint(60, 60));
        SendMouse(chart, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, c + QPoint(40, 40));
        SendMouse(chart, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, c + QPoint(40, 40));
        Settle();
        ASSERT_FALSE(chart->IsAutoScaled());
    }

    // One entry per call of the fake chooser, in call order.
    std::vector<TSaveFileRequest> Requests;
    // The filter as the form offered it, before the fake may change it.
    QString Preselected;
    std::optional<QString> Filter;  // what the user leaves selected, if changed
    QString Answer;                 // the path chosen; empty: cancelled
    QTemporaryDir Dir;
};

TEST_F(ChartMenuTest, AStillRightClickOpensTheMenuAndARightDragPansWithoutIt)
{
    Click(Button1);
    QMenu* const menu = MenuOf(Chart1);
    ASSERT_NE(menu, nullptr);
    const QPoint c = PlotCenter(Chart1);

    // Moves 40 px right and 25 px up, well past any drag distance, so the chart pans and loses its
    // automatic scaling.
    RightGesture(Chart1, c, c + QPoint(40, -25));
    EXPECT_FALSE(Chart1->IsAutoScaled()) << "panned";
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // A drag out and back to where it started is still a drag.
    const QCPRange panned = Chart1->xAxis->range();
    // Ends exactly where it started: the range check below shows the pan came back, and the menu
    // still stays closed, so the movement during the gesture counts and not only where it ends.
    SendMouse(Chart1, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, c);
    SendMouse(Chart1, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, c + QPoint(30, 0));
    SendMouse(Chart1, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, c);
    SendMouse(Chart1, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, c);
    Settle();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(Chart1->xAxis->range(), panned) << "back where the pan began";

    // The second end point is 1 px right and 1 px down, a Manhattan distance of 2.
    for (const QPoint end : {c, c + QPoint(1, 1)}) {  // still, and within the drag distance
        RightGesture(Chart1, c, end);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        // The popup's top-left corner must lie within 3 px (Manhattan) of the global release
        // point.
        EXPECT_LT((menu->pos() - Chart1->mapToGlobal(end)).manhattanLength(), 3) << "opens at the pointer";
        menu->hide();
    }
    // Every action counts, including the separator, whose empty text is the QString() in the
    // expected list.
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{QString::fromUtf8("Kopírovať obrázok"), QString::fromUtf8("Uložiť graf ako…"),
                                  QString::fromUtf8("Uložiť body ako CSV…"), QString::fromUtf8("Pôvodné zobrazenie"),
                                  QString(), QString::fromUtf8("Ponechať predchádzajúci beh"),
                                  QString::fromUtf8("Zobraziť rovnováhu")}));

    // Anywhere on the chart, also off the plot area (where no pan starts).
    RightGesture(Chart1, QPoint(5, 5), QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(ChartMenuTest, TheMenuKeyAndShiftF10OpenTheFocusedChartsMenuAndEscapeUnZooms)
{
    Click(Button1);
    Chart2->setFocus();
    QMenu* const menu = MenuOf(Chart2);
    // Shift+F10 opens the menu but Ctrl+Shift+F10 does not, so the modifiers must match exactly
    // and not merely include Shift.
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Opens;
    } cases[] = {
        {Qt::Key_Menu, Qt::NoModifier, true},
        {Qt::Key_F10, Qt::ShiftModifier, true},
        {Qt::Key_F10, Qt::NoModifier, false},
        {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
    };
    for (const auto& c : cases) {
        QTest::keyClick(Chart2, c.Key, c.Modifiers);
        Settle();
        EXPECT_EQ(menu->isVisible(), c.Opens) << c.Key << " " << c.Modifiers;
        menu->hide();
    }

    // Escape is tried only after a zoom so that the automatic view it brings back is a change.
    ZoomIn(Chart2);
    QTest::keyClick(Chart2, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(Chart2->IsAutoScaled());
}

TEST_F(ChartMenuTest, OriginalViewUnZoomsAsAReverseDragDoesAndIsOffWhenThereIsNothingToUndo)
{
    Click(Button1);
    const QCPRange automatic = Chart3->xAxis->range();
    QMenu* const menu = MenuOf(Chart3);
    QAction* const original = Entry(Chart3, "OriginalView");

    // With the chart still automatically scaled, there is nothing to undo.
    Form->ChartMenu(3)->Open(Chart3->mapToGlobal(PlotCenter(Chart3)));
    EXPECT_FALSE(original->isEnabled());
    menu->hide();

    ZoomIn(Chart3);
    Form->ChartMenu(3)->Open(Chart3->mapToGlobal(PlotCenter(Chart3)));
    ASSERT_TRUE(original->isEnabled());
    menu->activateWindow();
    // With no active entry, the first Up selects the seventh action, the second the sixth, and the
    // third skips the separator to land on the fourth, "Pôvodné zobrazenie".
    for (int i = 0; i < 3; ++i) QTest::keyClick(menu, Qt::Key_Up);  // up from the last entry, over the separator
    QTest::keyClick(menu, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(Chart3->IsAutoScaled());
    // The range must equal the automatic one read before the zoom, not merely be automatically
    // scaled again.
    EXPECT_EQ(Chart3->xAxis->range(), automatic);
}

TEST_F(ChartMenuTest, CopyPutsTheChartAsShownOnTheClipboardAtTheScreensRatio)
{
    Click(Button1);
    ZoomIn(Chart4);
    QApplication::clipboard()->clear();
    Entry(Chart4, "CopyPicture")->trigger();
    const QImage copied = QApplication::clipboard()->image();
    // The copy is in device pixels: the logical 450 by 350 times the ratio, so 900 by 700 at ratio
    // 2.
    const double ratio = Chart4->devicePixelRatioF();
    EXPECT_EQ(copied.size(), QSize(qRound(450 * ratio), qRound(350 * ratio)));
    // The zoomed view, as the chart shows it.
    const QImage shown = Chart4->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), copied.size());
    const QImage same = copied.convertToFormat(QImage::Format_RGB32);
    // Tolerates under 1% differing pixels: at ratio 1 that is fewer than 157500 / 100 = 1575.
    int differing = 0;
    for (int y = 0; y < same.height(); ++y)
        for (int x = 0; x < same.width(); ++x) differing += same.pixel(x, y) != shown.pixel(x, y);
    EXPECT_LT(differing, same.width() * same.height() / 100);
    EXPECT_TRUE(Errors.Shown.empty());
}

TEST_F(ChartMenuTest, SaveChartProposesTheTitleAndStampAndWritesTheChosenFormat)
{
    Click(Button1);
    Answer = Dir.filePath(QStringLiteral("a.png"));
    Entry(Chart1, "SavePicture")->trigger();
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Caption, QString::fromUtf8("Uložiť graf ako"));
    // The first proposal lies in the current directory and joins a name for the chart with the
    // clock stamp.
    EXPECT_EQ(Requests[0].ProposedPath, QDir::current().filePath(QStringLiteral("suradnica_vs_cas_090105_080706.png")));
    EXPECT_EQ(Requests[0].Filters.size(), 3);
    EXPECT_EQ(Preselected, Requests[0].Filters[0]) << "PNG first";
    const QImage png = QImage::fromData(QByteArray::fromStdString(ReadFile(Answer)), "PNG");
    // Twice the 450 by 350 logical size the copy test checks.
    EXPECT_EQ(png.size(), QSize(900, 700));

    // A name without extension takes the selected filter's; the next proposal
    // is in the directory used last.
    Answer = Dir.filePath(QStringLiteral("b"));
    // The second filter is the one whose extension is .svg: the answer "b" has none and is saved
    // as b.svg.
    Filter = Requests[0].Filters[1];
    Entry(Chart4, "SavePicture")->trigger();
    // The previous save went into Dir, so the next proposal is there, and it still offers .png.
    EXPECT_EQ(Requests.back().ProposedPath, Dir.filePath(QStringLiteral("f_vs_rychlost_090105_080706.png")));
    EXPECT_TRUE(QByteArray::fromStdString(ReadFile(Answer + ".svg")).contains("<svg"));
    // An explicit .pdf extension wins over the still selected second filter.
    Answer = Dir.filePath(QStringLiteral("c.pdf"));
    Entry(Chart4, "SavePicture")->trigger();
    EXPECT_TRUE(ReadFile(Answer).starts_with("%PDF-"));

    // Cancelled: nothing written, nothing shown.
    const auto before = QDir(Dir.path()).entryList(QDir::Files);
    Answer.clear();
    Entry(Chart2, "SavePoints")->trigger();
    Entry(Chart2, "SavePicture")->trigger();
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(Errors.Shown.empty());
}

TEST_F(ChartMenuTest, SavePointsWritesEveryChartsPointsUnderItsQuantities)
{
    Click(Button1);  // 500 points each
    const char* const headers[] = {"čas,súradnica", "súradnica,rýchlosť", "čas,rýchlosť", "rýchlosť,f()"};
    for (int slot = 1; slot <= 4; ++slot) {
        // `Charts` is indexed from 0, slots from 1.
        TChartPanel* const chart = Charts[std::size_t(slot - 1)];
        Answer = Dir.filePath(QStringLiteral("body%1.csv").arg(slot));
        Entry(chart, "SavePoints")->trigger();
        EXPECT_EQ(Requests.back().Caption, QString::fromUtf8("Uložiť body ako CSV"));
        const std::string csv = ReadFile(Answer);
        EXPECT_TRUE(csv.starts_with(std::string(headers[slot - 1]) + "\r\n")) << slot;
        // One break per point plus one for the header, so every row, the last included, ends in a
        // line break.
        EXPECT_EQ(LineBreaks(csv), chart->PointCount() + 1) << slot;
    }
    EXPECT_TRUE(Requests[0].ProposedPath.endsWith(QStringLiteral("/suradnica_vs_cas_090105_080706.csv")));
}

TEST_F(ChartMenuTest, AFailedSaveShowsTheErrorBoxAndLeavesNoFile)
{
    Click(Button1);
    // A directory under the chosen name makes creating the file fail.
    QDir(Dir.path()).mkdir(QStringLiteral("taken.csv"));
    Answer = Dir.filePath(QStringLiteral("taken.csv"));
    Entry(Chart3, "SavePoints")->trigger();
    // The parent directory does not exist, a second way for creation to fail.
    Answer = Dir.filePath(QStringLiteral("missing/graf.png"));
    Entry(Chart3, "SavePicture")->trigger();
    // One error box per failed save, in the order the saves were triggered.
    EXPECT_EQ(Errors.Shown, (std::vector<std::string>{
                                ErrorBoxText("Cannot create file \"" + Dir.filePath("taken.csv").toStdString() +
                                             "\". Is a directory"),
                                ErrorBoxText("Cannot create file \"" + Dir.filePath("missing/graf.png").toStdString() +
                                             "\". No such file or directory"),
                            }));
    // Only the directory created above remains: neither failed save leaves a partial file.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"taken.csv"});
    EXPECT_EQ(Chart3->PointCount(), 500) << "the chart is as it was";
}

// --- The read-out under the mouse ------------------------------------------------

class PointReadoutTest : public FormTest {
protected:
    void SetUp() override
    {
        // Indices 0 to 5; points 1 and 2 are 0.07 apart in x, points 3 and 4 coincide, and point 5
        // stands alone.
        FormTest::SetUp();
        // Two points close together, a pair at one spot, and a lone point.
        for (const QPointF p : {QPointF(1, 1), QPointF(2, 3), QPointF(2.07, 3), QPointF(3, 2), QPointF(3, 2),
                                QPointF(4, 0.5)})
            Chart1->AddPoint(p.x(), p.y());
        Settle();
    }
    // Maps a stored data point to widget pixels through the current axis ranges, so after a zoom
    // it gives the new position.
    QPointF PixelOf(int index) const
    {
        const QPointF p = Chart1->PointAt(index);
        return {Chart1->xAxis->coordToPixel(p.x()), Chart1->yAxis->coordToPixel(p.y())};
    }
};

TEST_F(PointReadoutTest, FindsTheNearestPointWithinAFewPixelsAndNoneFarFromAll)
{
    // Pixel distance between points 1 and 2 in x.
    const double apart = PixelOf(2).x() - PixelOf(1).x();
    ASSERT_GT(apart, 8);  // far enough to tell which is nearer
    // Both points are then within reach of any spot between them, so the nearer one must be
    // chosen, not merely one in range.
    ASSERT_LT(apart, 2 * ReadoutRadius);
    struct TCase {
        const char* Name;
        QPointF At;
        std::optional<int> Expected;
    };
    // At 0.4 of the gap from point 1 it is nearer, at 0.6 point 2 is; half a pixel either side of
    // ReadoutRadius decides between point 5 and none.
    const TCase cases[] = {
        {"on the first point", PixelOf(0), 0},
        {"3 px right, 3 px up", PixelOf(0) + QPointF(3, -3), 0},
        {"nearer the left of two", PixelOf(1) + QPointF(apart * 0.4, 0), 1},
        {"nearer the right of two", PixelOf(1) + QPointF(apart * 0.6, 0), 2},
        {"two at one spot: the one drawn last", PixelOf(3) + QPointF(0, 2), 4},
        {"just within the radius", PixelOf(5) + QPointF(0, ReadoutRadius - 0.5), 5},
        {"just beyond the radius", PixelOf(5) + QPointF(0, ReadoutRadius + 0.5), std::nullopt},
        {"between points, far from all", (PixelOf(0) + PixelOf(5)) / 2 + QPointF(0, 40), std::nullopt},
        {"on the title", QPointF(225, 10), std::nullopt},
    };
    for (const TCase& c : cases) EXPECT_EQ(NearestPoint(*Chart1, c.At), c.Expected) << c.Name;

    // A point the zoomed view leaves outside the plot area is not read.
    const QPoint from(int(PixelOf(1).x()) - 20, Chart1->axisRect()->rect().top() + 1);
    const QPoint to = (PixelOf(3) + QPointF(20, 20)).toPoint();
    SendMouse(Chart1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    SendMouse(Chart1, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    SendMouse(Chart1, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    Settle();
    ASSERT_FALSE(Chart1->IsAutoScaled());
    // Point 0's pixel, computed after the zoom, must really be outside the plot area for the next
    // check to mean anything.
    ASSERT_FALSE(Chart1->axisRect()->rect().contains(PixelOf(0).toPoint()));
    EXPECT_EQ(NearestPoint(*Chart1, PixelOf(0)), std::nullopt);
    // The coinciding pair still resolves to index 4 inside the zoomed view.
    EXPECT_EQ(NearestPoint(*Chart1, PixelOf(3)), 4);
}

TEST_F(PointReadoutTest, TheHintShowsTheValuesUnderTheQuantityNamesAfterTheHintDelay)
{
    // The floating noise in 12.299999999999994 does not show: it reads as 12.3, while 4.5678 keeps
    // all its digits.
    EXPECT_EQ(ReadoutText(QPointF(12.299999999999994, 4.5678), QString::fromUtf8("čas"), QString::fromUtf8("súradnica")),
              QString::fromUtf8("čas = 12.3, súradnica = 4.5678"));

    // Far from every point: no hint.
    const QPoint far = ((PixelOf(0) + PixelOf(5)) / 2 + QPointF(0, 40)).toPoint();
    // Sent directly, as Qt sends a tooltip request when the pointer rests, so no delay is involved
    // here.
    QHelpEvent farEvent(QEvent::ToolTip, far, Chart1->mapToGlobal(far));
    QApplication::sendEvent(Chart1, &farEvent);
    EXPECT_FALSE(QToolTip::isVisible());

    // The pointer rests on a point: after the hint delay its values show.
    const QPoint on = PixelOf(5).toPoint() + QPoint(1, 1);
    // Counted before hovering so the tooltip can be shown to cause no replot.
    const int replots = Chart1->ReplotCount();
    QTest::mouseMove(Chart1, on);
    EXPECT_FALSE(QToolTip::isVisible()) << "not before the delay";
    // Waits up to the helper's 5 s default for the tooltip the event loop brings up.
    ASSERT_TRUE(WaitFor([] { return QToolTip::isVisible(); }));
    // Point 5 is (4, 0.5).
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("čas = 4, súradnica = 0.5"));
    EXPECT_EQ(Chart1->ReplotCount(), replots) << "hovering draws nothing anew";
}

}  // namespace
