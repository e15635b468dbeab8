#include "runs/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "model/app_error.h"
#include "model/model_params.h"
// Floating-point std::to_chars with a precision is the fast path; a standard
// library without it (emscripten's libc++) takes printf.
#include "runs/float_to_chars.h"

namespace {

// x correctly rounded to `significant` significant digits,
// "d.ddde[+-]xx" with whatever radix character the C library's locale
// gives; returns the end of the text.
char* ScientificText(char* first, char* last, double x, int significant)
{
#if OSCILATOR_FLOAT_TO_CHARS
    return std::to_chars(first, last, x, std::chars_format::scientific, significant - 1).ptr;
#else
    const int length = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*e", significant - 1, x);
    return first + length;
#endif
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TRoundedDigits RoundedDigits(double x, int significant)
{
    char buf[48];
    const char* const end = ScientificText(buf, buf + sizeof buf, x, significant);
    TRoundedDigits rounded;
    const char* p = buf;
    if (*p == '-') {
        rounded.Negative = true;
        ++p;
    }
    // The digits around the radix character, whichever character it is.
    for (; *p != 'e'; ++p)
        if (IsDigit(*p)) rounded.Digits[rounded.Count++] = *p;
    std::from_chars(p + 1 + (p[1] == '+'), end, rounded.Exponent);
    while (rounded.Count > 1 && rounded.Digits[rounded.Count - 1] == '0') --rounded.Count;
    return rounded;
}

void AppendNumberText(std::string& out, double x)
{
    if (x == 0) {
        out += '0';
        return;
    }
    const TRoundedDigits rounded = RoundedDigits(x, 15);
    if (rounded.Negative) out += '-';
    const char* const digits = rounded.Digits;
    const int count = rounded.Count;
    const int exponent = rounded.Exponent;

    // x = d.ddd * 10^exponent; fixed notation from 1E-4 up to 15 integer digits.
    if (exponent >= -4 && exponent <= 14) {
        if (exponent < 0) {
            out += '0';
            out += DecimalSeparator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out.append(digits, static_cast<std::size_t>(count));
        } else {
            const int integerDigits = exponent + 1;
            if (count <= integerDigits) {
                out.append(digits, static_cast<std::size_t>(count));
                out.append(static_cast<std::size_t>(integerDigits - count), '0');
            } else {
                out.append(digits, static_cast<std::size_t>(integerDigits));
                out += DecimalSeparator;
                out.append(digits + integerDigits, static_cast<std::size_t>(count - integerDigits));
            }
        }
        return;
    }
    out += digits[0];
    if (count > 1) {
        out += DecimalSeparator;
        out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    out += 'E';
    char expBuf[8];
    const auto expEnd = std::to_chars(expBuf, expBuf + sizeof expBuf, exponent).ptr;
    out.append(expBuf, expEnd);
}

std::string NumberText(double x)
{
    std::string out;
    AppendNumberText(out, x);
    return out;
}

void AppendRoundedNumberText(std::string& out, double x)
{
    constexpr double q = 1e-4;
    // Ties to even, as the default rounding mode does.
    const double quotient = std::nearbyint(x / q);
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!(quotient >= -limit && quotient < limit)) RaiseInvalidOperation();
    AppendNumberText(out, static_cast<double>(static_cast<std::int64_t>(quotient)) * q);
}

std::string RoundedNumberText(double x)
{
    std::string out;
    AppendRoundedNumberText(out, x);
    return out;
}
