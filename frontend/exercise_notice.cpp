/*
 * Words the Slovak messages about exercise keys that were not taken. RefusalText words a single
 * refusal. StartNoticeLines assembles the window's notice from the head, at most five refusals
 * with what each field keeps, a count of the rest, the repeated keys and, where needed, the list
 * of all keys. Shown shortens long keys and values with ShownText, keeping 30 characters at each
 * end.
 */
#include "frontend/exercise_notice.h"

#include <algorithm>

#include "frontend/utf8_text.h"

namespace {

constexpr std::string_view NoticeHead = "Niektoré hodnoty z príkazového riadka sa nepoužili:";
constexpr std::size_t NoticeMostItems = 5;  // refusals named; the rest counted
constexpr std::size_t ShownAtEachEnd = 30;  // of a long value or key

std::string Shown(std::string_view text) { return ShownText(text, ShownAtEachEnd); }

// Values are quoted with Slovak marks, the low „ before the high “.
std::string Quoted(std::string_view text) { return "„" + std::string(text) + "“"; }

// What the field or input keeps instead.
std::string KeptText(const TRefusal& refusal)
{
    // UnknownKey and NotAKey refusals carry no key, so nothing is said to be kept.
    if (!refusal.Key) return "";
    const std::string_view start = ExerciseKeyStartText(*refusal.Key);
    // A choice's start name is quoted, as the choice lists quote it; a field's start text is shown
    // bare.
    return ", ostáva " + (ChoiceKey(*refusal.Key) ? Quoted(start) : std::string(start));
}

}  // namespace

std::string ModeNamesText()
{
    std::string listed, short_;
    for (std::size_t i = 0; i < SweepModeValues.size(); ++i) {
        const TSweepModeValue& value = SweepModeValues[i];
        // An entry counts as a listed name when no earlier entry has the same mode. Because the
        // three full names come first in SweepModeValues, "pokoj", "nahor" and "nadol" go to the
        // short list.
        const bool first = std::none_of(SweepModeValues.begin(), SweepModeValues.begin() + long(i),
                                        [&](const TSweepModeValue& v) { return v.Mode == value.Mode; });
        std::string& names = first ? listed : short_;
        names += (names.empty() ? "" : ", ") + (first ? Quoted(value.Name) : std::string(value.Name));
    }
    return listed + " (skrátene " + short_ + ")";
}

std::string ChoiceNamesText(const TExerciseKey& key)
{
    if (key.Kind == TExerciseKeyKind::SweepMode) return ModeNamesText();
    // Any key other than the mode and the view falls to the map's parameter names, which are shown
    // unquoted.
    std::string names;
    if (key.Kind == TExerciseKeyKind::SweepView)
        for (const std::string_view view : SweepViewNames) names += (names.empty() ? "" : ", ") + Quoted(view);
    else
        for (const std::string_view param : MapParamNames) names += (names.empty() ? "" : ", ") + std::string(param);
    return names;
}

std::string RefusalText(const TRefusal& refusal)
{
    switch (refusal.Kind) {
    case TRefusalKind::UnknownKey: return Shown(refusal.Name) + ": taký kľúč program nepozná";
    case TRefusalKind::NotAKey:
        return Shown(refusal.Value) + ": nie je kľúč (kľúč sa píše --Kľúč hodnota alebo --Kľúč=hodnota)";
    case TRefusalKind::NoValue: return Shown(refusal.Name) + ": chýba hodnota";
    case TRefusalKind::NotTypable:
        return refusal.Name + " = " + Shown(refusal.Value) + ": do poľa " + Quoted(ExerciseKeyLabel(*refusal.Key)) +
               " sa taký text nedá napísať";
    // UnknownMode leaves the switch for the return below. That return dereferences Key, which
    // JudgeExercise always sets for this kind.
    case TRefusalKind::UnknownMode: break;
    }
    return refusal.Name + " = " + Shown(refusal.Value) + ": " + std::string(ExerciseKeyLabel(*refusal.Key)) +
           " je jeden z " + ChoiceNamesText(*refusal.Key);
}

std::string KeyNameList(std::span<const TExerciseKey* const> keys)
{
    std::string list;
    for (const TExerciseKey* key : keys) list += (list.empty() ? "" : ", ") + std::string(key->Name);
    return list;
}

std::vector<std::string> StartNoticeLines(const TExercise& exercise)
{
    // With nothing refused or repeated the result is empty, so no notice is shown.
    if (exercise.Refused.empty() && exercise.Repeated.empty()) return {};
    std::vector<std::string> lines{std::string(NoticeHead)};
    // With seven refusals, five are named and then "a ďalšie 2" follows.
    const std::size_t named = std::min(exercise.Refused.size(), NoticeMostItems);
    for (std::size_t i = 0; i < named; ++i)
        lines.push_back(RefusalText(exercise.Refused[i]) + KeptText(exercise.Refused[i]));
    if (exercise.Refused.size() > named) lines.push_back("a ďalšie " + std::to_string(exercise.Refused.size() - named));
    // Repeated keys are all listed, with no limit.
    for (const TGivenValue& repeated : exercise.Repeated)
        lines.push_back(Shown(repeated.Name) + ": je v príkazovom riadku " + std::to_string(repeated.Count) +
                        "-krát, platí posledná hodnota, " + Shown(repeated.Value));
    // The full key list is added only when an argument named no known key or was no key at all.
    const bool unknown = std::any_of(exercise.Refused.begin(), exercise.Refused.end(), [](const TRefusal& r) {
        return r.Kind == TRefusalKind::UnknownKey || r.Kind == TRefusalKind::NotAKey;
    });
    if (unknown) {
        std::vector<const TExerciseKey*> keys;
        for (const TExerciseKey& key : ExerciseKeys()) keys.push_back(&key);
        lines.push_back("Kľúče: " + KeyNameList(keys));
    }
    return lines;
}
