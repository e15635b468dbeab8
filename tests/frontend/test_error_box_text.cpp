// How the error box shows a message: the quoted field text isolated, its
// control and bidirectional-formatting characters written out, long texts
// shortened in the middle; everything else as it is.
#include <gtest/gtest.h>

#include <string>

#include "frontend/error_box_text.h"
#include "model/app_error.h"

namespace {

const std::string Float = "' is not a valid floating point value.";
std::string Isolated(const std::string& shown) { return "'\u2068" + shown + "\u2069"; }

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(ErrorBoxDisplayText, OtherMessagesAreShownAsTheyAre)
{
    for (const std::string text : {"Floating point overflow.", "Stream write error.", "",
                                   "Cannot create file \"/tmp/x\". Permission denied.",
                                   "'12a' is not valid.", "' is not a valid integer value.", "'x' is not a valid integer values.",
                                   "x'12a' is not a valid integer value."})
        EXPECT_EQ(ErrorBoxDisplayText(text), text) << text;
}

TEST(ErrorBoxDisplayText, IsolatesTheFieldTextAndWritesOutWhatWouldAct)
{
    const std::pair<std::string, std::string> cases[] = {
        {"'12a' is not a valid floating point value.", Isolated("12a") + Float},
        {"'5x' is not a valid integer value.", Isolated("5x") + "' is not a valid integer value."},
        {"'5x' is not a valid integer value", Isolated("5x") + "' is not a valid integer value"},
        {"'' is not a valid floating point value.", Isolated("") + Float},
        {"'čas 😀 مرحبا' is not a valid floating point value.", Isolated("čas 😀 مرحبا") + Float},
        // The field text may itself look like the end of the message.
        {"'a' is not a valid integer value' is not a valid integer value.",
         Isolated("a' is not a valid integer value") + "' is not a valid integer value."},
        {std::string("'1\0.5' is not a valid floating point value.", 43), Isolated("1<U+0000>.5") + Float},
        {"'abc\u202Edef' is not a valid floating point value.", Isolated("abc<U+202E>def") + Float},
        {"'\u2066\u2067\u2068\u2069\u200E\u200F\u061C\u202A\u202B\u202C\u202D' is not a valid floating point value.",
         Isolated("<U+2066><U+2067><U+2068><U+2069><U+200E><U+200F><U+061C><U+202A><U+202B><U+202C><U+202D>") + Float},
        {"'a\r\nb\tc\x7F\u0085\u2028\u2029' is not a valid floating point value.",
         Isolated("a<U+000D><U+000A>b<U+0009>c<U+007F><U+0085><U+2028><U+2029>") + Float},
        // Bytes that are not UTF-8, an encoded surrogate among them.
        {"'a\xFF" "b\xED\xA0\x80" "c\xC3' is not a valid floating point value.",
         Isolated("a\uFFFDb\uFFFD\uFFFD\uFFFDc\uFFFD") + Float},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(ErrorBoxDisplayText(text), shown) << text;
}

TEST(ErrorBoxDisplayText, ALongFieldTextShowsItsFirstAndLast100Characters)
{
    const std::string head = Repeated("h", 100), tail = Repeated("t", 100);
    const std::string emoji = "😀", headEmoji = Repeated(emoji, 100), tailEmoji = Repeated("č", 100);
    const std::pair<std::string, std::string> cases[] = {
        {Repeated("x", 200), Repeated("x", 200)},
        {head + "m" + tail, head + "…" + tail},
        {head + Repeated("middle", 200'000) + tail, head + "…" + tail},  // 1.2 MB pasted
        {Repeated(emoji, 5000), headEmoji + "…" + headEmoji},            // code points stay whole
        {headEmoji + Repeated("-", 50) + tailEmoji, headEmoji + "…" + tailEmoji},
        // Counted before they are written out.
        {Repeated("\u202E", 99) + "ab" + Repeated("x", 300), Repeated("<U+202E>", 99) + "a…" + Repeated("x", 100)},
    };
    for (const auto& [field, shown] : cases) {
        SCOPED_TRACE(field.substr(0, 40));
        EXPECT_EQ(ErrorBoxDisplayText(InvalidFloatMessage(field) + "."), Isolated(shown) + Float);
    }
}

TEST(ShortenedInTheMiddle, KeepsWholeCharactersAtBothEnds)
{
    const struct {
        std::string Text;
        std::size_t Keep;
        std::string Shortened;
    } cases[] = {
        {"abcdef", 2, "ab…ef"}, {"abcd", 2, "abcd"}, {"abcde", 2, "ab…de"}, {"", 1, ""},
        {"😀č😀čx", 2, "😀č…čx"}, {"a\xFF" "bcd\xFF", 2, "a\uFFFD…d\uFFFD"}, {"abc", 0, "…"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortenedInTheMiddle(c.Text, c.Keep), c.Shortened) << c.Text;
}

}  // namespace
