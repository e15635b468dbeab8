// A whole text typed into an emptied field: the keystroke filter applied key
// by key, judged in one pass however long the text.
#include <gtest/gtest.h>

#include <string>

#include "frontend/key_filter.h"
#include "frontend/typable_text.h"

namespace {

constexpr TFilterKind Kinds[] = {TFilterKind::Digits, TFilterKind::SignedDecimal, TFilterKind::UnsignedDecimal};

// The rule as the page applied it before: each character through the filter
// with the text typed before it, control characters refused.
bool TypedKeyByKey(TFilterKind kind, std::u16string_view text, char16_t separator)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t key = text[i];
        if (key < 0x20 || (key >= 0x7F && key < 0xA0)) return false;
        if (!KeyPasses(kind, key, text.substr(0, i), int(i), separator)) return false;
    }
    return true;
}

TEST(TypableIntoEmptyField, TypesAsTheFilterKeyByKeyOnEveryShortText)
{
    // Every text of up to five characters from digits, both separators, the
    // sign, a letter, a tab, DEL and backspace.
    const std::u16string alphabet = u"1.,-a\t\x7F\b";
    std::u16string text;
    int judged = 0;
    const auto all = [&](auto& self, std::size_t length) -> void {
        for (const TFilterKind kind : Kinds)
            for (const char16_t separator : {u'.', u','}) {
                EXPECT_EQ(TypableIntoEmptyField(kind, text, separator), TypedKeyByKey(kind, text, separator));
                ++judged;
            }
        if (length == 5) return;
        for (const char16_t c : alphabet) {
            text.push_back(c);
            self(self, length + 1);
            text.pop_back();
        }
    };
    all(all, 0);
    EXPECT_GT(judged, 6 * 32768);
}

TEST(TypableIntoEmptyField, JudgesTheTextsOfAField)
{
    const struct {
        TFilterKind Kind;
        std::u16string Text;
        bool Typable;
    } cases[] = {
        {TFilterKind::Digits, u"1000", true},     {TFilterKind::Digits, u"", true},
        {TFilterKind::Digits, u"1e3", false},     {TFilterKind::Digits, u"-5", false},
        {TFilterKind::SignedDecimal, u"-0.05", true}, {TFilterKind::SignedDecimal, u"5-", false},
        {TFilterKind::SignedDecimal, u"--1", false},  {TFilterKind::SignedDecimal, u"0.1.2", false},
        {TFilterKind::UnsignedDecimal, u"2.5", true}, {TFilterKind::UnsignedDecimal, u"-1", false},
        {TFilterKind::UnsignedDecimal, u"4\n", false}, {TFilterKind::UnsignedDecimal, u"\u0161tyri", false},
        {TFilterKind::UnsignedDecimal, u".5", true},
    };
    for (const auto& c : cases) EXPECT_EQ(TypableIntoEmptyField(c.Kind, c.Text, u'.'), c.Typable);
}

TEST(TypableIntoEmptyField, JudgesAMegabyteText)
{
    const std::u16string digits(1'000'000, u'7');
    EXPECT_TRUE(TypableIntoEmptyField(TFilterKind::Digits, digits, u'.'));
    EXPECT_TRUE(TypableIntoEmptyField(TFilterKind::SignedDecimal, u"-" + digits + u"." + digits, u'.'));
    EXPECT_FALSE(TypableIntoEmptyField(TFilterKind::SignedDecimal, digits + u"." + digits + u".", u'.'));
    EXPECT_FALSE(TypableIntoEmptyField(TFilterKind::UnsignedDecimal, digits + u"-", u'.'));
}

}  // namespace
