#pragma once
// A plain-text document with its layout built on a thread of its own. A full
// run's log of 1010 lines takes about a millisecond to split into blocks and
// give each its text layout, about as long as the four charts take to draw:
// the window draws them meanwhile and takes the finished document afterwards.
#include <QFont>
#include <QString>
#include <QTextDocument>
#include <QTextOption>

#include <future>
#include <memory>

// What a new document takes over from the one it replaces in a text area.
struct TPlainDocumentSettings {
    QFont DefaultFont;
    QTextOption DefaultTextOption;
    qreal DocumentMargin = 0;
    Qt::CursorMoveStyle CursorMoveStyle = Qt::LogicalMoveStyle;
    bool UseDesignMetrics = false;
    qreal IndentWidth = 0;
    int MaximumBlockCount = 0;
    int CursorWidth = 1;
};

// The settings of `document`, whose layout must be a QPlainTextDocumentLayout
// (as a QPlainTextEdit's is).
TPlainDocumentSettings PlainDocumentSettingsOf(const QTextDocument& document);

// A document holding `text` ('\n' between lines) with the settings and a
// QPlainTextDocumentLayout, no undo history and no parent, built here.
std::unique_ptr<QTextDocument> BuildPlainDocument(const QString& text, const TPlainDocumentSettings& settings);

// Starts a thread that ends at once, to wake a processor core for a build
// about to start. A core idle since the last click takes about as long to
// wake as a run takes to compute its log (0.4 ms); woken as the run starts,
// it builds the document as soon as the log is ready.
void WakeACoreForABuild();

class TPlainDocumentBuild {
public:
    // Starts building a document holding `text` ('\n' between lines) with
    // the settings and a QPlainTextDocumentLayout, no undo history and no
    // parent. Builds it at once if no thread starts.
    TPlainDocumentBuild(QString text, TPlainDocumentSettings settings);
    // Waits for a build still running; a document not taken is discarded.
    ~TPlainDocumentBuild();
    TPlainDocumentBuild(const TPlainDocumentBuild&) = delete;
    TPlainDocumentBuild& operator=(const TPlainDocumentBuild&) = delete;

    // Waits for the document, which then lives in the thread that started
    // the build (the only thread that may call this).
    std::unique_ptr<QTextDocument> Take();

private:
    std::future<QTextDocument*> Result;
};
