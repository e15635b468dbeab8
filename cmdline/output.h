#pragma once
// Where oscilator-batch writes what it made.
#include <string>
#include <string_view>

// To standard output when `target` is "" or "-"; otherwise into that file,
// all or none as the window's exports (files/all_or_none_files.h): a
// replaced file keeps its permission bits, and a failure replaces nothing.
// Throws TAppError with the error box's message.
void WriteOutput(const std::string& target, std::string_view bytes);

// All of `bytes` to the descriptor; false when it cannot take them.
bool WriteAll(int fd, std::string_view bytes);
