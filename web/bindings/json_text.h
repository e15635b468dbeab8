// The small JSON writer both WebAssembly modules describe their tables with:
// members are written with a trailing comma each, and CloseJson drops the
// last one as it closes the object or array.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/param_table.h"

void AppendJsonString(std::string& json, std::string_view text);
void AppendJsonText(std::string& json, std::string_view name, std::string_view text);
void AppendJsonNumber(std::string& json, std::string_view name, long long value);
void CloseJson(std::string& json, char close);

// A member of a JSON object: a text, or a whole number when Text is null.
struct TJsonMember {
    std::string_view Name;
    const char* Text = nullptr;
    std::size_t TextLength = 0;
    long long Number = 0;
};
inline TJsonMember JsonText(std::string_view name, std::string_view text) { return {name, text.data(), text.size()}; }
inline TJsonMember JsonNumber(std::string_view name, long long number) { return {name, nullptr, 0, number}; }

// {"name":value,...}, and a comma after it as after the members above: one
// call for a whole row of a table, which keeps the WebAssembly modules small.
void AppendJsonObject(std::string& json, std::initializer_list<TJsonMember> members);

// "#rrggbb" for a colour of the tables (0xRRGGBB).
std::string ColourText(std::uint32_t colour);
const char* FilterName(TFilterKind kind);
