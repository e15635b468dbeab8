#include "frontend/error_box_text.h"

#include "frontend/utf8_text.h"
#include "model/app_error.h"

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // Compared as unsigned bytes: letters, digits and every non-ASCII character
    // get the stop; ".", "!", ")", quotes and blanks do not.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

namespace {

// A pasted field text beyond twice this many characters is shortened.
constexpr std::size_t ShownAtEachEnd = 100;

}  // namespace

std::string ErrorBoxDisplayText(std::string_view text)
{
    // The message is "'" + field text + "'" + tail, the box text perhaps with
    // the full stop after it; the field text may itself hold quotes and tails.
    const std::string_view body = text.ends_with('.') ? text.substr(0, text.size() - 1) : text;
    for (const std::string_view tail : {MsgInvalidIntegerTail, MsgInvalidFloatTail}) {
        if (body.size() < tail.size() + 2 || !body.starts_with('\'') || !body.ends_with(tail)) continue;
        const std::size_t closing = body.size() - tail.size() - 1;
        if (body[closing] != '\'') continue;
        std::string shown = "'\u2068";
        shown += ShownText(body.substr(1, closing - 1), ShownAtEachEnd);
        shown += "\u2069";
        shown += text.substr(closing);
        return shown;
    }
    return std::string(text);
}
