#pragma once
// The shortest decimal text that reads back as the same double, written as
// std::to_chars(first, last, value) writes it: fixed or scientific notation,
// whichever is shorter (fixed when both are as long), the digits closest to
// the value among the shortest (an exact tie to the even digit), "e+05"-style
// exponents, "-0", "inf", "-inf", "nan". Pure integer arithmetic, so every
// build writes the same bytes; the emscripten C++ library has no floating
// std::to_chars.
#include <string>

void AppendShortestNumber(std::string& out, double value);
std::string ShortestNumber(double value);

// `value` rounded to six significant digits, in the shortest text of the
// rounded value ("24.0824", "-3.33142", "7.2e-07"), as read-outs show numbers.
std::string SixDigitNumber(double value);
