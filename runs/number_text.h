#pragma once
#include <string>

// General format, 15 significant digits, trailing zeros dropped; fixed notation
// for 1E-4 <= |x| < 1E15 (by decimal exponent), "1.5E-5" style otherwise.
std::string NumberText(double x);
void AppendNumberText(std::string& out, double x);

// x rounded to 4 decimals (ties to even through a 64-bit integer), then NumberText.
// Throws "Invalid floating point operation" when x / 1E-4 leaves the int64 range.
std::string RoundedNumberText(double x);
void AppendRoundedNumberText(std::string& out, double x);

// Finite, non-zero x correctly rounded to `significant` (1..17) significant
// digits: x = (-)d.ddd * 10^Exponent, the digits without trailing zeros.
struct TRoundedDigits {
    bool Negative = false;
    char Digits[17] = {};
    int Count = 0;
    int Exponent = 0;
};
TRoundedDigits RoundedDigits(double x, int significant);
