#pragma once
// UTF-8 text as characters: decoded leniently, written out where a character
// would act instead of showing, shortened in the middle, and as UTF-16 for
// the keystroke rules.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Code points of UTF-8 text; each byte that does not belong to a well-formed
// sequence (overlong forms and surrogates included) becomes U+FFFD.
std::vector<char32_t> CodePointsOf(std::string_view utf8);

// Appends one code point as UTF-8.
void AppendCodePoint(char32_t point, std::string& out);

// The text as UTF-16 (bytes that are not UTF-8 as U+FFFD), as a field would
// hold it.
std::u16string Utf16Of(std::string_view utf8);

// The text as it can be shown among other words: control and
// bidirectional-formatting characters written out as "<U+XXXX>", bytes that
// are not UTF-8 as U+FFFD, and beyond 2 * `keep` characters only the first
// and last `keep` with "…" between.
std::string ShownText(std::string_view utf8, std::size_t keep);

// The first and last `keep` characters with "…" between, when the text has
// more than 2 * `keep` of them; otherwise the text itself (bytes that are not
// UTF-8 as U+FFFD).
std::string ShortenedInTheMiddle(std::string_view utf8, std::size_t keep);
