// The output log over the text area: the append rule, batching, and the text kept as typed.
#include <QPlainTextEdit>
#include <QTextCursor>
#include <gtest/gtest.h>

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

}  // namespace
