// The two modal boxes, the application title, and the one helper every handler runs through.
#include <QApplication>
#include <QLabel>
#include <QScreen>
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
    QRect Frame, Screen, ButtonInBox, Box;  // the box on the screen's available area, its button in the box
    bool TextFits = false;                  // the whole text has room in the box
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
        look.Frame = box->frameGeometry();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            look.TextFits = box->rect().contains(label->geometry()) &&
                            label->minimumSizeHint().width() <= label->width() &&
                            (!label->wordWrap() || label->heightForWidth(label->width()) <= label->height());
        }
        look.Screen = box->screen()->availableGeometry();
        look.Box = box->rect();
        if (!box->buttons().isEmpty()) look.ButtonInBox = box->buttons().front()->geometry();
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

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(Boxes, TheErrorBoxShowsPastedTextReadablyAndStaysOnTheScreen)
{
    const std::string isolatedEnd = "\u2069' is not a valid floating point value.";
    const std::string longPath = "/" + std::string(30000, 'd') + "/";  // taller than any screen when wrapped
    std::string manyLines = "/";
    for (int i = 0; i < 400; ++i) manyLines += "line\n";
    const struct {
        const char* Name;
        std::string Text;
        std::string Shown;  // "" when shortened to fit: then it starts and ends as the text does
    } cases[] = {
        {"right-to-left override", InvalidFloatMessage("abc\u202Edef") + ".",
         "'\u2068abc<U+202E>def" + isolatedEnd},
        {"1 MB paste", InvalidFloatMessage(std::string(1'000'000, '7') + "x") + ".",
         "'\u2068" + std::string(100, '7') + "…" + std::string(99, '7') + "x" + isolatedEnd},
        {"5000 emoji", InvalidFloatMessage(Repeated("😀", 5000)) + ".",
         "'\u2068" + Repeated("😀", 100) + "…" + Repeated("😀", 100) + isolatedEnd},
        {"long path", "Cannot create file \"" + longPath + "x.bmp\". No such file or directory.", ""},
        {"path of many lines", "Cannot create file \"" + manyLines + "x.bmp\". No such file or directory.", ""},
    };
    TQtErrorBox error;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBoxLook look = ShowAndClose(nullptr, &error, c.Text, Qt::Key_Return);
        ASSERT_TRUE(look.Seen);
        const std::string shown = QString(look.Text).remove(QChar(0x200B)).toStdString();  // break opportunities
        if (!c.Shown.empty()) {
            EXPECT_EQ(shown, c.Shown);
        } else {
            EXPECT_LT(shown.size(), c.Text.size());
            EXPECT_NE(shown.find("…"), std::string::npos);
            EXPECT_TRUE(shown.starts_with("Cannot create file \"/")) << shown.substr(0, 40);
            EXPECT_TRUE(shown.ends_with("x.bmp\". No such file or directory.")) << shown;
        }
        EXPECT_TRUE(look.Screen.contains(look.Frame)) << look.Frame.x() << "," << look.Frame.y() << " " << look.Frame.width() << "x" << look.Frame.height();
        EXPECT_TRUE(look.Box.contains(look.ButtonInBox));
        EXPECT_TRUE(look.TextFits);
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
        {"app error with a NUL", [] { RaiseError(InvalidFloatMessage(std::string("1\0.5", 4))); },
         {InvalidFloatMessage(std::string("1\0.5", 4)) + "."}},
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
