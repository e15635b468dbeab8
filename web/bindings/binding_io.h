// What both WebAssembly modules (core_api.cpp, sweep_api.cpp) share: the
// input area that the page fills before a call and the output area it reads
// after one, the reader of the input area, the keystroke filter on a text the
// page wrote there, and the error box's text of an exception.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "model/param_table.h"

extern std::string Input;   // filled by the page before each call (InputArea)
extern std::string Output;  // a text or the bytes the last call made (OutputText)

// The input area as a call reads it, from its start: 32-bit little-endian
// words, texts (UTF-8, each after a word with its length) and doubles, in the
// order the call expects them. Past the end, words and numbers read as 0 and
// texts as empty.
struct TInputReader {
    std::size_t At = 0;
    std::uint32_t Word();
    std::string_view Text();
    double Number();
};

// The input area as UTF-16 text, as the page writes a field's text there.
std::u16string InputUtf16();

// The keystroke filter of kind `kind` on the text in the input area (UTF-16):
// 1 when `key` typed at `selectionStart` may pass, else 0.
std::int32_t KeyPassesOnInput(TFilterKind kind, std::int32_t key, std::int32_t selectionStart);

// The error box's text of an error, as the window's error box shows it;
// "Unknown error" for one that is not a std::exception.
std::string ErrorBoxTextOf(const std::exception* error);
