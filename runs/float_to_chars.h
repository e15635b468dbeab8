#pragma once
// Whether the C++ library has floating-point std::to_chars with a precision.
// Emscripten's libc++ has not; there printf takes its place, which rounds the
// same way (the exact binary value to the nearest, ties to even) but writes
// the C library's locale's radix character.
#include <charconv>
#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define OSCILATOR_FLOAT_TO_CHARS 1
#else
#define OSCILATOR_FLOAT_TO_CHARS 0
#endif
