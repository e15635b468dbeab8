#include "web/bindings/binding_io.h"

#include <emscripten/emscripten.h>

#include <cstring>

#include "frontend/error_box_text.h"
#include "frontend/key_filter.h"
#include "model/app_error.h"
#include "model/model_params.h"

std::string Input;
std::string Output;

std::uint32_t TInputReader::Word()
{
    std::uint32_t value = 0;
    if (At + 4 <= Input.size()) std::memcpy(&value, Input.data() + At, 4);
    At += 4;
    return value;
}

std::string_view TInputReader::Text()
{
    const std::uint32_t length = Word();
    const std::string_view text = At < Input.size() ? std::string_view(Input).substr(At, length) : std::string_view();
    At += text.size();
    return text;
}

double TInputReader::Number()
{
    double value = 0;
    if (At + 8 <= Input.size()) std::memcpy(&value, Input.data() + At, 8);
    At += 8;
    return value;
}

std::u16string InputUtf16()
{
    std::u16string text(Input.size() / 2, u'\0');
    std::memcpy(text.data(), Input.data(), text.size() * 2);
    return text;
}

std::int32_t KeyPassesOnInput(TFilterKind kind, std::int32_t key, std::int32_t selectionStart)
{
    const char16_t separator = static_cast<unsigned char>(DecimalSeparator);
    return KeyPasses(kind, char16_t(key), InputUtf16(), selectionStart, separator);
}

std::string ErrorBoxTextOf(const std::exception* error)
{
    return ErrorBoxDisplayText(ErrorBoxText(error ? MessageOf(*error) : std::string("Unknown error")));
}

extern "C" {

// A buffer of `size` bytes for the next call's input; valid until that call.
EMSCRIPTEN_KEEPALIVE char* InputArea(std::int32_t size)
{
    Input.assign(std::size_t(size), '\0');
    return Input.data();
}

EMSCRIPTEN_KEEPALIVE const char* OutputText() { return Output.data(); }

}  // extern "C"
