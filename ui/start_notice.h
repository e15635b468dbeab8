#pragma once
// The notice at the top of the window for what its command line could not
// set: not a box, the window stays usable beneath it; "×" or Escape closes
// it. Never taller than the window: its text scrolls, "×" stays in view.
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <string>
#include <vector>

class TStartNotice final : public QFrame {
    Q_OBJECT
public:
    // Over the top of `window`, one line of text per entry of `lines`.
    TStartNotice(const std::vector<std::string>& lines, QWidget* window);
    QString Text() const { return Label->text(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Place();

    QLabel* Label = nullptr;
    QToolButton* Close = nullptr;
};

// Shows the notice over `window`, unless `lines` is empty.
void ShowStartNotice(const std::vector<std::string>& lines, QWidget& window);
