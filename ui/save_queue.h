#pragma once
// The window's saves and exports: written at once where they need not wait;
// where another window of the program holds the directory (or the clock must
// move on), in the background, so that this window keeps painting and
// answering. After about a second of waiting for the other window a note on
// the window says so; it goes when the writing ends. A failure in the
// background shows the error box then. Closing the window gives up what still
// waits for another window and writes the rest.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "files/background_writes.h"
#include "ui/boxes.h"

class QLabel;

class TSaveQueue final : public QObject {
public:
    explicit TSaveQueue(TErrorBox& errorBox, QObject* parent = nullptr);
    ~TSaveQueue() override;

    // Runs `write` for `window`; what it throws when written at once comes out here.
    void Run(QWidget* window, std::function<void(const TWaitPolicy& waits)> write);

    // Returns once every write has ended and the window shows it (tests, benchmarks).
    void WaitUntilIdle();

    // The note on a window while it waits for another one; none: nullptr.
    QLabel* Note() const { return WaitNote; }

private:
    void ShowNote(QWidget* window);
    void Ended(const std::optional<std::string>& failure);

    TErrorBox& ErrorBox;
    QPointer<QLabel> WaitNote;
    TBackgroundWrites Writes;  // last: gone first, before what its jobs report to
};
