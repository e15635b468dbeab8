#pragma once
// "Vykresli" without the window: the log as "Ulož" writes its .txt, or the
// trajectory's CSV.
#include <string>

#include "cmdline/batch_line.h"
#include "model/model_params.h"

struct TJobOutput {
    std::string Bytes;
    std::string Error;  // the error box's text when the run ended with one part-way
};

// A full run with these field texts, on the program's one simulation state
// as the window's first "Vykresli" after start: Windows-1250 with CR LF as
// "Ulož" saves the log afterwards (after an error box, the log as far as the
// window has it), or the CSV of trajectory_csv.h (as far as the charts have
// it). The texts must have passed the run's reading (input_fault.h).
TJobOutput RunJob(const TFieldTexts& fields, TRunFormat format);
