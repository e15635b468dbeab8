#pragma once
// Settings of the whole process that the window relies on: the decimal
// separator of the program's numbers and the hints' timing. main applies
// them before the window is built; the window tests do the same.

#include "frontend/hint_timing.h"

void ApplyProgramSettings();
