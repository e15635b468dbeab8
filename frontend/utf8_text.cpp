#include "frontend/utf8_text.h"

#include <cstdio>

namespace {

constexpr char32_t Replacement = U'\uFFFD';

// Characters that would act instead of showing: C0 and C1 controls, DEL, the
// line and paragraph separators, and the bidirectional formatting characters.
bool ActsInsteadOfShowing(char32_t point)
{
    return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x2028 || point == 0x2029 ||
           point == 0x061C || point == 0x200E || point == 0x200F || (point >= 0x202A && point <= 0x202E) ||
           (point >= 0x2066 && point <= 0x2069);
}

void AppendShown(char32_t point, std::string& out)
{
    if (!ActsInsteadOfShowing(point)) {
        AppendCodePoint(point, out);
        return;
    }
    char written[16];
    std::snprintf(written, sizeof written, "<U+%04X>", static_cast<unsigned>(point));
    out += written;
}

// The first and last `keep` of `points` with "…" between them, each through `append`.
template <class Append>
void AppendShortened(const std::vector<char32_t>& points, std::size_t keep, std::string& out, Append append)
{
    if (points.size() <= 2 * keep) {
        for (const char32_t point : points) append(point, out);
        return;
    }
    for (std::size_t i = 0; i < keep; ++i) append(points[i], out);
    AppendCodePoint(U'\u2026', out);
    for (std::size_t i = points.size() - keep; i < points.size(); ++i) append(points[i], out);
}

}  // namespace

std::vector<char32_t> CodePointsOf(std::string_view text)
{
    std::vector<char32_t> points;
    points.reserve(text.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b0 = byte(i);
        std::size_t length = 0;
        char32_t point = 0, least = 0;
        if (b0 < 0x80) length = 1, point = b0;
        else if (b0 >= 0xC2 && b0 <= 0xDF) length = 2, point = b0 & 0x1F, least = 0x80;
        else if (b0 >= 0xE0 && b0 <= 0xEF) length = 3, point = b0 & 0x0F, least = 0x800;
        else if (b0 >= 0xF0 && b0 <= 0xF4) length = 4, point = b0 & 0x07, least = 0x10000;
        bool wellFormed = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            wellFormed = (byte(i + k) & 0xC0) == 0x80;
            point = point << 6 | (byte(i + k) & 0x3F);
        }
        wellFormed = wellFormed && point >= least && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
        points.push_back(wellFormed ? point : Replacement);
        i += wellFormed ? length : 1;
    }
    return points;
}

void AppendCodePoint(char32_t point, std::string& out)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

std::u16string Utf16Of(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (const char32_t point : CodePointsOf(utf8)) {
        if (point < 0x10000) {
            out += static_cast<char16_t>(point);
        } else {
            out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string ShownText(std::string_view utf8, std::size_t keep)
{
    std::string out;
    AppendShortened(CodePointsOf(utf8), keep, out, AppendShown);
    return out;
}

std::string ShortenedInTheMiddle(std::string_view utf8, std::size_t keep)
{
    std::string out;
    AppendShortened(CodePointsOf(utf8), keep, out, AppendCodePoint);
    return out;
}
