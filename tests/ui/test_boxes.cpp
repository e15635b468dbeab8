// The two modal boxes, the application title, and the one helper every handler runs through.
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

#include "form_fixture.h"
#include "model/app_error.h"

namespace {

TEST(Boxes, FullStopRule)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"'12a' is not a valid floating point value", "'12a' is not a valid floating point value."},
        {"Hodnota parametra je mimo rozsah!", "Hodnota parametra je mimo rozsah!"},
        {"ends.", "ends."},       {"(paren)", "(paren)"},     {"quote\"", "quote\""},
        {"apostrophe'", "apostrophe'"}, {"blank ", "blank "}, {"comma,", "comma,"},
        {"dash-", "dash-"},       {"slash/", "slash/."},      {"digit 7", "digit 7."},
        {"colon:", "colon:."},    {"diacritic č", "diacritic č."}, {"", ""},
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

TEST(Boxes, ApplicationTitleFromTheProgramFile)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/oscilator", "oscilator"},
        {"/opt/x/Project1.exe", "Project1"},
        {"/opt/x/OSCILATOR.bin.old", "Oscilator"},
        {"/dir.with.dots/prog", "prog"},
        {"relative/MixedCase", "Mixedcase"},
        {"/x/Čas.exe", "Čas"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(ApplicationTitleOf(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("form_tests"));
}

// Closes the modal box as soon as it is open, after noting how it looks.
struct TBoxLook {
    QString Title, Text, Button;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int Buttons = 0;
    bool Seen = false;
};

TBoxLook ShowAndClose(TMessageBox* messageBox, TErrorBox* errorBox, std::string_view text, Qt::Key closeKey)
{
    TBoxLook look;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        look.Seen = true;
        look.Title = box->windowTitle();
        look.Text = box->text();
        look.Icon = box->icon();
        look.Buttons = int(box->buttons().size());
        if (!box->buttons().isEmpty()) look.Button = box->buttons().front()->text();
        if (closeKey == Qt::Key_unknown)
            box->close();
        else
            QTest::keyClick(box, closeKey);
    });
    poll.start();
    if (messageBox) messageBox->Show(text);
    if (errorBox) errorBox->Show(text);
    return look;
}

TEST(Boxes, MessageAndErrorBoxLookAndClose)
{
    TQtMessageBox message;
    TQtErrorBox error;
    const struct {
        TMessageBox* Message;
        TErrorBox* Error;
        Qt::Key Close;  // Key_unknown: the close box
        QMessageBox::Icon Icon;
    } cases[] = {
        {&message, nullptr, Qt::Key_Return, QMessageBox::NoIcon},
        {&message, nullptr, Qt::Key_Escape, QMessageBox::NoIcon},
        {&message, nullptr, Qt::Key_unknown, QMessageBox::NoIcon},
        {nullptr, &error, Qt::Key_Return, QMessageBox::Critical},
        {nullptr, &error, Qt::Key_Escape, QMessageBox::Critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "close " << c.Close);
        const TBoxLook look = ShowAndClose(c.Message, c.Error, "Hodnota parametra je mimo rozsah!", c.Close);
        ASSERT_TRUE(look.Seen);
        EXPECT_EQ(look.Title, QStringLiteral("form_tests"));
        EXPECT_EQ(look.Text, QString::fromUtf8("Hodnota parametra je mimo rozsah!"));
        EXPECT_EQ(look.Icon, c.Icon);
        EXPECT_EQ(look.Buttons, 1);
        EXPECT_EQ(look.Button, QStringLiteral("OK"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(Boxes, HandlerHelperShowsErrorsAfterShowingThePartialOutput)
{
    const struct {
        const char* Name;
        std::function<void()> Throw;
        std::vector<std::string> Shown;
    } cases[] = {
        {"none", [] {}, {}},
        {"app error", [] { RaiseOverflow(); }, {"Floating point overflow."}},
        {"other exception", [] { throw std::runtime_error("bad thing"); }, {"bad thing."}},
        {"non-standard", [] { throw 42; }, {"Unknown error."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QPlainTextEdit memo;
        TMemoLog log(&memo);
        TRecordingErrorBox errors;
        std::string shownWhenBoxOpened;
        struct TPeek final : TErrorBox {
            TRecordingErrorBox& Into;
            QPlainTextEdit& Memo;
            std::string& Seen;
            TPeek(TRecordingErrorBox& into, QPlainTextEdit& memo, std::string& seen) : Into(into), Memo(memo), Seen(seen) {}
            void Show(std::string_view text) override
            {
                Seen = LogTextOf(Memo.toPlainText());
                Into.Show(text);
            }
        } peek(errors, memo, shownWhenBoxOpened);
        RunHandler(
            peek,
            [&] {
                log.Append("one");
                log.Append("two");
                c.Throw();
                log.Append("three");
            },
            [&] { log.Flush(); });
        EXPECT_EQ(errors.Shown, c.Shown);
        if (!c.Shown.empty()) {
            EXPECT_EQ(shownWhenBoxOpened, "one\r\ntwo\r\n");
        }
        EXPECT_EQ(LogTextOf(memo.toPlainText()), c.Shown.empty() ? "one\r\ntwo\r\nthree\r\n" : "one\r\ntwo\r\n");
    }
}

}  // namespace
