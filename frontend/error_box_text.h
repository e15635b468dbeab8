#pragma once
#include <string>
#include <string_view>

// The text of the error box: the error's message, with a full stop added
// when its last byte is above '.'.
std::string ErrorBoxText(std::string_view message);
