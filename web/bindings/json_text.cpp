/*
 * Low-level JSON text writer: escapes strings, writes name/value members each followed by a comma,
 * and closes objects or arrays by removing that last comma; also formats colours and filter names.
 */
#include "web/bindings/json_text.h"

namespace {
constexpr char HexDigits[] = "0123456789abcdef";
}  // namespace

void AppendJsonString(std::string& json, std::string_view text)
{
    json += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            json += "\\u00";
            json += HexDigits[(c >> 4) & 0xF];
            json += HexDigits[c & 0xF];
        } else {
            json += c;
        }
    }
    json += '"';
}

void AppendJsonText(std::string& json, std::string_view name, std::string_view text)
{
    AppendJsonString(json, name);
    json += ':';
    AppendJsonString(json, text);
    json += ',';
}

void AppendJsonNumber(std::string& json, std::string_view name, long long value)
{
    AppendJsonString(json, name);
    json += ':';
    json += std::to_string(value);
    json += ',';
}

void CloseJson(std::string& json, char close)
{
    // Removes at most one comma; json must not be empty, since back() is read unconditionally.
    if (json.back() == ',') json.pop_back();
    json += close;
}

void AppendJsonObject(std::string& json, std::initializer_list<TJsonMember> members)
{
    json += '{';
    for (const TJsonMember& member : members) {
        if (member.Text) AppendJsonText(json, member.Name, std::string_view(member.Text, member.TextLength));
        else AppendJsonNumber(json, member.Name, member.Number);
    }
    CloseJson(json, '}');
    json += ',';
}

std::string ColourText(std::uint32_t colour)
{
    std::string text = "#";
    // Shifts from 20 down to 0 take six nibbles and ignore the top byte: 0x12AB34 gives "#12ab34".
    for (int shift = 20; shift >= 0; shift -= 4) text += HexDigits[(colour >> shift) & 0xF];
    return text;
}

const char* FilterName(TFilterKind kind)
{
    switch (kind) {
    case TFilterKind::Digits: return "Digits";
    case TFilterKind::SignedDecimal: return "SignedDecimal";
    case TFilterKind::UnsignedDecimal: return "UnsignedDecimal";
    }
    return "";
}
