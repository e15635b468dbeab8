#pragma once
// The names the program gives its own files in a directory it writes to:
// ".oscilator-<8 hex digits>.tmp" for a temporary, ".oscilator-<8 hex
// digits>.ready" for the marker of a complete set. Short, so that a final
// name of 255 bytes still works.
#include <string>
#include <string_view>

// A fresh random name of either kind.
std::string NewTemporaryName();
std::string NewMarkerName();

bool IsTemporaryName(std::string_view name);
bool IsMarkerName(std::string_view name);

// "<name>.<8 lower-case hex digits>.tmp": how earlier versions of the program
// named the temporaries of `name`; such leftovers are removed too.
bool IsTemporaryOf(std::string_view temporary, std::string_view name);
