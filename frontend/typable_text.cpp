#include "frontend/typable_text.h"

#include <bitset>
#include <memory>

#include "frontend/key_filter.h"

namespace {

// C0 and C1 controls and DEL: keys that type no character.
bool IsControl(char16_t key) { return key < 0x20 || (key >= 0x7F && key < 0xA0); }

}  // namespace

bool TypableIntoEmptyField(TFilterKind kind, std::u16string_view text, char16_t decimalSeparator)
{
    // Which characters the text typed so far holds: all the filter reads of it.
    const auto typed = std::make_unique<std::bitset<0x10000>>();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t key = text[i];
        if (IsControl(key) || !KeyPassesKnowingText(kind, key, typed->test(key), int(i), decimalSeparator))
            return false;
        typed->set(key);
    }
    return true;
}
