// The shortest text that reads back as the same double: the sweep's CSV and
// the charts' CSV write every number so.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "runs/shortest_number.h"

namespace {

std::string ToChars(double value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Doubles of every kind: the edges of the range, both zeros and infinities,
// subnormals, every power of two and of ten, integers around 2^53, values
// halfway between two shortest texts, short decimals and random bit patterns.
std::vector<double> NumberTable()
{
    using limits = std::numeric_limits<double>;
    std::vector<double> table = {0.0, -0.0, limits::infinity(), -limits::infinity(), limits::max(), -limits::max(),
                                 limits::min(), limits::denorm_min(), -limits::denorm_min(), limits::epsilon(),
                                 std::nextafter(limits::min(), 0.0), std::nextafter(limits::min(), 1.0),
                                 std::nextafter(limits::max(), 0.0), 0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 1e23, 5e-324,
                                 9007199254740993.0, 123456789012345680000.0, 1e16, 1e15, 1e21, 1e22, 1e-5, 1e-4,
                                 1234.5, 0.000123, 100, 1000000, 0.5, 1.5, 30, -2.5};
    for (int e = -1074; e <= 1023; ++e) table.push_back(std::ldexp(1.0, e));
    for (int e = -323; e <= 308; ++e) table.push_back(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr));
    for (std::int64_t i = -40; i <= 40; ++i) {
        table.push_back(9007199254740992.0 + double(i));
        table.push_back(std::ldexp(1.0, 50) + i * 0.25);  // x.25 and x.75: ties between two 17-digit texts
    }
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 20000; ++i) {
        // Short decimals at every scale: 1..7 digits times a power of ten.
        const std::uint64_t digits = random() % 10000000;
        const int exponent = static_cast<int>(random() % 640) - 330;
        table.push_back(std::strtod((std::to_string(digits) + "e" + std::to_string(exponent)).c_str(), nullptr));
    }
    for (int i = 0; i < 60000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isnan(value)) table.push_back(value);
    }
    for (int i = 0; i < 10000; ++i) {
        // Subnormals.
        const std::uint64_t bits = random() & ((std::uint64_t{1} << 52) - 1);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        table.push_back(value);
    }
    return table;
}

TEST(ShortestNumber, WritesWhatStdToCharsWrites)
{
    int mismatches = 0;
    for (double value : NumberTable()) {
        const std::string ours = ShortestNumber(value), theirs = ToChars(value);
        if (ours != theirs && ++mismatches <= 20)
            ADD_FAILURE() << std::hexfloat << value << ": " << ours << " against " << theirs;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ShortestNumber, Appends)
{
    std::string text = "x=";
    AppendShortestNumber(text, -0.0);
    AppendShortestNumber(text, 1e-7);
    EXPECT_EQ(text, "x=-01e-07");
}

}  // namespace
