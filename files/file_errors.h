#pragma once
// The one form in which every failure to write a file is reported.
#include <string>

// Throws TAppError "Cannot create file "<path>". <the system's reason for error>".
[[noreturn]] void RaiseCannotCreate(const std::string& path, int error);
