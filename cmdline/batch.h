#pragma once
// oscilator-batch: the program's numbers as files, without the window.
// Reads the command line, refuses bad input with the window's messages,
// runs the job and writes its bytes; returns the exit status (batch_line.h).
int RunBatch(int argc, const char* const* argv);
