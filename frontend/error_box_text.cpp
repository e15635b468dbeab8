#include "frontend/error_box_text.h"

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // Compared as unsigned bytes: letters, digits and every non-ASCII character
    // get the stop; ".", "!", ")", quotes and blanks do not.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}
