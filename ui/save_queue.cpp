/*
 * Hands each write to TBackgroundWrites with two reports, the wait note and the end. Both come
 * from the writer's thread and are posted as queued calls onto this object's thread. ShowNote puts
 * one label on the window; Ended removes it and shows any failure in the error box.
 */
#include "ui/save_queue.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>

#include <algorithm>

#include "frontend/error_box_text.h"

namespace {

const char* const WaitText = "Do tohto priečinka práve ukladá iné okno programu. Uloží sa, hneď ako skončí.";

}  // namespace

TSaveQueue::TSaveQueue(TErrorBox& errorBox, QObject* parent) : QObject(parent), ErrorBox(errorBox) {}

TSaveQueue::~TSaveQueue() = default;

void TSaveQueue::Run(QWidget* window, std::function<void(const TWaitPolicy& waits)> write)
{
    // The reports come from the writer's thread; the window hears of them on its own.
    const QPointer<QWidget> target(window);
    Writes.Run({std::move(write),
                [this, target] {
                    QMetaObject::invokeMethod(this, [this, target] { ShowNote(target); }, Qt::QueuedConnection);
                },
                [this](std::optional<std::string> failure) {
                    QMetaObject::invokeMethod(this, [this, failure] { Ended(failure); }, Qt::QueuedConnection);
                }});
}

void TSaveQueue::WaitUntilIdle()
{
    Writes.WaitUntilIdle();
    // Delivers the queued ShowNote and Ended calls, so that the note and the error box are in
    // place when this returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// Not part of the output area: a saved log never holds it.
void TSaveQueue::ShowNote(QWidget* window)
{
    if (!window) return;
    // At most one note: an earlier one goes first. It is null if the label already went with its
    // window.
    delete WaitNote;
    auto* note = new QLabel(QString::fromUtf8(WaitText), window);
    note->setObjectName(QStringLiteral("SaveWaitNote"));
    note->setWordWrap(true);
    note->setMargin(6);
    note->setForegroundRole(QPalette::ToolTipText);
    note->setBackgroundRole(QPalette::ToolTipBase);
    note->setAutoFillBackground(true);
    note->setFrameShape(QFrame::Box);
    // At most 420 px wide, leaving 12 px each side on a narrow window.
    note->setFixedWidth(std::min(420, window->width() - 24));
    note->adjustSize();
    // Low on the window, where it covers no button.
    note->move((window->width() - note->width()) / 2, window->height() - note->height() - 12);
    note->show();
    note->raise();
    QAccessibleEvent alert(note, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    WaitNote = note;
}

void TSaveQueue::Ended(const std::optional<std::string>& failure)
{
    delete WaitNote;
    if (failure) ErrorBox.Show(ErrorBoxText(*failure));
}
