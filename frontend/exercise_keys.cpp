/*
 * Builds the exercise keys once from the tables of fields, sweep inputs and map inputs, then
 * answers questions about a key by its Kind and Index. For fields and inputs, Index selects the
 * row in ParamFields, SweepInputs or MapInputs that supplies the filter, the label and the start
 * text. The three choice keys resolve their values through the name lists of the mode, the view
 * and the map's parameter.
 */
#include "frontend/exercise_keys.h"

#include "frontend/typable_text.h"

const std::vector<TExerciseKey>& ExerciseKeys()
{
    // The static is built on the first call and never changed afterwards, so the pointers that
    // ExerciseKeyNamed hands out stay valid for the whole run.
    static const std::vector<TExerciseKey> keys = [] {
        std::vector<TExerciseKey> all;
        for (std::size_t i = 0; i < ParamFields.size(); ++i)
            all.push_back({ParamFields[i].Parameter, TExerciseKeyKind::Field, i});
        for (std::size_t i = 0; i < SweepInputKeys.size(); ++i)
            all.push_back({SweepInputKeys[i], TExerciseKeyKind::SweepInput, i});
        // The three single keys have no table row; their Index stays 0 and is unused.
        all.push_back({SweepModeKey, TExerciseKeyKind::SweepMode, 0});
        all.push_back({SweepViewKey, TExerciseKeyKind::SweepView, 0});
        all.push_back({MapParamKey, TExerciseKeyKind::MapParam, 0});
        for (std::size_t i = 0; i < MapInputKeys.size(); ++i)
            all.push_back({MapInputKeys[i], TExerciseKeyKind::MapInput, i});
        return all;
    }();
    return keys;
}

const TExerciseKey* ExerciseKeyNamed(std::string_view name)
{
    // The scan compares names exactly, letter case included.
    for (const TExerciseKey& key : ExerciseKeys())
        if (key.Name == name) return &key;
    return nullptr;
}

TFilterKind ExerciseKeyFilter(const TExerciseKey& key)
{
    switch (key.Kind) {
    case TExerciseKeyKind::Field: return ParamFields[key.Index].Filter;
    case TExerciseKeyKind::MapInput: return MapInputs[key.Index].Filter;
    // SweepInput keys land here. Callers must pass only typed keys, which ExerciseValueTypable
    // ensures through TypedKey before it gets here.
    default: return SweepInputs[key.Index].Filter;
    }
}

namespace {

// The keys whose value is typed into a field.
bool TypedKey(const TExerciseKey& key)
{
    return key.Kind == TExerciseKeyKind::Field || key.Kind == TExerciseKeyKind::SweepInput ||
           key.Kind == TExerciseKeyKind::MapInput;
}

}  // namespace

bool ExerciseValueTypable(const TExerciseKey& key, std::u16string_view value, char16_t decimalSeparator)
{
    // The kind and length checks come first, so a choice key never reaches ExerciseKeyFilter and
    // an overlong text is never scanned.
    return TypedKey(key) && value.size() <= ExerciseValueMaxLength &&
           TypableIntoEmptyField(ExerciseKeyFilter(key), value, decimalSeparator);
}

std::optional<int> SweepModeNamed(std::string_view value)
{
    // Full names and short forms share the table, so both "nahor" and the listed name give mode 1.
    for (const TSweepModeValue& mode : SweepModeValues)
        if (mode.Name == value) return mode.Mode;
    return std::nullopt;
}

namespace {

std::string_view WithoutColon(std::string_view label)
{
    while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.remove_suffix(1);
    return label;
}

}  // namespace

std::string_view ExerciseKeyLabel(const TExerciseKey& key)
{
    switch (key.Kind) {
    case TExerciseKeyKind::Field: return WithoutColon(ParamFields[key.Index].Caption);
    case TExerciseKeyKind::SweepInput: return WithoutColon(SweepInputs[key.Index].Label);
    case TExerciseKeyKind::MapInput: return WithoutColon(MapInputs[key.Index].Label);
    case TExerciseKeyKind::MapParam: return WithoutColon(MapParamChoiceLabel);
    // This label has no colon, so it is returned as it is.
    case TExerciseKeyKind::SweepView: return SweepViewLabel;
    // SweepMode leaves the switch, so a return follows the switch on every path.
    case TExerciseKeyKind::SweepMode: break;
    }
    return WithoutColon(SweepModeLabel);
}

std::string_view ExerciseKeyStartText(const TExerciseKey& key)
{
    switch (key.Kind) {
    case TExerciseKeyKind::Field: return ParamFields[key.Index].StartText;
    case TExerciseKeyKind::SweepInput: return SweepInputs[key.Index].StartText;
    case TExerciseKeyKind::MapInput: return MapInputs[key.Index].StartText;
    // Choice keys start with the first name in their lists.
    case TExerciseKeyKind::MapParam: return MapParamNames[0];
    case TExerciseKeyKind::SweepView: return SweepViewNames[0];
    case TExerciseKeyKind::SweepMode: break;
    }
    return SweepModeValues[0].Name;
}

std::optional<int> ExerciseChoiceNamed(const TExerciseKey& key, std::string_view value)
{
    switch (key.Kind) {
    case TExerciseKeyKind::SweepMode: return SweepModeNamed(value);
    case TExerciseKeyKind::SweepView:
        for (std::size_t i = 0; i < SweepViewNames.size(); ++i)
            if (SweepViewNames[i] == value) return int(i);
        return std::nullopt;
    case TExerciseKeyKind::MapParam:
        if (const std::optional<std::size_t> index = MapParamIndex(value)) return int(*index);
        return std::nullopt;
    // Field and input keys choose from no list.
    default: return std::nullopt;
    }
}
