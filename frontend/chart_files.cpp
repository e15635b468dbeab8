/*
 * Lists the export formats for chart files and turns a chart title into a file name. The title is
 * decoded from UTF-8 one code point at a time and mapped to ASCII letters, digits and hyphens
 * through the base-letter tables. Each run of other characters collapses to one underscore. A path
 * chosen in a file dialog takes its format from its extension, compared without regard to case, or
 * else from the selected filter, whose extension is then appended.
 */
#include "frontend/chart_files.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

// The filter strings are what FormatsOfFilters and WithFormat compare against, and the first entry
// of a list is WithFormat's fallback.
constexpr std::array<TFileFormatChoice, 3> Pictures{{
    {TChartFileFormat::Png, "Obrázok PNG (*.png)", "png"},
    {TChartFileFormat::Svg, "Obrázok SVG (*.svg)", "svg"},
    {TChartFileFormat::Pdf, "Dokument PDF (*.pdf)", "pdf"},
}};
constexpr std::array<TFileFormatChoice, 1> Points{{
    {TChartFileFormat::Csv, "Súbor CSV (*.csv)", "csv"},
}};
constexpr std::array<TFileFormatChoice, 1> Animations{{
    {TChartFileFormat::Gif, "Animácia GIF (*.gif)", "gif"},
}};

// The base letter of each Latin letter with diacritics, by its canonical
// decomposition ('_' where there is none, as for 'Æ' or 'ß'): U+00C0 to
// U+024F, and U+1E00 to U+1EFF.
constexpr std::string_view LatinBases =
    "AAAAAA_CEEEEIIII_NOOOOO__UUUUY__aaaaaa_ceeeeiiii_nooooo__uuuuy_y"
    "AaAaAaCcCcCcCcDd__EeEeEeEeEeGgGgGgGgHh__IiIiIiIiI___JjKk_LlLlLl_"
    "___NnNnNn___OoOoOo__RrRrRrSsSsSsSsTtTt__UuUuUuUuUuUuWwYyYZzZzZz_"
    "________________________________Oo_____________Uu_______________"
    "_____________AaIiOoUuUuUuUuUu_AaAa____GgKkOoOo__j___Gg__NnAa____"
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt__Hh______AaEeOoOoOoOoYy____________"
    "________________";
constexpr std::string_view LatinAdditionalBases =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"
    "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
    "WwWwWwWwWwXxXxYyZzZzZzhtwy______AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"
    "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy______";

// Only ASCII letters, digits and '-' pass through unchanged.
bool Kept(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'-';
}

// What a character contributes to a safe name: itself or its base letter; a
// combining diacritic, nothing; anything else, a separator ('_').
std::optional<char> SafeCharacter(char32_t c)
{
    if (Kept(c)) return char(c);
    // Combining marks vanish, so decomposed input loses its accents but keeps the base letter
    // before them.
    if (c >= 0x300 && c <= 0x36F) return std::nullopt;
    // The table is indexed by the offset from U+00C0; a code point past its end falls through to
    // the later tests.
    if (c >= 0xC0 && c < 0xC0 + LatinBases.size()) return LatinBases[c - 0xC0];
    if (c >= 0x1E00 && c < 0x1E00 + LatinAdditionalBases.size()) return LatinAdditionalBases[c - 0x1E00];
    return '_';
}

// The next code point of UTF-8 `text` from `at`; a byte that starts none is
// taken alone, as a character that is not kept.
char32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t lead = byte(at++);
    // A lead byte from 0x80 to 0xBF is a stray continuation byte and gets more 0, so it becomes
    // U+FFFD.
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // For a truncated sequence only the lead byte is consumed, and the bytes after it are read as
    // characters of their own.
    if (lead < 0x80 || more == 0 || at + std::size_t(more) > text.size()) return lead < 0x80 ? lead : 0xFFFD;
    // 0x3F >> more keeps the lead byte's payload bits: 0xC3 masked with 0x1F gives 3, and with
    // continuation 0xA9 the result is 3<<6 | 0x29 = 0xE9.
    char32_t c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        // A bad continuation byte is left unread, so the next call decodes it afresh.
        if ((byte(at) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(at++) & 0x3F);
    }
    return c;
}

std::string_view ExtensionOf(std::string_view path)
{
    // Only the last path component is searched, so a dot in a directory name is never taken for an
    // extension.
    const std::size_t name = path.find_last_of('/');
    const std::string_view file = name == std::string_view::npos ? path : path.substr(name + 1);
    const std::size_t dot = file.find_last_of('.');
    // A name ending in a dot yields an empty extension, which FormatNamedBy treats as none.
    return dot == std::string_view::npos ? std::string_view() : file.substr(dot + 1);
}

bool SameLetters(std::string_view a, std::string_view b)
{
    // Only ASCII A to Z is folded; every other byte must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

std::span<const TFileFormatChoice> PictureFormats() { return Pictures; }

std::span<const TFileFormatChoice> PointFormats() { return Points; }

std::span<const TFileFormatChoice> AnimationFormats() { return Animations; }

std::vector<TFileFormatChoice> FormatsOfFilters(std::span<const std::string> filters)
{
    std::vector<TFileFormatChoice> formats;
    // The result follows the order of the filters, so a repeated filter repeats its format;
    // animation formats are not searched.
    for (const std::string& filter : filters)
        for (const auto offered : {PictureFormats(), PointFormats()})
            for (const TFileFormatChoice& format : offered)
                if (format.Filter == filter) formats.push_back(format);
    return formats;
}

std::string FileNameSafe(std::string_view title)
{
    std::string safe;
    for (std::size_t at = 0; at < title.size();) {
        const std::optional<char> c = SafeCharacter(NextCodePoint(title, at));
        if (!c) continue;
        // "x  (y)" gives "x_y": the two spaces and "(" become one '_', and the '_' from ")" is
        // stripped at the end.
        if (*c != '_') safe += *c;
        else if (!safe.empty() && safe.back() != '_') safe += '_';
    }
    while (!safe.empty() && safe.back() == '_') safe.pop_back();
    // A title with nothing usable in it gives "graf".
    return safe.empty() ? "graf" : safe;
}

std::string ProposedFileName(std::string_view title, std::string_view stamp, std::string_view extension)
{
    std::string name = FileNameSafe(title);
    (name += '_').append(stamp);
    return (name += '.').append(extension);
}

const TFileFormatChoice* FormatNamedBy(std::string_view path, std::span<const TFileFormatChoice> formats)
{
    const std::string_view extension = ExtensionOf(path);
    for (const TFileFormatChoice& format : formats)
        if (!extension.empty() && SameLetters(format.Extension, extension)) return &format;
    return nullptr;
}

TChosenFile WithFormat(std::string_view chosenPath, std::string_view selectedFilter,
                       std::span<const TFileFormatChoice> formats)
{
    // formats must not be empty, since front() is read before any check.
    TChosenFile file{std::string(chosenPath), formats.front().Format};
    if (const TFileFormatChoice* named = FormatNamedBy(chosenPath, formats)) {
        file.Format = named->Format;
        return file;
    }
    const TFileFormatChoice* selected = &formats.front();
    // When a filter appears twice, the last match wins.
    for (const TFileFormatChoice& format : formats)
        if (format.Filter == selectedFilter) selected = &format;
    file.Format = selected->Format;
    (file.Path += '.').append(selected->Extension);
    return file;
}
