#pragma once
// Whether a whole text can be typed into an emptied field, character by
// character, through the field's keystroke filter (key_filter.h), as a link
// or the command line gives a field its text; in time proportional to the
// text's length, however long it is.
#include <string_view>

#include "model/param_table.h"

// True when every character of `text`, typed at the end of the characters
// before it, passes the filter of `kind`. A control character types nothing,
// so a text that holds one cannot be typed.
bool TypableIntoEmptyField(TFilterKind kind, std::u16string_view text, char16_t decimalSeparator);
