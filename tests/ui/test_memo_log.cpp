// The output log over the text area: the append rule, batching, the text kept
// as typed, and what the area shows after a flush.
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
    explicit TShownMemo(int lines, qsizetype threadedTextLength = TMemoLog::ThreadedTextLength)
        : Log(&Memo, threadedTextLength)
    {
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

// A replacing text goes into a new document, made on another thread when the
// text is long. The area then shows what it shows when the text is set directly
// (same pixels and text), with the caret at the top, no undo history but
// undo working for what is typed next, and the end in view.
TEST(MemoLog, ReplacedTextHasTheCaretAtTheTopNoUndoAndItsEndInView)
{
    for (const int lines : {12, 300, 1010}) {
        SCOPED_TRACE(lines);
        TShownMemo threaded(5, 0);
        TShownMemo here(5, std::numeric_limits<qsizetype>::max());
        TShownMemo set(5);  // the text set into the area's own document
        for (TShownMemo* shown : {&threaded, &here}) {
            shown->Memo.moveCursor(QTextCursor::End);
            shown->Memo.insertPlainText(QStringLiteral("typed"));
            ASSERT_TRUE(shown->Memo.document()->isUndoAvailable());
        }
        // Twice, so that a new document replaces another.
        for (int round = 0; round < 2; ++round) {
            std::string expected;
            for (TShownMemo* shown : {&threaded, &here}) {
                shown->Log.Clear();
                expected.clear();
                for (int i = 0; i < lines; ++i) {
                    // Every seventh line is long enough to wrap.
                    const std::string line = "0." + std::to_string(i + round) + "     0.0199     0.3975     -3.9817" +
                                             (i % 7 == 6 ? std::string(40, 'w') : "");
                    shown->Log.Append(line);
                    expected += line + "\r\n";
                }
                shown->Log.Flush();
            }
            set.Memo.viewport()->setUpdatesEnabled(false);
            set.Memo.setPlainText(WidgetTextOf(expected));
            set.Memo.verticalScrollBar()->setValue(set.Memo.verticalScrollBar()->maximum());
            set.Memo.viewport()->setUpdatesEnabled(true);
            // A text as short as a page is never made on the thread.
            for (TShownMemo* shown : lines < 100 ? std::vector{&here} : std::vector{&threaded, &here}) {
                SCOPED_TRACE(shown == &threaded ? "made on a thread" : "made here");
                const QScrollBar* bar = shown->Memo.verticalScrollBar();
                EXPECT_EQ(LogTextOf(shown->Memo.toPlainText()), expected);
                EXPECT_EQ(shown->Log.Text(), expected);
                EXPECT_EQ(shown->Memo.textCursor().position(), 0);
                EXPECT_FALSE(shown->Memo.textCursor().hasSelection());
                EXPECT_FALSE(shown->Memo.document()->isUndoAvailable());
                EXPECT_FALSE(shown->Memo.document()->isModified());
                EXPECT_EQ(shown->Memo.document()->defaultTextOption().wrapMode(),
                          set.Memo.document()->defaultTextOption().wrapMode());
                EXPECT_EQ(bar->value(), bar->maximum());
                // The scroll range counts a wrapped line's screen lines once
                // the line has been laid out. Setting the text directly lays
                // out lines off the screen that a document made beforehand
                // leaves for later, so the ranges of a long text may differ by
                // a line, which the slider does not show.
                EXPECT_NEAR(bar->maximum(), set.Memo.verticalScrollBar()->maximum(), lines / 100);
                EXPECT_TRUE(ScreenShowsAFreshPaint(shown->Memo));
                EXPECT_EQ(shown->Memo.grab().toImage(), set.Memo.grab().toImage());
            }
        }
        for (TShownMemo* shown : {&threaded, &here}) {
            shown->Memo.moveCursor(QTextCursor::End);
            shown->Memo.insertPlainText(QStringLiteral("x"));
            EXPECT_TRUE(shown->Memo.document()->isUndoAvailable());
            shown->Memo.undo();
            EXPECT_FALSE(shown->Memo.toPlainText().endsWith(u'x'));
        }
    }
}

// The lines a replaced text leaves are deleted a moment after the new ones
// are shown, and replacements faster than that do not pile them up.
TEST(MemoLog, ReplacedDocumentsGoAfterAPauseOneAtATime)
{
    TShownMemo shown(400);
    const auto replace = [&shown](int lines) {
        shown.Log.Clear();
        for (int i = 0; i < lines; ++i) shown.Log.Append("line " + std::to_string(i));
        shown.Log.Flush();
    };
    const QPointer<QTextDocument> first = shown.Memo.document();
    replace(10);
    EXPECT_FALSE(first.isNull());  // not yet
    const QPointer<QTextDocument> second = shown.Memo.document();
    replace(2000);
    EXPECT_TRUE(first.isNull());  // a second replacement came first
    EXPECT_FALSE(second.isNull());
    QTest::qWait(400);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(shown.Memo.findChildren<QTextDocument*>().size(), 1);
}

// The charts draw while the log is made ready; what they throw comes out of
// the flush after the log is shown.
TEST(MemoLog, FlushRunsMeanwhileAndPassesOnItsErrorOnceTheTextIsShown)
{
    for (const int lines : {0, 3, 1010}) {
        SCOPED_TRACE(lines);
        QPlainTextEdit memo;
        TMemoLog log(&memo);
        log.Clear();
        for (int i = 0; i < lines; ++i) log.Append("1.0     2.0     3.0     4.0     line " + std::to_string(i));
        int calls = 0;
        EXPECT_THROW(log.Flush([&] {
            ++calls;
            throw std::runtime_error("drawing failed");
        }),
                     std::runtime_error);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(log.HasPending());
        EXPECT_EQ(memo.document()->blockCount(), lines + 1);
        log.Flush([&] { ++calls; });  // nothing pending: it runs all the same
        EXPECT_EQ(calls, 2);
    }
}

}  // namespace
