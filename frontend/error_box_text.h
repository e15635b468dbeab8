#pragma once
#include <string>
#include <string_view>

#include "frontend/utf8_text.h"  // ShortenedInTheMiddle, which the boxes use too

// The text of the error box: the error's message, with a full stop added
// when its last byte is above '.'.
std::string ErrorBoxText(std::string_view message);

// How the box shows that text (UTF-8 in, UTF-8 out). The field text quoted in
// "'…' is not a valid integer value" or "… floating point value" is isolated
// from the words around it (U+2068 … U+2069), its control and
// bidirectional-formatting characters are written out as "<U+XXXX>" and bytes
// that are not UTF-8 shown as U+FFFD, and beyond 200 characters only its first
// and last 100 are shown, with "…" between. Other texts come back as they are.
std::string ErrorBoxDisplayText(std::string_view text);
