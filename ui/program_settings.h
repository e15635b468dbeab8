#pragma once
// Settings of the whole process that the window relies on: the decimal
// separator of the program's numbers and the hints' timing. main applies
// them before the window is built; the window tests do the same.

inline constexpr int HintDelay = 250;      // ms the pointer rests before a hint shows
inline constexpr int HintDuration = 4000;  // ms a hint stays

void ApplyProgramSettings();
