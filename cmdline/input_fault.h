#pragma once
// The first fault a front end finds in an exercise's texts, and the key it
// concerns. The window reads its fields and inputs in the order of the keys
// (ExerciseKeys) and reports the first fault alone; the command line names
// the key too, without a second copy of any check: it reads the exercise as
// the window would with the given keys taken one by one, the others at their
// start texts, until the same fault appears.
#include <functional>
#include <optional>
#include <string>

#include "frontend/exercise_values.h"

// Reads the texts as a front end does when its button is pressed: the
// message its box would show (before the full-stop rule), or "" when they
// pass.
using TExerciseReading = std::function<std::string(const TExercise&)>;

struct TInputFault {
    const TExerciseKey* Key;  // null when no single key shows it
    std::string Message;
};

std::optional<TInputFault> FirstInputFault(const TExercise& exercise, const TExerciseReading& read);

// The readings of "Vykresli" (ReadParams, CheckRanges), of the analysis'
// "Spustiť" (ReadSweepRequest) and of the same with the map shown
// (ReadMapRequest).
std::string ReadAsRun(const TExercise& exercise);
std::string ReadAsSweep(const TExercise& exercise);
std::string ReadAsMap(const TExercise& exercise);
