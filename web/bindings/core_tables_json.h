// The core's tables as JSON for the page, which builds its controls from them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "frontend/chart_files.h"

// The fields in field order: control, parameter, label, texts, filter, place, tab stop.
std::string FieldsJson();

// The charts in slot order, with the sizes, thresholds, look, menu and file
// formats beside them.
std::string ChartsJson();

// The buttons (their column's left, width and height are the stylesheet's),
// the output area's tab stop and the hints' timing.
std::string ControlsJson();

// The formats the page saves a chart in: those of `formats` but PDF, which
// it has no writer for.
std::vector<TFileFormatChoice> PageFormats(std::span<const TFileFormatChoice> formats);

// The keys of an exercise link in their order (frontend/exercise_keys.h):
// name, kind ("field", "sweepInput" or "sweepMode") and the index of the
// field or sweep input.
std::string ExerciseKeysJson();
