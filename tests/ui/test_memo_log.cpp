// The output log over the text area: the append rule, batching, the text kept
// as typed, and what the area shows after a flush.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

#include "ui/memo_log.h"

namespace {

TEST(MemoLog, AppendFollowsTheLineRuleOnTheWidgetsText)
{
    const struct {
        const char* Initial;  // widget text
        std::vector<std::string> Lines;
        const char* Expected;  // log text
    } cases[] = {
        {"", {"a", "b"}, "a\r\nb\r\n"},
        {"", {""}, "\r\n"},
        {"x\n", {"a"}, "x\r\na\r\n"},
        {"x", {"a"}, "x\r\na"},
        {"x", {"a", "b"}, "x\r\na\r\nb"},
        {"x", {""}, "x\r\n"},
        {"x", {"", "a"}, "x\r\na\r\n"},
        {"x\ny", {"č"}, "x\r\ny\r\nč"},
        {"\n\n", {"a"}, "\r\n\r\na\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Initial);
        QPlainTextEdit memo;
        memo.setPlainText(QString::fromUtf8(c.Initial));
        TMemoLog log(&memo);
        for (const auto& line : c.Lines) log.Append(line);
        EXPECT_EQ(log.Text(), c.Expected);  // pending text counts
        log.Flush();
        EXPECT_FALSE(log.HasPending());
        EXPECT_EQ(log.Text(), c.Expected);
        EXPECT_EQ(LogTextOf(memo.toPlainText()), c.Expected);
    }
}

TEST(MemoLog, WidgetTextHasLineFeedsWhereTheLogHasCrLf)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"a\r\nb\r\n", "a\nb\n"}, {"a\rb", "a\rb"},     {"x\r", "x\r"},
        {"\r\n\r\n", "\n\n"}, {"\r\r\n", "\r\n"},    {"\n", "\n"},         {"\xc4\x8d\r\n", "\xc4\x8d\n"},
    };
    for (const auto& [log, widget] : cases) EXPECT_EQ(WidgetTextOf(log), QString::fromUtf8(widget)) << log;
}

TEST(MemoLog, ClearInABatchReplacesTheText)
{
    QPlainTextEdit memo;
    memo.setPlainText("old\nlines");
    memo.moveCursor(QTextCursor::End);
    TMemoLog log(&memo);
    log.Append("gone");
    log.Clear();
    EXPECT_EQ(log.Text(), "");
    log.Append("new");
    EXPECT_EQ(log.Text(), "new\r\n");
    EXPECT_EQ(memo.toPlainText(), "old\nlines");  // nothing shown before the flush
    log.Flush();
    EXPECT_EQ(memo.toPlainText(), "new\n");
    log.Clear();
    log.Flush();
    EXPECT_EQ(memo.toPlainText(), "");
    EXPECT_EQ(log.Text(), "");
}

TEST(MemoLog, KeepsNonBreakingSpacesAndLineSeparatorsAsLineBreaks)
{
    QPlainTextEdit memo;
    memo.setPlainText(QString::fromUtf8("a\u00a0b"));
    TMemoLog log(&memo);
    EXPECT_EQ(log.Text(), "a\u00a0b");
    memo.moveCursor(QTextCursor::End);
    memo.insertPlainText(QString(QChar::LineSeparator));
    EXPECT_EQ(log.Text(), "a\u00a0b\r\n");
    log.Append("c");
    EXPECT_EQ(log.Text(), "a\u00a0b\r\nc\r\n");
}

// The area's pixels as its window holds them (offscreen: the backing store)
// are those of a fresh paint of the whole widget: nothing left stale.
bool ScreenShowsAFreshPaint(QPlainTextEdit& memo)
{
    QCoreApplication::processEvents();
    const QImage screen = memo.screen()->grabWindow(memo.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = memo.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return screen == fresh;
}

// A shown area like the window's, holding `lines` program lines.
struct TShownMemo {
    QPlainTextEdit Memo;
    TMemoLog Log;
    explicit TShownMemo(int lines) : Log(&Memo)
    {
        // A steady caret: a blink between the two pictures below is not a stale paint.
        QApplication::setCursorFlashTime(0);
        Memo.resize(209, 300);
        Memo.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        Memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Memo.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Memo));
        Log.Clear();
        for (int i = 0; i < lines; ++i) Log.Append("0." + std::to_string(i) + "     0.0199     0.3975     -3.9817");
        Log.Flush();
        QCoreApplication::processEvents();
    }
};

TEST(MemoLog, AppendedLinesLeaveOnTheScreenWhatAFreshPaintShows)
{
    const struct {
        const char* Name;
        std::function<void(QPlainTextEdit&)> Before;
    } cases[] = {
        {"view at the end", [](QPlainTextEdit&) {}},
        {"view scrolled up", [](QPlainTextEdit& m) { m.verticalScrollBar()->setValue(3); }},
        {"hand-typed last line",
         [](QPlainTextEdit& m) {
             m.moveCursor(QTextCursor::End);
             m.insertPlainText(QStringLiteral("note"));
         }},
        {"selection",
         [](QPlainTextEdit& m) {
             m.moveCursor(QTextCursor::Start);
             m.moveCursor(QTextCursor::Down, QTextCursor::KeepAnchor);
         }},
        {"caret at the end", [](QPlainTextEdit& m) { m.moveCursor(QTextCursor::End); }},
    };
    for (const auto& c : cases) {
        TShownMemo shown(30);
        c.Before(shown.Memo);
        QCoreApplication::processEvents();
        for (int i = 0; i < 40; ++i) {
            // Every fifth line is long enough to wrap.
            shown.Log.Append(i % 5 == 4 ? std::string(60, 'w') + " wraps" : "1." + std::to_string(i) + "   -0.5");
            shown.Log.Flush();
            ASSERT_TRUE(ScreenShowsAFreshPaint(shown.Memo)) << c.Name << ", line " << i;
        }
    }
}

// A replacing text shows as if it had been set: the same pixels and text,
// the caret at the top, no undo history but undo working for what is typed
// next, and the end in view.
TEST(MemoLog, ReplacedTextHasTheCaretAtTheTopNoUndoAndItsEndInView)
{
    for (const int lines : {12, 300, 1010}) {
        SCOPED_TRACE(lines);
        TShownMemo shown(5);
        TShownMemo set(5);  // the text set into the area directly
        shown.Memo.moveCursor(QTextCursor::End);
        shown.Memo.insertPlainText(QStringLiteral("typed"));
        ASSERT_TRUE(shown.Memo.document()->isUndoAvailable());
        // Twice, so that a new text replaces another.
        for (int round = 0; round < 2; ++round) {
            std::string expected;
            shown.Log.Clear();
            for (int i = 0; i < lines; ++i) {
                // Every seventh line is long enough to wrap.
                const std::string line = "0." + std::to_string(i + round) + "     0.0199     0.3975     -3.9817" +
                                         (i % 7 == 6 ? std::string(40, 'w') : "");
                shown.Log.Append(line);
                expected += line + "\r\n";
            }
            shown.Log.Flush();
            set.Memo.viewport()->setUpdatesEnabled(false);
            set.Memo.setPlainText(WidgetTextOf(expected));
            set.Memo.verticalScrollBar()->setValue(set.Memo.verticalScrollBar()->maximum());
            set.Memo.viewport()->setUpdatesEnabled(true);
            QCoreApplication::processEvents();
            const QScrollBar* bar = shown.Memo.verticalScrollBar();
            EXPECT_EQ(LogTextOf(shown.Memo.toPlainText()), expected);
            EXPECT_EQ(shown.Log.Text(), expected);
            EXPECT_EQ(shown.Memo.textCursor().position(), 0);
            EXPECT_FALSE(shown.Memo.textCursor().hasSelection());
            EXPECT_FALSE(shown.Memo.document()->isUndoAvailable());
            EXPECT_FALSE(shown.Memo.document()->isModified());
            EXPECT_EQ(bar->value(), bar->maximum());
            EXPECT_EQ(bar->maximum(), set.Memo.verticalScrollBar()->maximum());
            EXPECT_TRUE(ScreenShowsAFreshPaint(shown.Memo));
            EXPECT_EQ(shown.Memo.grab().toImage(), set.Memo.grab().toImage());
        }
        shown.Memo.moveCursor(QTextCursor::End);
        shown.Memo.insertPlainText(QStringLiteral("x"));
        EXPECT_TRUE(shown.Memo.document()->isUndoAvailable());
        shown.Memo.undo();
        EXPECT_FALSE(shown.Memo.toPlainText().endsWith(u'x'));
    }
}

}  // namespace
