#pragma once
// Directories named by paths of any length.
#include <string>
#include <utility>

std::string JoinPath(const std::string& directory, const std::string& name);

// The directory ("." for a bare name) and the name of `path`.
std::pair<std::string, std::string> SplitPath(const std::string& path);

// The path of the file that writing to `chosen` reaches: symbolic links
// followed, each relative to the link's directory. Throws TAppError
// "Cannot create file "<chosen>". Too many levels of symbolic links" for a
// loop.
std::string FollowLinks(const std::string& chosen);

// Opens the directory at `path` (O_PATH: no read permission needed), also
// when the path is longer than the system takes in one call (component by
// component). -1 and errno when it cannot.
int OpenDirectory(const std::string& path);

// True when the directory `fd` has been removed.
bool IsRemoved(int fd);
