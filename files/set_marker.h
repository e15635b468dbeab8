#pragma once
// The marker that records a set of files as complete: for each file, its
// temporary and its final name, each followed by a NUL.
#include <optional>
#include <string>
#include <utility>
#include <vector>

using TRecordedSet = std::vector<std::pair<std::string, std::string>>;  // temporary, final name

std::string MarkerText(const TRecordedSet& set);

// Reads the marker open at `fd`; nothing when it is not one this program wrote.
std::optional<TRecordedSet> ReadMarker(int fd);
