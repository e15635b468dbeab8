// oscilator-batch: the program's numbers as files, from the command line.
#include "cmdline/batch.h"

int main(int argc, char** argv) { return RunBatch(argc, argv); }
