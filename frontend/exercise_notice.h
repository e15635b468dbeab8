#pragma once
// What the programs say about the keys of an exercise given on their command
// line that they do not take: the window in one notice, which names a few and
// counts the rest, the command-line program in a message per key.
#include <span>
#include <string>
#include <vector>

#include "frontend/exercise_values.h"

// "Mass = -1: do poľa „hmotnosť [kg]“ sa taký text nedá napísať": the key,
// the value as it can be shown (long ones shortened, control characters
// written out) and why it is not taken.
std::string RefusalText(const TRefusal& refusal);

// The window's notice, one line each: its head, the first few refusals
// (each saying what the field keeps), the number of the others, the keys
// given more than once, and the keys there are when one was unknown. Empty
// when there is nothing to say.
std::vector<std::string> StartNoticeLines(const TExercise& exercise);

// „od pokoja“, „nadväzne nahor“, „nadväzne nadol“ (skrátene pokoj, nahor,
// nadol): the names the analysis lists, then their short forms.
std::string ModeNamesText();

// The names a choosing key takes (exercise_keys.h's ChoiceKey): the mode's as
// ModeNamesText, the views' quoted, the map's parameters by their keys.
std::string ChoiceNamesText(const TExerciseKey& key);

// "StepCount, StepSize, …": the names of `keys`, in their order.
std::string KeyNameList(std::span<const TExerciseKey* const> keys);
