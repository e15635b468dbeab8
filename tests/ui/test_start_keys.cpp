// The window started with the keys of an exercise: the fields and the
// analysis' inputs take what the link's rule takes, one notice at the top
// names the rest and leaves the window usable; without keys nothing changes.
#include <QComboBox>
#include <QToolButton>

#include "cmdline/exercise_args.h"
#include "form_fixture.h"
#include "ui/qt_text.h"
#include "ui/start_notice.h"

namespace {

// Puts a program name in front of the keys, as main's argv has one, so ExerciseFromArguments gets
// argv and argc in the same shape as at start.
TExercise FromArguments(std::vector<const char*> args)
{
    args.insert(args.begin(), "oscilator");
    return ExerciseFromArguments(int(args.size()), args.data());
}

TEST_F(FormTest, StartKeysSetTheFieldsAndTheNoticeNamesWhatIsNotTaken)
{
    // Both spellings appear, "--Key value" and "--Key=value", beside three values that must be
    // refused: a negative mass, an unknown key and a non-numeric sweep count.
    Form->TakeExercise(FromArguments({"--TransportVelocity", "24", "--StepCount=40", "--Mass=-1", "--Foo", "3",
                                      "--SweepTo=50", "--SweepMode", "nahor", "--SweepCount", "x"}));
    Settle();
    EXPECT_EQ(Edit3->text(), QStringLiteral("24"));
    EXPECT_EQ(Edit1->text(), QStringLiteral("40"));
    EXPECT_EQ(Edit4->text(), QStringLiteral("1"));
    auto* notice = Form->findChild<TStartNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    // The refused values come before the unknown key, whatever the order on the command line: Foo
    // was given before SweepCount but is listed after it. Each refused field keeps its start text
    // (1 and 200), and the known keys close the text.
    EXPECT_EQ(notice->Text(), QString::fromUtf8(
                                  "Niektoré hodnoty z príkazového riadka sa nepoužili:\n"
                                  "Mass = -1: do poľa „hmotnosť [kg]“ sa taký text nedá napísať, ostáva 1\n"
                                  "SweepCount = x: do poľa „počet rýchlostí“ sa taký text nedá napísať, ostáva 200\n"
                                  "Foo: taký kľúč program nepozná\n"
                                  "Kľúče: StepCount, StepSize, TransportVelocity, Mass, SpringConstant, CoefA, CoefB, "
                                  "CoefC, SweepFrom, SweepTo, SweepCount, SweepSteps, SweepMode, SweepView, MapParam, "
                                  "MapFrom, MapTo, MapCount"));
    // At the top, within the window, over the controls; the window stays usable beneath it.
    EXPECT_EQ(notice->y(), 8);
    EXPECT_LE(notice->geometry().right(), Form->width());
    EXPECT_FALSE(notice->isWindow());
    // "Vykresli" logs with what was taken: 40 steps, 24 m/s, and the start step size of 0.1 s.
    Click(Button1);
    EXPECT_TRUE(Log().starts_with("počet krokov= 40\r\nveľkosť kroku= 0.1 s\r\nunášacia rýchlosť= 24 m/s\r\n"));
    EXPECT_TRUE(Messages.Shown.empty());

    // The analysis window opened afterwards still holds the sweep keys: SweepTo 50, the refused
    // SweepCount left at 200, and "nahor" as mode index 1.
    Click(Form->findChild<QPushButton*>(QStringLiteral("Button5")));
    ASSERT_NE(Form->Analysis(), nullptr);
    EXPECT_EQ(Form->Analysis()->findChild<TEditField*>(QStringLiteral("SweepTo"))->text(), QStringLiteral("50"));
    EXPECT_EQ(Form->Analysis()->findChild<TEditField*>(QStringLiteral("SweepCount"))->text(), QStringLiteral("200"));
    EXPECT_EQ(Form->Analysis()->findChild<QComboBox*>(QStringLiteral("SweepMode"))->currentIndex(), 1);

    QTest::mouseClick(notice->findChild<QToolButton*>(QStringLiteral("NoticeClose")), Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(FormTest, StartKeysAllTakenShowNoNoticeAndWithoutKeysNothingChanges)
{
    // With no keys at all, the window shows no notice and every field keeps its start text.
    Form->TakeExercise(FromArguments({}));
    EXPECT_EQ(Form->findChild<TStartNotice*>(), nullptr);
    for (std::size_t i = 0; i < ParamFields.size(); ++i) EXPECT_EQ(Edits[i]->text(), QtText(ParamFields[i].StartText));
    // Every key here is taken, including a SweepMode of two words given after "=", so no notice
    // appears.
    Form->TakeExercise(FromArguments({"--CoefC=2.5", "--SweepMode=nadväzne nadol"}));
    EXPECT_EQ(Form->findChild<TStartNotice*>(), nullptr);
    EXPECT_EQ(Edit8->text(), QStringLiteral("2.5"));
}

TEST_F(FormTest, TheStartNoticeClosesWithEscapeAndAKeyWithoutValueIsNamed)
{
    // "--StepCount" is last and has nothing after it, so it is named as lacking a value and keeps
    // 500, while CoefA still reaches Edit6.
    Form->TakeExercise(FromArguments({"--CoefA", "0.5", "--StepCount"}));
    Settle();
    auto* notice = Form->findChild<TStartNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Edit6->text(), QStringLiteral("0.5"));
    EXPECT_TRUE(notice->Text().endsWith(QString::fromUtf8("StepCount: chýba hodnota, ostáva 500"))) << notice->Text().toStdString();
    // Escape goes to the focused widget, so the notice takes focus first.
    notice->setFocus();
    QTest::keyClick(notice, Qt::Key_Escape);
    EXPECT_FALSE(notice->isVisible());
}

}  // namespace
