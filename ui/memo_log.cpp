#include "ui/memo_log.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <exception>

#include "runs/log_text.h"
#include "ui/plain_document_build.h"

std::string LogTextOf(const QString& widgetText)
{
    const QByteArray utf8 = widgetText.toUtf8();
    std::string text;
    text.reserve(std::size_t(utf8.size()) + std::size_t(utf8.size() / 32));
    for (const char c : utf8) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

QString WidgetTextOf(std::string_view logText)
{
    std::string text;
    text.reserve(logText.size());
    // A run at a time up to each CR LF, which becomes '\n'; a lone CR stays.
    for (std::size_t start = 0; start < logText.size();) {
        const std::size_t lineBreak = logText.find("\r\n", start);
        if (lineBreak == std::string_view::npos) {
            text.append(logText.substr(start));
            break;
        }
        text.append(logText.substr(start, lineBreak - start));
        text += '\n';
        start = lineBreak + 2;
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void TMemoLog::BeginBatch()
{
    if (Pending) return;
    Pending = true;
    Replaced = false;
    Tail.clear();
    // AppendLine looks only at whether the text is empty or ends with CR LF,
    // and the whole text ends with CR LF exactly when the widget's ends with '\n'.
    const QTextDocument* doc = Memo->document();
    const int count = doc->characterCount();  // includes the final paragraph separator
    if (count > 1) {
        const QChar last = doc->characterAt(count - 2);
        const bool lineBreak = last == QChar::ParagraphSeparator || last == u'\n' ||
                               last == QChar::LineSeparator;
        Tail = lineBreak ? "\r\n" : "x";
    }
    SeedLength = Tail.size();
}

void TMemoLog::Clear()
{
    // A cleared log is most often followed by a full run's long one.
    WakeACoreForABuild();
    Pending = true;
    Replaced = true;
    Tail.clear();
    SeedLength = 0;
}

void TMemoLog::Append(std::string_view line)
{
    BeginBatch();
    AppendLine(Tail, line);
}

namespace {

// The widget's text with '\n' between lines. toPlainText would also turn
// non-breaking spaces into spaces, which the saved log must keep.
QString WidgetText(const QPlainTextEdit* memo)
{
    QString text = memo->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    return text;
}

}  // namespace

std::string TMemoLog::Text() const
{
    if (Pending && Replaced) return Tail;
    std::string text = LogTextOf(WidgetText(Memo));
    if (Pending) text.append(Tail, SeedLength);
    return text;
}

namespace {

void ScrollToEnd(QPlainTextEdit* memo)
{
    if (QScrollBar* bar = memo->verticalScrollBar()) bar->setValue(bar->maximum());
}

// Deleting the lines of a long log takes a fifth of a millisecond, about
// as long as drawing a chart: the area shows the new text first and lets the
// old go in a pause after (or with the area, should that go first). Only one
// waits: clicks faster than the pause delete the one before at once.
constexpr int RetireAfterMs = 250;

void RetireLater(QPlainTextEdit* memo, QTextDocument* old, QPointer<QTextDocument>& waiting)
{
    delete waiting.data();
    waiting = old;
    old->setParent(memo);
    QTimer::singleShot(RetireAfterMs, old, [old] { delete old; });
}

// The document (built with the present one's settings) takes the place of
// the one shown, which is deleted later.
void SwapInDocument(QPlainTextEdit* memo, std::unique_ptr<QTextDocument> document, QPointer<QTextDocument>& retiring)
{
    QTextDocument* const old = memo->document();
    document->setUndoRedoEnabled(old->isUndoRedoEnabled());
    document->setParent(memo);
    // Held by the area, the old document is not deleted when it is replaced
    // (the widget deletes one it made itself at once).
    RetireLater(memo, old, retiring);
    // Taking a document on, the area finds where the caret (at the top) is
    // from its first line shown, laying out every line between: from the
    // top that is one line.
    if (QScrollBar* bar = memo->verticalScrollBar()) bar->setValue(0);
    // The area lays out its last lines to size the scroll bar; left to the
    // layout's signals it would also do so at every step of taking the
    // document on, before it has set the width.
    const QSignalBlocker quiet(document->documentLayout());
    memo->setDocument(document.release());
}

// A long text, made into a document beforehand, shown as if it had been set:
// caret at the top, no undo history, unmodified, the end in view.
void InstallDocument(QPlainTextEdit* memo, std::unique_ptr<QTextDocument> document, QPointer<QTextDocument>& retiring)
{
    QWidget* viewport = memo->viewport();
    viewport->setUpdatesEnabled(false);
    SwapInDocument(memo, std::move(document), retiring);
    ScrollToEnd(memo);
    viewport->setUpdatesEnabled(true);
}

// A short text set into an empty document that replaces the shown one. The
// whole text changes, so the whole area is repainted once at the end.
// Scrolling with the area's updates off also spares the walk through the
// layout of every line between the top and the end that a visible scroll
// makes to move the pixels along.
void ReplaceText(QPlainTextEdit* memo, const QString& text, QPointer<QTextDocument>& retiring)
{
    QWidget* viewport = memo->viewport();
    viewport->setUpdatesEnabled(false);
    SwapInDocument(memo, BuildPlainDocument(QString(), PlainDocumentSettingsOf(*memo->document())), retiring);
    memo->setPlainText(text);
    ScrollToEnd(memo);
    viewport->setUpdatesEnabled(true);
}

// Only the lines from the old end down change. Left alone, the layout would
// have all visible text repainted; instead the view scrolls (moving the
// unchanged pixels) and only the changed lines are repainted.
void AppendText(QPlainTextEdit* memo, const QString& text)
{
    QTextDocument* doc = memo->document();
    // A cursor of its own: the user's caret and selection stay where they are.
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    const int start = end.position();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    {
        const QSignalBlocker quiet(layout);
        end.insertText(text);
    }
    emit layout->documentSizeChanged(layout->documentSize());  // the scroll bar's range
    ScrollToEnd(memo);
    // From the line above the old end: the scroll moves whole pixels while
    // the lines stand at fractions of one, so what was drawn at the old end
    // (a caret, say) can reach a pixel above it after the scroll.
    QTextCursor changed(doc);
    changed.setPosition(start);
    const QRect oldEnd = memo->cursorRect(changed);
    QWidget* viewport = memo->viewport();
    const int top = std::max(0, oldEnd.top() - oldEnd.height());
    viewport->update(QRect(0, top, viewport->width(), viewport->height() - top));
}

}  // namespace

void TMemoLog::Flush(const std::function<void()>& meanwhile)
{
    // What `meanwhile` throws is passed on once the text is shown.
    std::exception_ptr failure;
    const auto runMeanwhile = [&] {
        try {
            if (meanwhile) meanwhile();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    if (Pending) {
        Pending = false;
        const QString added = WidgetTextOf(std::string_view(Tail).substr(Replaced ? 0 : SeedLength));
        if (Replaced && added.size() >= ThreadedFrom) {
            TPlainDocumentBuild build(added, PlainDocumentSettingsOf(*Memo->document()));
            runMeanwhile();
            InstallDocument(Memo, build.Take(), Retiring);
        } else {
            runMeanwhile();
            if (Replaced) {
                ReplaceText(Memo, added, Retiring);
            } else if (!added.isEmpty()) {
                AppendText(Memo, added);
            } else {
                ScrollToEnd(Memo);
            }
        }
        Tail.clear();
        Tail.shrink_to_fit();
        SeedLength = 0;
        Replaced = false;
    } else {
        runMeanwhile();
    }
    if (failure) std::rethrow_exception(failure);
}
