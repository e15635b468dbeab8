#pragma once
// Directories named by paths of any length.
#include <string>

std::string JoinPath(const std::string& directory, const std::string& name);

// Opens the directory at `path` (O_PATH: no read permission needed), also
// when the path is longer than the system takes in one call (component by
// component). -1 and errno when it cannot.
int OpenDirectory(const std::string& path);

// True when the directory `fd` has been removed.
bool IsRemoved(int fd);
