#pragma once
// An input of the analysis window (the sweep's and the map's): an entry field
// with its row's start text, hint, accessible name and keystroke filter.
#include "sweep/sweep_texts.h"
#include "ui/edit_field.h"

TEditField* MakeSweepInput(const TSweepInputRow& row, const char* name);
