// Keyboard: the tab cycle, Enter and Space on buttons, Enter elsewhere.
#include "form_fixture.h"

namespace {

// Focus starts on Button3 when the window opens, so each press of Tab must move it to the next
// entry of the list below.
TEST_F(FormTest, TabCyclesThroughTheControlsInOrder)
{
    // The expected focus order after Button3. Button5 and Button7 have no fixture members and are
    // looked up by object name; a missing one gives null and fails the comparison.
    const std::vector<QWidget*> order = {
        Button3, Button1, Button2, Chart1, Chart2, Chart3,
        Chart4,  Edit1,   Edit3,   Edit4,  Edit5,  Edit6,
        Edit7,   Edit8,   Memo1,   Edit2,  Button4,
        Form->findChild<QPushButton*>(QStringLiteral("Button5")),   // "Analýza"
        Form->findChild<QPushButton*>(QStringLiteral("Button7"))};  // "Mechanizmus"
    ASSERT_EQ(QApplication::focusWidget(), Button3);
    // Pressing Tab as many times as there are entries must wrap around: with 19 entries, tab 19
    // gives i % 19 == 0, which is Button3 again.
    for (std::size_t i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), order[i % order.size()]) << "after tab " << i;
    }
    // Counts i down from the last index to 0, so the first Backtab from Button3 must reach
    // order[18], and the last one ends back on Button3.
    for (std::size_t i = order.size(); i-- > 0;) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), order[i]) << "back to " << i;
    }
}

TEST_F(FormTest, EnterAndSpacePressTheFocusedButtonOnly)
{
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Presses;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true},      {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Space, Qt::NoModifier, true},       {Qt::Key_Return, Qt::ShiftModifier, false},
        {Qt::Key_Return, Qt::ControlModifier, false}, {Qt::Key_Return, Qt::AltModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.Key << " modifiers " << c.Modifiers.toInt());
        Sim.StepIndex = 0;
        Button3->setFocus();
        // Only plain Return, keypad Enter and Space press the focused Button3 (one step). Return
        // with Shift, Control or Alt leaves StepIndex at 0. Settle lets queued events run before
        // the check.
        QTest::keyClick(Button3, c.Key, c.Modifiers);
        Settle();
        EXPECT_EQ(Sim.StepIndex, c.Presses ? 1 : 0);
    }
}

TEST_F(FormTest, EnterRightAfterStartShowsTheFirstPoint)
{
    // Focus is still on Button3 from the start, so Return steps once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(LineBreaks(Log()), 11);  // nine parameter lines, header, step 1
    EXPECT_EQ(Points(), (std::array{1, 1, 1, 1}));
    EXPECT_EQ(Shown(), Log());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(LineBreaks(Log()), 12);
    EXPECT_EQ(Sim.StepIndex, 2);
}

TEST_F(FormTest, EnterInAFieldOrOnAChartPressesNoButtonAndBreaksALineInTheOutput)
{
    // Return in an edit field or on a chart reaches no button: no step is taken and no output is
    // written.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Chart1, Chart4}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        Settle();
    }
    EXPECT_EQ(Sim.StepIndex, 0);
    EXPECT_EQ(Log(), "");
    Memo1->setFocus();
    QTest::keyClicks(Memo1, "ab");
    // In Memo1, Return breaks the line, and the break is stored as "\r\n".
    QTest::keyClick(Memo1, Qt::Key_Return);
    EXPECT_EQ(Log(), "ab\r\n");
    EXPECT_EQ(Sim.StepIndex, 0);
}

}  // namespace
