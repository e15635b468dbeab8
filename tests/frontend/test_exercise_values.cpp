// An exercise given on a command line: which values the fields and the
// analysis take by the link's rule, what is refused and why, and the
// window's notice of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/exercise_notice.h"
#include "frontend/exercise_values.h"
#include "frontend/utf8_text.h"

namespace {

TEST(ExerciseValues, TakeWhatTheFieldsTakeAndRefuseTheRestWithItsReason)
{
    const std::vector<TGivenValue> given = {
        {"StepCount", "1000"}, {"Mass", "-1"}, {"TransportVelocity", "-24.5", 2}, {"CoefA", ""},
        {"SweepTo", "50"}, {"SweepCount", "1e3"}, {"SweepMode", "nahor"}, {"Foo", "3"}, {"StepSize", "0,1"},
    };
    const std::vector<std::string> strays = {"abc"};
    const TExercise exercise = JudgeExercise(given, strays, "CoefC");

    TFieldTexts fields = StartFieldTexts();
    fields[0] = "1000", fields[2] = "-24.5", fields[5] = "";  // an empty text is typable; reading it fails later
    EXPECT_EQ(exercise.Fields, fields);
    EXPECT_EQ(exercise.SweepTexts, (std::array<std::string, 4>{"1", "50", "200", "100000"}));
    EXPECT_EQ(exercise.SweepMode, 1);
    std::string taken;
    for (const TExerciseKey* key : exercise.Taken) taken += std::string(key->Name) + ' ';
    EXPECT_EQ(taken, "StepCount TransportVelocity CoefA SweepTo SweepMode ");

    std::vector<std::string> refused;
    for (const TRefusal& refusal : exercise.Refused) refused.push_back(RefusalText(refusal));
    EXPECT_EQ(refused, (std::vector<std::string>{
                           "Mass = -1: do poľa „hmotnosť [kg]“ sa taký text nedá napísať",
                           "SweepCount = 1e3: do poľa „počet rýchlostí“ sa taký text nedá napísať",
                           "Foo: taký kľúč program nepozná",
                           "StepSize = 0,1: do poľa „veľkosť kroku“ sa taký text nedá napísať",
                           "abc: nie je kľúč (kľúč sa píše --Kľúč hodnota alebo --Kľúč=hodnota)",
                           "CoefC: chýba hodnota",
                       }));
    ASSERT_EQ(exercise.Repeated.size(), 1u);
    EXPECT_EQ(exercise.Repeated[0].Name, "TransportVelocity");
}

TEST(ExerciseValues, TheModeTakesItsNamesAndShortFormsOnly)
{
    for (const auto& [value, mode] : std::vector<std::pair<std::string, int>>{
             {"od pokoja", 0}, {"nadväzne nadol", 2}, {"pokoj", 0}, {"nadol", 2}, {"Nadol", -1}, {"1", -1}}) {
        const std::vector<TGivenValue> given = {{"SweepMode", value}};
        const TExercise exercise = JudgeExercise(given);
        EXPECT_EQ(exercise.Refused.empty() ? exercise.SweepMode : -1, mode) << value;
    }
    const std::vector<TGivenValue> given = {{"SweepMode", "hore"}};
    EXPECT_EQ(RefusalText(JudgeExercise(given).Refused.at(0)),
              "SweepMode = hore: spôsob je jeden z „od pokoja“, „nadväzne nahor“, „nadväzne nadol“ "
              "(skrátene pokoj, nahor, nadol)");
}

// The map's keys fill the map's own inputs and choices, never the sweep's.
TEST(ExerciseValues, TheMapsKeysGoToTheMapAndItsChoicesTakeTheirOwnNames)
{
    const std::vector<TGivenValue> given = {{"MapFrom", "0.001"}, {"MapCount", "40"}, {"SweepView", "Mapa"},
                                            {"MapParam", "CoefB"}, {"MapTo", "x"}, {"SweepView", "mapa"},
                                            {"MapParam", "Foo"}};
    const TExercise exercise = JudgeExercise(given);
    EXPECT_EQ(exercise.MapTexts, (std::array<std::string, 3>{"0.001", "0.004", "40"}));
    EXPECT_EQ(exercise.SweepTexts, TExercise::StartSweepInputTexts());
    EXPECT_EQ(exercise.SweepView, 1);
    EXPECT_EQ(exercise.MapParam, 1);
    std::vector<std::string> refused;
    for (const TRefusal& refusal : exercise.Refused) refused.push_back(RefusalText(refusal));
    EXPECT_EQ(refused, (std::vector<std::string>{
                           "MapTo = x: do poľa „parameter do“ sa taký text nedá napísať",
                           "SweepView = mapa: pohľad je jeden z „Diagram“, „Mapa“",
                           "MapParam = Foo: parameter mapy je jeden z CoefA, CoefB, CoefC, SpringConstant, Mass",
                       }));
}

TEST(ExerciseValues, ShownValuesHaveTheirControlCharactersWrittenOutAndLongOnesShortened)
{
    const std::vector<TGivenValue> given = {{"Mass", "1\x1b[2J\u202e"}, {"CoefA", std::string(5000, '7')}};
    const TExercise exercise = JudgeExercise(given);
    ASSERT_EQ(exercise.Refused.size(), 2u);
    EXPECT_EQ(RefusalText(exercise.Refused[0]),
              "Mass = 1<U+001B>[2J<U+202E>: do poľa „hmotnosť [kg]“ sa taký text nedá napísať");
    EXPECT_EQ(RefusalText(exercise.Refused[1]),
              "CoefA = " + std::string(30, '7') + "…" + std::string(30, '7') +
                  ": do poľa „koeficient a“ sa taký text nedá napísať");
    EXPECT_EQ(Utf16Of("a\xC3\xA1\xF0\x9F\x98\x80\xFF"), u"aá\U0001F600\uFFFD");
}

TEST(StartNotice, NamesFiveCountsTheRestSaysWhatTheFieldsKeepAndListsTheKeysForAnUnknownOne)
{
    EXPECT_TRUE(StartNoticeLines(JudgeExercise(std::vector<TGivenValue>{{"Mass", "2"}})).empty());

    std::vector<TGivenValue> given = {{"Mass", "-1"}, {"SweepMode", "x"}, {"StepCount", "1", 3}};
    for (int i = 0; i < 5; ++i) given.push_back({"K" + std::to_string(i), ""});
    const std::vector<std::string> lines = StartNoticeLines(JudgeExercise(given));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Niektoré hodnoty z príkazového riadka sa nepoužili:",
                         "Mass = -1: do poľa „hmotnosť [kg]“ sa taký text nedá napísať, ostáva 1",
                         "SweepMode = x: spôsob je jeden z „od pokoja“, „nadväzne nahor“, „nadväzne nadol“ "
                         "(skrátene pokoj, nahor, nadol), ostáva „od pokoja“",
                         "K0: taký kľúč program nepozná",
                         "K1: taký kľúč program nepozná",
                         "K2: taký kľúč program nepozná",
                         "a ďalšie 2",
                         "StepCount: je v príkazovom riadku 3-krát, platí posledná hodnota, 1",
                         "Kľúče: StepCount, StepSize, TransportVelocity, Mass, SpringConstant, CoefA, CoefB, CoefC, "
                         "SweepFrom, SweepTo, SweepCount, SweepSteps, SweepMode, SweepView, MapParam, MapFrom, MapTo, "
                         "MapCount",
                     }));
}

}  // namespace
