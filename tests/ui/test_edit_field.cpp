// An entry field's own key handling, driven by real key events: which keys
// reach its keystroke handler as typed characters, and which work unfiltered.
// The eight fields of the window are tested in test_form_fields.cpp.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/model_params.h"
#include "ui/edit_field.h"
#include "place_text.h"
#include "frontend/key_filter.h"

namespace {

// One field with the signed filter in a dialog that has a default button,
// its keystroke handler recording every character it is handed.
class Fields : public testing::Test {
protected:
    void SetUp() override
    {
        DecimalSeparator = '.';
        Window = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(Window.get());
        Field = new TEditField(QStringLiteral("0.1"), Window.get());
        Field->SetKeyPressHandler([this](QObject*, char16_t& key) {
            Handed.push_back(key);
            if (!KeyPasses(TFilterKind::SignedDecimal, key, Field->text().toStdU16String(), Field->SelStart(), u'.'))
                key = 0;
        });
        QObject::connect(Field, &QLineEdit::textChanged, [this] { ++Changes; });
        layout->addWidget(Field);
        DefaultButton = new QPushButton("OK", Window.get());
        DefaultButton->setDefault(true);
        QObject::connect(DefaultButton, &QPushButton::clicked, [this] { ++DefaultClicks; });
        layout->addWidget(DefaultButton);
        Window->show();
    }


    // An entry of the field's own context menu (no translation is loaded).
    static QAction* MenuAction(const QMenu& menu, const QString& label)
    {
        for (QAction* action : menu.actions())
            if (action->text().startsWith(label)) return action;
        return nullptr;
    }

    std::unique_ptr<QDialog> Window;
    TEditField* Field = nullptr;
    QPushButton* DefaultButton = nullptr;
    int DefaultClicks = 0;
    int Changes = 0;
    std::vector<char16_t> Handed;
};

TEST_F(Fields, ControlKeysReachTheHandlerAsControlCharacters)
{
    TEditField* field = Field;
    Place(field, "0.1", 1);
    Handed.clear();
    Changes = 0;
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
    QTest::keyClick(field, 'x');
    EXPECT_EQ(Handed, (std::vector<char16_t>{1, 3, 22, 24, 26, 26, 13, 13, 27, 127, u'x'}));
    EXPECT_EQ(field->text(), "0.1");
    EXPECT_EQ(field->cursorPosition(), 1);
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_EQ(Changes, 0);
}

TEST_F(Fields, EditingKeysTypeNothingAndWorkUnfiltered)
{
    TEditField* field = Field;
    Place(field, "10", 2);
    Handed.clear();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, '-');  // the caret is at 0 now
    EXPECT_EQ(field->text(), "-10");
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), "-1");
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(field->selectedText(), "-");
    QTest::keyClick(field, Qt::Key_Delete, Qt::ShiftModifier);  // cut
    EXPECT_EQ(field->text(), "1");
    EXPECT_EQ(QApplication::clipboard()->text(), "-");
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);  // paste
    EXPECT_EQ(field->text(), "1-");
    // Only the two typed characters were handed to the filter.
    EXPECT_EQ(Handed, std::vector<char16_t>{u'-'});
}

TEST_F(Fields, ClipboardAndUndoShortcutsDoNothing)
{
    TEditField* field = Field;
    QApplication::clipboard()->setText("clip");
    Place(field, "0.1", 0, 3);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "clip");
    EXPECT_EQ(field->text(), "0.1");
    EXPECT_EQ(field->selectedText(), "0.1");

    Place(field, "0.1", 3);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(field->hasSelectedText());
    QTest::keyClick(field, '5');
    EXPECT_EQ(field->text(), "0.15");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "0.15");

    // The menu's undo still works, and redo by key does not.
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QAction* undo = MenuAction(*menu, "&Undo");
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    EXPECT_EQ(field->text(), "0.1");
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "0.1");
}

TEST_F(Fields, EnterAndEscapeStayInTheField)
{
    Window->activateWindow();
    Field->setFocus();
    QTest::keyClick(Field, Qt::Key_Return);
    QTest::keyClick(Field, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(Field, Qt::Key_Escape);
    EXPECT_EQ(DefaultClicks, 0);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Window->result(), 0);

    // The same keys in a plain line edit do reach the dialog: the check above
    // would catch a field that let them through.
    auto* plain = new QLineEdit(Window.get());
    Window->layout()->addWidget(plain);
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(DefaultClicks, 1);
    QTest::keyClick(plain, Qt::Key_Escape);
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(Fields, TypedKeysNeverTriggerAWindowShortcut)
{
    int fired = 0;
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_Return),
                                    QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_5)}) {
        auto* shortcut = new QShortcut(keys, Window.get());
        shortcut->setContext(Qt::ApplicationShortcut);
        QObject::connect(shortcut, &QShortcut::activated, [&fired] { ++fired; });
    }
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Place(Field, "4", 1);
    Field->setFocus();
    QTest::keyClick(Field, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(Field, Qt::Key_Return);
    QTest::keyClick(Field, Qt::Key_Escape);
    QTest::keyClick(Field, '5');
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Field->text(), "45");

    // The same keys on a button do reach the shortcuts.
    QTest::keyClick(DefaultButton, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(DefaultButton, '5');
    EXPECT_EQ(fired, 2);
}

TEST_F(Fields, AltKeysTypeNothing)
{
    Place(Field, "5", 1);
    QTest::keyClick(Field, '7', Qt::AltModifier);
    EXPECT_EQ(Field->text(), "5");
}

TEST_F(Fields, InputMethodCharactersAreFilteredToo)
{
    TEditField* field = Field;
    Place(field, "1", 1);
    Changes = 0;
    QInputMethodEvent accented;
    accented.setCommitString(QStringLiteral("á"));
    QApplication::sendEvent(field, &accented);
    EXPECT_EQ(field->text(), "1");
    EXPECT_EQ(Changes, 0);

    QInputMethodEvent digits;
    digits.setCommitString(QStringLiteral("2.3."));
    QApplication::sendEvent(field, &digits);
    EXPECT_EQ(field->text(), "12.3");
    EXPECT_GT(Changes, 0);
}

}  // namespace
