#include "frontend/exercise_keys.h"

#include "frontend/typable_text.h"

const std::vector<TExerciseKey>& ExerciseKeys()
{
    static const std::vector<TExerciseKey> keys = [] {
        std::vector<TExerciseKey> all;
        for (std::size_t i = 0; i < ParamFields.size(); ++i)
            all.push_back({ParamFields[i].Parameter, TExerciseKeyKind::Field, i});
        for (std::size_t i = 0; i < SweepInputKeys.size(); ++i)
            all.push_back({SweepInputKeys[i], TExerciseKeyKind::SweepInput, i});
        all.push_back({SweepModeKey, TExerciseKeyKind::SweepMode, 0});
        return all;
    }();
    return keys;
}

const TExerciseKey* ExerciseKeyNamed(std::string_view name)
{
    for (const TExerciseKey& key : ExerciseKeys())
        if (key.Name == name) return &key;
    return nullptr;
}

TFilterKind ExerciseKeyFilter(const TExerciseKey& key)
{
    return key.Kind == TExerciseKeyKind::Field ? ParamFields[key.Index].Filter : SweepInputs[key.Index].Filter;
}

bool ExerciseValueTypable(const TExerciseKey& key, std::u16string_view value, char16_t decimalSeparator)
{
    return key.Kind != TExerciseKeyKind::SweepMode && value.size() <= ExerciseValueMaxLength &&
           TypableIntoEmptyField(ExerciseKeyFilter(key), value, decimalSeparator);
}

std::optional<int> SweepModeNamed(std::string_view value)
{
    for (const TSweepModeValue& mode : SweepModeValues)
        if (mode.Name == value) return mode.Mode;
    return std::nullopt;
}
