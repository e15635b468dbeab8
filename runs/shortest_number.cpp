#include "runs/shortest_number.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// A non-negative integer of up to 40 x 32 bits, enough for every double's
// scaled value, boundaries and divisor (at most about 2^1085).
class TBig {
public:
    explicit TBig(std::uint64_t value = 0)
    {
        Limb[0] = static_cast<std::uint32_t>(value);
        Limb[1] = static_cast<std::uint32_t>(value >> 32);
        Used = Limb[1] ? 2 : Limb[0] ? 1 : 0;
    }

    void ShiftLeft(int bits)
    {
        const int limbs = bits / 32, rest = bits % 32;
        if (Used == 0) return;
        if (rest) {
            Limb[Used] = 0;
            for (int i = Used; i > 0; --i) Limb[i] = (Limb[i] << rest) | (Limb[i - 1] >> (32 - rest));
            Limb[0] <<= rest;
            ++Used;
        }
        if (limbs) {
            for (int i = Used - 1; i >= 0; --i) Limb[i + limbs] = Limb[i];
            for (int i = 0; i < limbs; ++i) Limb[i] = 0;
            Used += limbs;
        }
        Trim();
    }

    void MultiplySmall(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < Used; ++i) {
            const std::uint64_t product = std::uint64_t{Limb[i]} * factor + carry;
            Limb[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry) Limb[Used++] = static_cast<std::uint32_t>(carry);
    }

    void MultiplyPow10(int exponent)
    {
        static constexpr std::uint32_t Pow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        for (; exponent >= 9; exponent -= 9) MultiplySmall(1000000000);
        if (exponent > 0) MultiplySmall(Pow10[exponent]);
    }

    // this /= divisor; returns the remainder.
    std::uint32_t DivideSmall(std::uint32_t divisor)
    {
        std::uint64_t remainder = 0;
        for (int i = Used - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | Limb[i];
            Limb[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(remainder);
    }

    bool IsZero() const { return Used == 0; }

    // this -= other, where other <= this.
    void Subtract(const TBig& other)
    {
        std::int64_t borrow = 0;
        for (int i = 0; i < Used; ++i) {
            std::int64_t difference = std::int64_t{Limb[i]} - (i < other.Used ? other.Limb[i] : 0) - borrow;
            borrow = difference < 0;
            Limb[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        Trim();
    }

    // Sign of a + b - c.
    static int CompareSum(const TBig& a, const TBig& b, const TBig& c)
    {
        TBig sum = a;
        sum.Add(b);
        return Compare(sum, c);
    }

    static int Compare(const TBig& a, const TBig& b)
    {
        if (a.Used != b.Used) return a.Used < b.Used ? -1 : 1;
        for (int i = a.Used - 1; i >= 0; --i)
            if (a.Limb[i] != b.Limb[i]) return a.Limb[i] < b.Limb[i] ? -1 : 1;
        return 0;
    }

private:
    void Add(const TBig& other)
    {
        const int n = Used > other.Used ? Used : other.Used;
        std::uint64_t carry = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t sum = std::uint64_t{i < Used ? Limb[i] : 0} + (i < other.Used ? other.Limb[i] : 0) + carry;
            Limb[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        Used = n;
        if (carry) Limb[Used++] = static_cast<std::uint32_t>(carry);
    }

    void Trim()
    {
        while (Used > 0 && Limb[Used - 1] == 0) --Used;
    }

    std::uint32_t Limb[40] = {};
    int Used = 0;
};

// value = f x 2^e, f below 2^53.
void Decompose(double value, std::uint64_t& f, int& e)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    f = biased ? fraction | (std::uint64_t{1} << 52) : fraction;
    e = (biased ? biased : 1) - 1075;
}

// The shortest digits of a positive finite value and its decimal exponent:
// value ~ 0.d1 d2 ... dn x 10^k. The free-format method of Steele & White as
// refined by Burger & Dybvig, with exact integers; the boundaries of the
// rounding interval belong to it when the significand is even (the reader
// rounds ties to even).
int ShortestDigits(double value, char* digits, int& k)
{
    std::uint64_t f;
    int e;
    Decompose(value, f, e);
    const bool even = (f & 1) == 0;
    // At a power of two the next double down is half as far as the next one up.
    // (Not so at the least normal exponent, whose neighbour below is the
    // greatest subnormal.)
    const bool closerBelow = f == std::uint64_t{1} << 52 && e > -1074;

    TBig r(f), s(1), plus(1), minus(1);
    if (e >= 0) {
        r.ShiftLeft(e + (closerBelow ? 2 : 1));
        s = TBig(closerBelow ? 4 : 2);
        plus.ShiftLeft(e + (closerBelow ? 1 : 0));
        minus.ShiftLeft(e);
    } else {
        r.ShiftLeft(closerBelow ? 2 : 1);
        s.ShiftLeft((closerBelow ? 2 : 1) - e);
        if (closerBelow) plus = TBig(2);
    }

    // An estimate of the first digit's position from the binary exponent; it
    // is never too large and at most one too small, which the loop mends.
    const int length = 64 - std::countl_zero(f);
    const double estimate = (e + length - 1) * 0.30102999566398114 - 1e-10;
    k = static_cast<int>(estimate);
    if (k < estimate) ++k;  // ceiling
    if (k >= 0)
        s.MultiplyPow10(k);
    else
        r.MultiplyPow10(-k), plus.MultiplyPow10(-k), minus.MultiplyPow10(-k);
    while (TBig::CompareSum(r, plus, s) >= (even ? 0 : 1)) s.MultiplySmall(10), ++k;

    int n = 0;
    for (;;) {
        r.MultiplySmall(10);
        plus.MultiplySmall(10);
        minus.MultiplySmall(10);
        int digit = 0;
        while (TBig::Compare(r, s) >= 0) r.Subtract(s), ++digit;
        const bool low = TBig::Compare(r, minus) < (even ? 1 : 0);
        bool high = TBig::CompareSum(r, plus, s) >= (even ? 0 : 1);
        if (!low && !high) {
            digits[n++] = static_cast<char>('0' + digit);
            continue;
        }
        if (low && high) {
            // Both neighbours read back: the closer one, an exact tie to even.
            const int half = TBig::CompareSum(r, r, s);
            high = half > 0 || (half == 0 && digit % 2 == 1);
        }
        digits[n++] = static_cast<char>('0' + digit + (high ? 1 : 0));
        return n;
    }
}

// The exact decimal digits of a positive integral value.
void AppendInteger(std::string& out, double value)
{
    std::uint64_t f;
    int e;
    Decompose(value, f, e);
    TBig integer(e >= 0 ? f : f >> -e);
    if (e > 0) integer.ShiftLeft(e);
    char text[320];
    int length = 0;
    do text[length++] = static_cast<char>('0' + integer.DivideSmall(10));
    while (!integer.IsZero());
    while (length > 0) out += text[--length];
}

}  // namespace

void AppendShortestNumber(std::string& out, double value)
{
    if (std::signbit(value)) out += '-';
    if (value != value) {
        out += "nan";
        return;
    }
    const double magnitude = value < 0 ? -value : value;
    if (magnitude == 0) {
        out += '0';
        return;
    }
    if (magnitude > 1.7976931348623157e308) {
        out += "inf";
        return;
    }
    char digits[24];
    int k = 0;
    const int n = ShortestDigits(magnitude, digits, k);
    const int exponent = k - 1;  // of the first digit

    const int absExponent = exponent < 0 ? -exponent : exponent;
    const int exponentDigits = absExponent >= 100 ? 3 : 2;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
    const int fixedLength = exponent >= n - 1 ? exponent + 1 : exponent >= 0 ? n + 1 : n + 1 - exponent;

    if (fixedLength <= scientificLength) {
        if (exponent >= n - 1) {
            // An integer, written with all its digits as std::to_chars does:
            // beyond 2^53 they may differ from the shortest ones padded with zeros.
            AppendInteger(out, magnitude);
        } else if (exponent >= 0) {
            out.append(digits, exponent + 1);
            out += '.';
            out.append(digits + exponent + 1, n - exponent - 1);
        } else {
            out += "0.";
            out.append(-exponent - 1, '0');
            out.append(digits, n);
        }
        return;
    }
    out += digits[0];
    if (n > 1) {
        out += '.';
        out.append(digits + 1, n - 1);
    }
    out += exponent < 0 ? "e-" : "e+";
    if (absExponent < 10) out += '0';
    char text[4];
    int length = 0;
    for (int rest = absExponent; rest > 0 || length == 0; rest /= 10) text[length++] = static_cast<char>('0' + rest % 10);
    while (length > 0) out += text[--length];
}

std::string ShortestNumber(double value)
{
    std::string text;
    AppendShortestNumber(text, value);
    return text;
}

std::string SixDigitNumber(double value)
{
    if (value == 0 || !std::isfinite(value)) return ShortestNumber(value);
    const int shift = 5 - int(std::floor(std::log10(std::abs(value))));
    if (shift < 0 || shift > 22) return ShortestNumber(value);  // beyond the exact powers of ten
    const double scale = std::pow(10.0, shift);
    return ShortestNumber(std::nearbyint(value * scale) / scale);
}
