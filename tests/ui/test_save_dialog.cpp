// The dialog that asks where a chart is saved, driven as a user would (Qt's
// own dialog: offscreen has no other): the question before a file is replaced
// is Slovak and about the file written, and the dialog fits its screen, also
// a 1366 x 768 one at a scale of 2 (run so by field_tests_small_screen_scale2).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <set>

#include "ui/qt_text.h"
#include "ui/save_file_dialog.h"

namespace {

// Acts on each modal window that opens, one step each, in order, while the
// code under test waits in its exec(). Whatever is still open after ten
// seconds is closed, so that a missed window fails the test instead of
// hanging it.
class TModalScript {
public:
    using TStep = std::function<void(QWidget* modal)>;
    explicit TModalScript(std::deque<TStep> steps) : Steps(std::move(steps))
    {
        QObject::connect(&Timer, &QTimer::timeout, [this] { Tick(); });
        Timer.start(20);
    }
    bool Done() const { return Steps.empty(); }

private:
    void Tick()
    {
        QWidget* const modal = QApplication::activeModalWidget();
        if (++Ticks > 500 && modal) {
            modal->close();
            return;
        }
        if (!modal || !modal->isVisible() || modal == ActedOn || Steps.empty()) {
            if (modal != ActedOn) ActedOn = nullptr;
            return;
        }
        ActedOn = modal;
        const TStep step = Steps.front();
        Steps.pop_front();
        step(modal);
    }

    std::deque<TStep> Steps;
    QTimer Timer;
    QWidget* ActedOn = nullptr;
    int Ticks = 0;
};

QString Plain(QString text) { return text.remove(u'&'); }

std::set<QString> ButtonTexts(const QWidget* window)
{
    std::set<QString> texts;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty()) texts.insert(Plain(button->text()));
    return texts;
}

// The file dialog: type `name`, pick `filter` if given, press "Uložiť".
TModalScript::TStep Choose(const QString& name, const QString& filter = {})
{
    return [=](QWidget* modal) {
        auto* const dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << "expected the file dialog";
        EXPECT_EQ(ButtonTexts(dialog->findChild<QDialogButtonBox*>()), (std::set<QString>{"Uložiť", "Zrušiť"}));
        if (!filter.isEmpty()) dialog->selectNameFilter(filter);
        // Typed as a user types: into the focused field, which takes back a
        // file the list had selected for the name before.
        QApplication::setActiveWindow(dialog);
        auto* const edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, name);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
    };
}

// The question: check it asks about `name` in Slovak, then answer.
TModalScript::TStep Answer(const QString& name, bool replace)
{
    return [=](QWidget* modal) {
        auto* const box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "expected the question";
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Uložiť graf ako"));
        EXPECT_EQ(box->text(), name + QString::fromUtf8(" už existuje.\nChcete ho nahradiť?"));
        EXPECT_EQ(ButtonTexts(box), (std::set<QString>{QString::fromUtf8("Áno"), "Nie"}));
        EXPECT_EQ(Plain(box->defaultButton()->text()), "Nie");
        for (QAbstractButton* button : box->buttons())
            if (Plain(button->text()) == (replace ? QString::fromUtf8("Áno") : QStringLiteral("Nie"))) button->click();
    };
}

class SaveFileDialog : public testing::Test {
protected:
    QString Ask(std::deque<TModalScript::TStep> steps)
    {
        TModalScript script(std::move(steps));
        const QString path = AskForSaveFile(nullptr, QString::fromUtf8("Uložiť graf ako"), Dir.filePath("graf.png"),
                                            FiltersOf(PictureFormats()), Selected);
        EXPECT_TRUE(script.Done()) << "a window the script expected did not open";
        return path;
    }
    QTemporaryDir Dir;
    QString Selected = QtText(PictureFormats().front().Filter);
};

TEST_F(SaveFileDialog, AsksInSlovakBeforeReplacingTheFileWrittenExtensionAdded)
{
    std::ofstream(Dir.filePath("graf.svg").toStdString()) << "old";
    const QString svg = QtText(PictureFormats()[1].Filter);

    // "Nie" brings the dialog back; "Áno" gives the path that is written.
    EXPECT_EQ(Ask({Choose("graf", svg), Answer("graf.svg", false), Choose("graf"), Answer("graf.svg", true)}),
              Dir.filePath("graf.svg"));
    EXPECT_EQ(Selected, svg);

    // No question for a name that is free, nor after a cancel.
    EXPECT_EQ(Ask({Choose("graf.pdf")}), Dir.filePath("graf.pdf"));
    EXPECT_EQ(Ask({Choose("graf", QtText(PictureFormats()[0].Filter))}), Dir.filePath("graf.png"));
    EXPECT_EQ(Ask({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); }}), QString());
}

TEST_F(SaveFileDialog, OpensWithinTheScreenWithEveryControlOnIt)
{
    QRect frame, free;
    std::vector<std::pair<QString, QRect>> controls;
    EXPECT_EQ(Ask({[&](QWidget* modal) {
                  free = modal->screen()->availableGeometry();
                  frame = modal->frameGeometry();
                  for (const QWidget* control : modal->findChildren<QWidget*>())
                      if (control->isVisible() && (qobject_cast<const QAbstractButton*>(control) ||
                                                   qobject_cast<const QLineEdit*>(control) ||
                                                   qobject_cast<const QComboBox*>(control)))
                          controls.emplace_back(control->objectName(),
                                                QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
                  qobject_cast<QDialog*>(modal)->reject();
              }}),
              QString());
    EXPECT_TRUE(free.contains(frame)) << "dialog " << frame.width() << " x " << frame.height() << " at " << frame.x()
                                      << "," << frame.y() << " on " << free.width() << " x " << free.height();
    EXPECT_FALSE(controls.empty());
    for (const auto& [name, place] : controls)
        EXPECT_TRUE(free.contains(place)) << name.toStdString() << " at " << place.y() << ", " << place.height() << " high";
}

}  // namespace
