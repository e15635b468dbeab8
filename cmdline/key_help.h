#pragma once
// A key's line in the command line's help, from the tables of the fields and
// the sweep inputs: "počet krokov: celé číslo <0; 1000>, na začiatku 500".
#include <string>

#include "frontend/exercise_keys.h"

std::string KeyHelp(const TExerciseKey& key);

// The interval a value of a field with `range` and `filter` can take: the
// enforced range, from 0 where the filter lets no sign be typed; "<a; b>"
// closed, "(a; b)" open, " okrem 0" where zero is excluded.
std::string RangeText(const TParamRange& range, TFilterKind filter);
