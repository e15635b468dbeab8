/*
 * Builds a QTextDocument of plain text with settings copied from another document, either on the
 * calling thread or on a std::async thread. In both cases the finished document is handed to the
 * thread that asked for it. PlainDocumentSettingsOf reads the settings from an existing document.
 * TPlainDocumentBuild starts the build when it is constructed; Take waits for it and gives up
 * ownership, and the destructor deletes a document nobody took.
 */
#include "ui/plain_document_build.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QThread>

#include <system_error>
#include <thread>

TPlainDocumentSettings PlainDocumentSettingsOf(const QTextDocument& document)
{
    TPlainDocumentSettings settings;
    settings.DefaultFont = document.defaultFont();
    settings.DefaultTextOption = document.defaultTextOption();
    settings.DocumentMargin = document.documentMargin();
    settings.CursorMoveStyle = document.defaultCursorMoveStyle();
    settings.UseDesignMetrics = document.useDesignMetrics();
    settings.IndentWidth = document.indentWidth();
    settings.MaximumBlockCount = document.maximumBlockCount();
    // Cursor width belongs to a plain text layout; with any other layout the settings keep their
    // default.
    if (const auto* layout = qobject_cast<const QPlainTextDocumentLayout*>(document.documentLayout())) {
        settings.CursorWidth = layout->cursorWidth();
    }
    return settings;
}

namespace {

QTextDocument* BuildDocument(const QString& text, const TPlainDocumentSettings& settings, QThread* home)
{
    auto* document = new QTextDocument;
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(settings.DefaultFont);
    document->setDefaultTextOption(settings.DefaultTextOption);
    document->setDocumentMargin(settings.DocumentMargin);
    document->setDefaultCursorMoveStyle(settings.CursorMoveStyle);
    document->setUseDesignMetrics(settings.UseDesignMetrics);
    document->setIndentWidth(settings.IndentWidth);
    document->setPlainText(text);
    document->setMaximumBlockCount(settings.MaximumBlockCount);
    document->setModified(false);
    // The layout's parent is the document, so moveToThread and deletion take it along with the
    // document.
    auto* layout = new QPlainTextDocumentLayout(document);
    layout->setCursorWidth(settings.CursorWidth);
    document->setDocumentLayout(layout);
    // The text layout object of every block is made here too; the text area
    // lays out only the lines it shows.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) block.layout();
    // A QObject can only be handed on by the thread it lives in; the layout
    // goes with its document.
    document->moveToThread(home);
    return document;
}

}  // namespace

std::unique_ptr<QTextDocument> BuildPlainDocument(const QString& text, const TPlainDocumentSettings& settings)
{
    // Built on the calling thread, and it stays there.
    return std::unique_ptr<QTextDocument>(BuildDocument(text, settings, QThread::currentThread()));
}

void WakeACoreForABuild()
{
    try {
        // Starts an empty thread and lets it go. If no thread can be created, the
        // std::system_error is ignored.
        std::thread([] {}).detach();
    } catch (const std::system_error&) {  // then the build wakes one itself
    }
}

TPlainDocumentBuild::TPlainDocumentBuild(QString text, TPlainDocumentSettings settings)
{
    QThread* const home = QThread::currentThread();
    try {
        // The lambda copies text and settings, so the build does not depend on the caller's
        // objects. `home` is the constructing thread, to which the finished document is moved.
        Result = std::async(std::launch::async, [text, settings, home] { return BuildDocument(text, settings, home); });
    } catch (const std::system_error&) {
        // When std::async cannot start a thread it throws std::system_error. The document is then
        // built here, synchronously, and the future is ready at once.
        std::promise<QTextDocument*> done;
        done.set_value(BuildDocument(text, settings, home));
        Result = done.get_future();
    }
}

TPlainDocumentBuild::~TPlainDocumentBuild()
{
    // A build nobody took is waited for and its document deleted. After Take the future is no
    // longer valid, so nothing is deleted twice.
    if (Result.valid()) delete Result.get();
}

// Waits for the build to finish. It can be called only once, because get leaves the future
// invalid.
std::unique_ptr<QTextDocument> TPlainDocumentBuild::Take() { return std::unique_ptr<QTextDocument>(Result.get()); }
