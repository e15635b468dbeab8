// The core's tables as JSON for the page, which builds its controls from them.
#pragma once

#include <string>

// The fields in field order: control, parameter, label, texts, filter, place, tab stop.
std::string FieldsJson();

// The charts in slot order, with the sizes and thresholds beside them.
std::string ChartsJson();

// The keys of an exercise link in their order (frontend/exercise_keys.h):
// name, kind ("field", "sweepInput" or "sweepMode") and the index of the
// field or sweep input.
std::string ExerciseKeysJson();
