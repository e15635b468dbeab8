#pragma once
// What a killed writer left in a directory (see TAllOrNoneFiles). A set its
// marker records as complete is finished only where every file of it is
// still there as written: under its temporary name, and under its own name
// either not yet or as the same file. Otherwise the set's temporaries and
// marker go and the files of it that have their names stay as they are.
// Temporaries nobody holds that no marker names are removed.
#include <functional>
#include <string_view>

// Accepts names of stale files beyond the program's own temporaries.
using TStaleNameTest = std::function<bool(std::string_view name)>;

// In the directory `dirFd`, only when no writer holds it; never throws.
void FinishInterruptedWrites(int dirFd, const TStaleNameTest& alsoStale = {});

// The same for a writer that holds the directory's lock through `listFd`,
// the directory opened for reading.
void TidyDirectory(int dirFd, int listFd, const TStaleNameTest& alsoStale);
