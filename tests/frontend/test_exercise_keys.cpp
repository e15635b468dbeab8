// The keys of an exercise: one table for the link, the command line and the
// window, built from the fields' and the analysis' own tables.
#include <gtest/gtest.h>

#include <string>

#include "frontend/exercise_keys.h"

namespace {

TEST(ExerciseKeys, NameTheFieldsByTheirParametersThenTheAnalysisAndTheMapInputs)
{
    std::string names;
    for (const TExerciseKey& key : ExerciseKeys()) names += std::string(key.Name) + ' ';
    EXPECT_EQ(names, "StepCount StepSize TransportVelocity Mass SpringConstant CoefA CoefB CoefC "
                     "SweepFrom SweepTo SweepCount SweepSteps SweepMode SweepView MapParam MapFrom MapTo MapCount ");
    for (const TExerciseKey& key : ExerciseKeys()) {
        ASSERT_EQ(ExerciseKeyNamed(key.Name), &key);
        if (key.Kind == TExerciseKeyKind::Field) {
            EXPECT_EQ(ParamFields[key.Index].Parameter, key.Name);
            EXPECT_EQ(ExerciseKeyFilter(key), ParamFields[key.Index].Filter);
        } else if (key.Kind == TExerciseKeyKind::SweepInput) {
            EXPECT_EQ(ExerciseKeyFilter(key), SweepInputs[key.Index].Filter);
        } else if (key.Kind == TExerciseKeyKind::MapInput) {
            EXPECT_EQ(ExerciseKeyFilter(key), MapInputs[key.Index].Filter);
        }
    }
    EXPECT_EQ(ExerciseKeyNamed("stepcount"), nullptr);
    EXPECT_EQ(ExerciseKeyNamed(""), nullptr);
}

TEST(ExerciseKeys, TakeAValueTypableIntoTheFieldUpToTheLongestAFieldCanUse)
{
    const TExerciseKey& mass = *ExerciseKeyNamed("Mass");
    const TExerciseKey& from = *ExerciseKeyNamed("SweepFrom");
    const TExerciseKey& count = *ExerciseKeyNamed("SweepCount");
    const std::u16string longest(ExerciseValueMaxLength, u'1');
    const struct {
        const TExerciseKey& Key;
        std::u16string Value;
        bool Taken;
    } cases[] = {
        {mass, u"2.5", true}, {mass, u"-1", false}, {from, u"-2", true}, {count, u"-5", false},
        {count, longest, true}, {count, longest + u"1", false}, {from, u"-" + longest, false},
        {*ExerciseKeyNamed("SweepMode"), u"nahor", false},  // a name, not a typed text
        {*ExerciseKeyNamed("SweepView"), u"Mapa", false}, {*ExerciseKeyNamed("MapParam"), u"CoefA", false},
        {*ExerciseKeyNamed("MapFrom"), u"-0.5", true}, {*ExerciseKeyNamed("MapTo"), u"1e-3", false},
        {*ExerciseKeyNamed("MapCount"), u"25", true}, {*ExerciseKeyNamed("MapCount"), u"2.5", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ExerciseValueTypable(c.Key, c.Value, u'.'), c.Taken) << c.Key.Name;
}

TEST(ExerciseKeys, NameTheModesAsTheAnalysisListsThemOrShort)
{
    const std::pair<std::string_view, std::optional<int>> cases[] = {
        {"od pokoja", 0}, {"nadväzne nahor", 1}, {"nadväzne nadol", 2}, {"pokoj", 0}, {"nahor", 1},
        {"nadol", 2}, {"Nahor", std::nullopt}, {"nadväzne", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [value, mode] : cases) {
        EXPECT_EQ(SweepModeNamed(value), mode) << value;
        EXPECT_EQ(ExerciseChoiceNamed(*ExerciseKeyNamed("SweepMode"), value), mode) << value;
    }
}

TEST(ExerciseKeys, NameTheViewAndTheMapsParameterAsTheirListsDo)
{
    const struct {
        std::string_view Key, Value;
        std::optional<int> Choice;
    } cases[] = {
        {"SweepView", "Diagram", 0}, {"SweepView", "Mapa", 1}, {"SweepView", "mapa", std::nullopt},
        {"SweepView", "", std::nullopt}, {"MapParam", "CoefA", 0}, {"MapParam", "CoefB", 1},
        {"MapParam", "CoefC", 2}, {"MapParam", "SpringConstant", 3}, {"MapParam", "Mass", 4},
        {"MapParam", "StepSize", std::nullopt}, {"MapParam", "koeficient a", std::nullopt},
        {"MapFrom", "0.001", std::nullopt},  // typed, not chosen
    };
    for (const auto& c : cases) EXPECT_EQ(ExerciseChoiceNamed(*ExerciseKeyNamed(c.Key), c.Value), c.Choice) << c.Key << '=' << c.Value;
}

}  // namespace
