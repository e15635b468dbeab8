// The eight entry fields of the real window: each has its own filter and
// change handler, as the parameter table says. The expected filter kinds
// below are written out from the fields' meaning, so a field wired to
// another field's filter fails here.
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <random>

#include "form_fixture.h"
#include "place_text.h"
#include "frontend/key_filter.h"
#include "model/model_params.h"

#include <map>

namespace {

// Edit1 holds the step count (digits only); Edit4 and Edit5 mass and spring
// constant (no sign); the others may be negative.
constexpr std::array<TFilterKind, 8> ExpectedKinds = {
    TFilterKind::Digits,          TFilterKind::SignedDecimal,   TFilterKind::SignedDecimal,
    TFilterKind::UnsignedDecimal, TFilterKind::UnsignedDecimal, TFilterKind::SignedDecimal,
    TFilterKind::SignedDecimal,   TFilterKind::SignedDecimal,
};

class FieldsTest : public FormTest {
protected:
    void TearDown() override
    {
        DecimalSeparator = '.';
        FormTest::TearDown();
    }

};

// An entry of the field's own context menu (no translation is loaded).
QAction* MenuAction(const QMenu& menu, const QString& label)
{
    for (QAction* action : menu.actions())
        if (action->text().startsWith(label)) return action;
    return nullptr;
}

// The characters that tell the three kinds apart, typed into an empty field:
// "-" (at 0), ".", "5" and "e".
TEST_F(FieldsTest, EachFieldHasTheFilterOfItsParameter)
{
    const std::map<TFilterKind, QString> after = {
        {TFilterKind::Digits, "5"}, {TFilterKind::SignedDecimal, "-.5"}, {TFilterKind::UnsignedDecimal, ".5"}};
    for (int n = 1; n <= 8; ++n) {
        TEditField* field = Edit(n);
        field->setFocus();
        field->clear();
        for (const char key : {'-', '.', '5', 'e'}) QTest::keyClick(field, key);
        EXPECT_EQ(field->text(), after.at(ExpectedKinds[n - 1])) << "Edit" << n;
    }
}

// Through the window: a "Vykresli" ends any sequence, two "Krokuj" clicks
// start one, an edit of field n, and the next click starts a new sequence
// (eleven lines again) for every field.
TEST_F(FieldsTest, EachFieldsChangeStartsKrokujOver)
{
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(testing::Message() << "Edit" << n);
        Click(Button1);
        Click(Button3);
        Click(Button3);
        ASSERT_EQ(LineBreaks(Log()), 12);
        TEditField* field = Edit(n);
        const QString text = field->text();
        field->setFocus();
        field->end(false);
        QTest::keyClick(field, '0');  // passes every filter
        ASSERT_NE(field->text(), text);
        EXPECT_EQ(Sim.StepIndex, 0);
        field->setText(text);  // changed back: still a change
        Click(Button3);
        EXPECT_EQ(LineBreaks(Log()), 11);
        EXPECT_EQ(Points(), (std::array{1, 1, 1, 1}));
    }
}

// One typed key; Qt::Key_Backspace stands for backspace.
struct TKeyCase {
    int Field;
    const char* Before;
    int SelStart, SelLength;
    char Key;  // '\b' is backspace
    const char* After;
};

void Type(QWidget* field, char key)
{
    if (key == '\b')
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClick(field, key);
}

const TKeyCase KeyCases[] = {
    // Edit1 "500": nothing but digits.
    {1, "500", 3, 0, '.', "500"},
    {1, "500", 3, 0, '-', "500"},
    {1, "500", 0, 0, '-', "500"},
    {1, "500", 3, 0, 'e', "500"},
    {1, "500", 3, 0, ' ', "500"},
    {1, "500", 3, 0, '0', "5000"},
    {1, "500", 1, 0, '\b', "00"},
    // Edit2 "0.1": a second "." nowhere, not even over a selected "."
    {2, "0.1", 0, 0, '.', "0.1"},
    {2, "0.1", 1, 0, '.', "0.1"},
    {2, "0.1", 2, 0, '.', "0.1"},
    {2, "0.1", 3, 0, '.', "0.1"},
    {2, "0.1", 0, 3, '.', "0.1"},
    {2, "0.1", 1, 1, '.', "0.1"},
    {2, "0.1", 0, 3, '5', "5"},
    {2, "0.1", 2, 0, '\b', "01"},
    {2, "01", 1, 0, '.', "0.1"},
    {2, "0.1", 0, 0, '-', "-0.1"},
    // Edit3 "10": "-" only with the selection starting at 0, and only once.
    {3, "10", 2, 0, '-', "10"},
    {3, "10", 1, 0, '-', "10"},
    {3, "10", 0, 0, '-', "-10"},
    {3, "-10", 0, 0, '-', "-10"},
    {3, "-10", 3, 0, '-', "-10"},
    {3, "-10", 0, 3, '-', "-10"},
    {3, "10", 0, 2, '-', "-"},
    {3, "10", 1, 1, '-', "10"},
    // Edit6 "-5": digits go anywhere, even before the sign.
    {6, "-5", 0, 0, '3', "3-5"},
    // Edit4 "1": no sign at all; the separator anywhere once.
    {4, "1", 0, 0, '-', "1"},
    {4, "1", 1, 0, '-', "1"},
    {4, "1", 0, 1, '-', "1"},
    {4, "1", 0, 0, '.', ".1"},
    {5, "1.5", 3, 0, '.', "1.5"},
    // "," is not the separator.
    {1, "1", 1, 0, ',', "1"},
    {2, "1", 1, 0, ',', "1"},
    {3, "1", 1, 0, ',', "1"},
    {4, "1", 1, 0, ',', "1"},
    {5, "1", 1, 0, ',', "1"},
    {6, "1", 1, 0, ',', "1"},
    {7, "1", 1, 0, ',', "1"},
    {8, "1", 1, 0, ',', "1"},
    {8, "1", 1, 0, '+', "1"},
    {7, "1", 1, 0, 'E', "1"},
};

TEST_F(FieldsTest, TypedKeysFollowTheFilterOfTheirField)
{
    for (const TKeyCase& c : KeyCases) {
        SCOPED_TRACE(testing::Message() << "Edit" << c.Field << " \"" << c.Before << "\" sel "
                                        << c.SelStart << "+" << c.SelLength << " key '" << c.Key << "'");
        TEditField* field = Edit(c.Field);
        Place(field, c.Before, c.SelStart, c.SelLength);
        Sim.StepIndex = 7;
        const int cursorBefore = field->cursorPosition();
        const QString selectedBefore = field->selectedText();

        Type(field, c.Key);

        EXPECT_EQ(field->text().toStdString(), c.After);
        if (std::string(c.Before) == c.After) {
            // Discarded: no trace at all.
            EXPECT_EQ(field->cursorPosition(), cursorBefore);
            EXPECT_EQ(field->selectedText(), selectedBefore);
            EXPECT_EQ(Sim.StepIndex, 7);
        } else {
            EXPECT_EQ(Sim.StepIndex, 0);
        }
    }
}

TEST_F(FieldsTest, EachFilterLooksAtItsOwnFieldOnly)
{
    Place(Edit(3), "-10", 3);
    Place(Edit(2), "0.1", 0);
    QTest::keyClick(Edit(2), '-');
    EXPECT_EQ(Edit(2)->text(), "-0.1");
    Place(Edit(4), "1.5", 3);
    Place(Edit(5), "1", 1);
    QTest::keyClick(Edit(5), '.');
    EXPECT_EQ(Edit(5)->text(), "1.");
}

TEST_F(FieldsTest, TheSeparatorIsReadAtEachKeystroke)
{
    Place(Edit(2), "1", 1);
    DecimalSeparator = ',';
    QTest::keyClick(Edit(2), '.');
    EXPECT_EQ(Edit(2)->text(), "1");
    QTest::keyClick(Edit(2), ',');
    EXPECT_EQ(Edit(2)->text(), "1,");
    DecimalSeparator = '.';
    QTest::keyClick(Edit(2), '.');
    EXPECT_EQ(Edit(2)->text(), "1,.");
}

TEST_F(FieldsTest, PasteBypassesTheFilterButCtrlVDoesNothing)
{
    QApplication::clipboard()->setText("abc");
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        Place(Edit(i), "1", 1);
        Sim.StepIndex = 7;
        QTest::keyClick(Edit(i), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Edit(i)->text(), "1");
        EXPECT_EQ(Sim.StepIndex, 7);
    }

    Place(Edit(5), "", 0);
    QTest::keyClick(Edit(5), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Edit(5)->text(), "abc");
    EXPECT_EQ(Sim.StepIndex, 0);

    // The context menu's Paste.
    Place(Edit(5), "1", 1);
    Sim.StepIndex = 7;
    std::unique_ptr<QMenu> menu(Edit(5)->createStandardContextMenu());
    QAction* paste = MenuAction(*menu, "&Paste");
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_EQ(Edit(5)->text(), "1abc");
    EXPECT_EQ(Sim.StepIndex, 0);
}

TEST_F(FieldsTest, StepIndexResetsOnlyWhenTheTextChanges)
{
    TEditField* field = Edit(1);
    Place(field, "500", 3);
    Sim.StepIndex = 7;
    QTest::keyClicks(field, ".-e ,");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(Sim.StepIndex, 7);
    QTest::keyClick(field, '1');
    EXPECT_EQ(Sim.StepIndex, 0);
    EXPECT_EQ(field->text(), "5010");

    Sim.StepIndex = 7;
    Place(field, "5", 0);
    Sim.StepIndex = 7;
    QTest::keyClick(field, Qt::Key_Backspace);  // nothing before the caret
    EXPECT_EQ(Sim.StepIndex, 7);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(Sim.StepIndex, 0);
}

// The text grammar the filters keep, as far as typing can reach: only
// digits, one separator at most, one "-" at most (it can end up behind
// digits typed in front of it later, e.g. "3-5").
bool TextAllowed(TFilterKind kind, const QString& text)
{
    int separators = 0, signs = 0;
    for (const QChar c : text) {
        if (c.unicode() >= u'0' && c.unicode() <= u'9') continue;
        if (kind != TFilterKind::Digits && c == QLatin1Char('.')) {
            ++separators;
            continue;
        }
        if (kind == TFilterKind::SignedDecimal && c == QLatin1Char('-')) {
            ++signs;
            continue;
        }
        return false;
    }
    return separators <= 1 && signs <= 1;
}

TEST_F(FieldsTest, RandomTypingNeverBreaksTheGrammar)
{
    const char keys[] = {'0', '1', '5', '9', '.', '.', '-', '-', ',', 'a', 'e', 'E', ' ', '+', '\b', '\b'};
    std::mt19937 random(20240611);
    for (int i = 1; i <= 8; ++i) Edit(i)->clear();
    int passed = 0, discarded = 0;

    for (int step = 0; step < 6000; ++step) {
        const int index = 1 + int(random() % 8);
        TEditField* field = Edit(index);
        const int length = int(field->text().size());
        switch (random() % 4) {
        case 0: field->setCursorPosition(int(random() % (length + 1))); break;
        case 1: {
            const int start = int(random() % (length + 1));
            field->setSelection(start, int(random() % (length - start + 1)));
            break;
        }
        default: break;
        }

        const QString before = field->text();
        const int selStart = field->SelStart();
        const int selLength = int(field->selectedText().size());
        const char key = keys[random() % std::size(keys)];
        Sim.StepIndex = 7;
        Type(field, key);
        const QString after = field->text();

        // What the field should hold: the model of the filter and the edit.
        QString expected = before;
        const char16_t typed = key == '\b' ? KeyBackspace : char16_t(key);
        const bool passes = KeyPasses(ExpectedKinds[index - 1], typed, before.toStdU16String(), selStart, u'.');
        ++(passes ? passed : discarded);
        if (passes) {
            if (selLength > 0)
                expected.remove(selStart, selLength);
            else if (key == '\b' && selStart > 0)
                expected.remove(selStart - 1, 1);
            if (key != '\b') expected.insert(selStart, QChar(key));
        }
        ASSERT_EQ(after, expected) << "Edit" << index << " before \"" << before.toStdString()
                                   << "\" sel " << selStart << "+" << selLength << " key " << int(key);
        ASSERT_TRUE(TextAllowed(ExpectedKinds[index - 1], after)) << after.toStdString();
        // A passing key changes the text even when it puts back what it replaced.
        ASSERT_EQ(Sim.StepIndex, passes && (selLength > 0 || key != '\b' || selStart > 0) ? 0 : 7);
        if (after.count(QLatin1Char('-')) > before.count(QLatin1Char('-'))) {
            ASSERT_TRUE(after.startsWith(QLatin1Char('-')));  // a sign goes in only at the front
        }
    }
    // Both outcomes were exercised plenty.
    EXPECT_GT(passed, 1500);
    EXPECT_GT(discarded, 1500);
}

TEST_F(FieldsTest, FieldChangeStartsKrokujOverButADiscardedKeyDoesNot)
{
    const struct {
        int Field;  // 1 = Edit1 ... 8 = Edit8
        Qt::Key Key;
        bool Resets;
    } cases[] = {
        {1, Qt::Key_X, false},     {1, Qt::Key_Period, false},
        {4, Qt::Key_Minus, false}, {2, Qt::Key_Comma, false},
        {4, Qt::Key_5, true},      {7, Qt::Key_Backspace, true},
        {3, Qt::Key_3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.Key);
        Sim.StepIndex = 7;
        TEditField* field = Edit(c.Field);
        field->setFocus();
        field->end(false);
        const QString text = field->text();
        QTest::keyClick(field, c.Key);
        EXPECT_EQ(Sim.StepIndex, c.Resets ? 0 : 7);
        EXPECT_EQ(field->text() != text, c.Resets);
        field->setText(text);
    }
}

}  // namespace
