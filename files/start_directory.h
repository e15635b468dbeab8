#pragma once
#include <string>

// The current directory's absolute path (of any length), read once at
// start-up: messages name the saved files by it, and a directory removed and
// created again under it is used again. A directory already removed before
// start-up is named by an absolute $PWD, or else by ".".
std::string StartDirectory();
