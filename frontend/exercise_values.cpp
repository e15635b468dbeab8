/*
 * Gives the start texts of the sweep and map inputs and judges the given values. JudgeExercise
 * walks the given keys in order: it records repeats, resolves each name, stores accepted choices
 * or texts, and refuses the rest. Strays and a key without a value are appended after them.
 */
#include "frontend/exercise_values.h"

#include "frontend/utf8_text.h"

std::array<std::string, SweepInputKeys.size()> TExercise::StartSweepInputTexts()
{
    std::array<std::string, SweepInputKeys.size()> texts;
    // TExercise's member initializers call these, so a fresh exercise holds the inputs' start
    // texts.
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = SweepInputs[i].StartText;
    return texts;
}

std::array<std::string, MapInputKeys.size()> TExercise::StartMapInputTexts()
{
    std::array<std::string, MapInputKeys.size()> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = MapInputs[i].StartText;
    return texts;
}

TExercise JudgeExercise(std::span<const TGivenValue> given, std::span<const std::string> strays,
                        const std::string& withoutValue, char16_t decimalSeparator)
{
    TExercise exercise;
    for (const TGivenValue& value : given) {
        // A repeat is recorded even when its value is refused below.
        if (value.Count > 1) exercise.Repeated.push_back(value);
        const TExerciseKey* key = ExerciseKeyNamed(value.Name);
        if (!key) {
            exercise.Refused.push_back({TRefusalKind::UnknownKey, value.Name, value.Value});
            continue;
        }
        // Choice keys are judged by their names alone, not by the typing rule.
        if (ChoiceKey(*key)) {
            if (const std::optional<int> choice = ExerciseChoiceNamed(*key, value.Value)) {
                (key->Kind == TExerciseKeyKind::SweepMode   ? exercise.SweepMode
                 : key->Kind == TExerciseKeyKind::SweepView ? exercise.SweepView
                                                            : exercise.MapParam) = *choice;
                exercise.Taken.push_back(key);
            } else {
                exercise.Refused.push_back({TRefusalKind::UnknownMode, value.Name, value.Value, key});
            }
            continue;
        }
        // One too long for any field is refused before it is decoded.
        if (value.Value.size() > 4 * ExerciseValueMaxLength ||
            !ExerciseValueTypable(*key, Utf16Of(value.Value), decimalSeparator)) {
            exercise.Refused.push_back({TRefusalKind::NotTypable, value.Name, value.Value, key});
            continue;
        }
        (key->Kind == TExerciseKeyKind::Field        ? exercise.Fields[key->Index]
         : key->Kind == TExerciseKeyKind::MapInput ? exercise.MapTexts[key->Index]
                                                   : exercise.SweepTexts[key->Index]) = value.Value;
        exercise.Taken.push_back(key);
    }
    // Strays come after every given key's refusal, so the notice lists them last, apart from the
    // missing value.
    for (const std::string& stray : strays) exercise.Refused.push_back({TRefusalKind::NotAKey, "", stray});
    if (!withoutValue.empty())
        exercise.Refused.push_back({TRefusalKind::NoValue, withoutValue, "", ExerciseKeyNamed(withoutValue)});
    return exercise;
}
