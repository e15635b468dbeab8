// Windows-1250, the code page of the saved log.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "frontend/windows1250.h"

namespace {

TEST(Windows1250, ConvertsWhatItHoldsAndMarksTheRest)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain ASCII\r\n", "plain ASCII\r\n"},
        {"ľščťžýáíéúäôň ĽŠČŤŽÝÁÍÉÚÄÔŇ", "\xBE\x9A\xE8\x9D\x9E\xFD\xE1\xED\xE9\xFA\xE4\xF4\xF2 "
                                        "\xBC\x8A\xC8\x8D\x8E\xDD\xC1\xCD\xC9\xDA\xC4\xD4\xD2"},
        {"„“”€", "\x84\x93\x94\x80"},
        {"ñ", "?"},
        {"a中b", "a?b"},
        {"x😀y", "x?y"},
        {"a\xFF" "b", "a?b"},            // not UTF-8 at all
        {"a\xED\xA0\x80" "b", "a???b"},  // an encoded surrogate: three stray bytes
        {"end\xC3", "end?"},             // cut off in the middle of a character
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const auto& [utf8, expected] : cases) EXPECT_EQ(ToWindows1250(utf8), expected) << utf8;
}

TEST(Windows1250, NothingIsLostAroundUnmappableCharacters)
{
    std::string utf8, expected;
    for (int i = 0; i < 2000; ++i) {
        utf8 += "riadok \xE4\xB8\xAD " + std::to_string(i) + "\r\n";  // 中
        expected += "riadok ? " + std::to_string(i) + "\r\n";
    }
    EXPECT_EQ(ToWindows1250(utf8), expected);
}

}  // namespace
