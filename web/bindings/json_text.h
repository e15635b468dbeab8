// The small JSON writer both WebAssembly modules describe their tables with:
// members are written with a trailing comma each, and CloseJson drops the
// last one as it closes the object or array.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/param_table.h"

void AppendJsonString(std::string& json, std::string_view text);
void AppendJsonText(std::string& json, std::string_view name, std::string_view text);
void AppendJsonNumber(std::string& json, std::string_view name, long long value);
void CloseJson(std::string& json, char close);

// "#rrggbb" for a colour of the tables (0xRRGGBB).
std::string ColourText(std::uint32_t colour);
const char* FilterName(TFilterKind kind);
