#pragma once
// What a killed writer left in a directory (see TAllOrNoneFiles): the sets
// its markers record as complete are finished (roll forward), and the
// temporaries nobody holds that no marker names are removed.
#include <functional>
#include <string_view>

// Accepts names of stale files beyond the program's own temporaries.
using TStaleNameTest = std::function<bool(std::string_view name)>;

// In the directory `dirFd`, only when no writer holds it; never throws.
void FinishInterruptedWrites(int dirFd, const TStaleNameTest& alsoStale = {});

// The same for a writer that holds the directory's lock through `listFd`,
// the directory opened for reading.
void TidyDirectory(int dirFd, int listFd, const TStaleNameTest& alsoStale);
