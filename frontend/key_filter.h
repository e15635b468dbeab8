#pragma once
// The keystroke rules of the entry fields, without Qt.
#include <string_view>

#include "model/param_table.h"

inline constexpr char16_t KeyBackspace = 8;

// True when the typed character `key` may reach a field of this kind that
// holds `text` with its selection (or caret) starting at `selectionStart`.
bool KeyPasses(TFilterKind kind, char16_t key, std::u16string_view text, int selectionStart,
               char16_t decimalSeparator);

// The same rule, told only whether the field's text already holds `key`
// (all the rule reads of the text), for a caller that keeps track of that.
bool KeyPassesKnowingText(TFilterKind kind, char16_t key, bool textHoldsKey, int selectionStart,
                          char16_t decimalSeparator);
