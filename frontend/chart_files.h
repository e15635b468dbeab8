#pragma once
// The files a chart is saved to from its menu, the same in the window and the
// page: the formats offered with their filters, the picture's scale, the
// name proposed, and the format a chosen name gets.
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TChartFileFormat { Png, Svg, Pdf, Csv, Gif };

struct TFileFormatChoice {
    TChartFileFormat Format;
    std::string_view Filter;     // as the file dialog lists it: "Obrázok PNG (*.png)"
    std::string_view Extension;  // without the dot
};

// "Uložiť graf ako…" offers these, PNG first; "Uložiť body ako CSV…" the last.
std::span<const TFileFormatChoice> PictureFormats();
std::span<const TFileFormatChoice> PointFormats();
// "Uložiť animáciu…" of the mechanism offers this one.
std::span<const TFileFormatChoice> AnimationFormats();

// The formats offered under `filters` (the Filter texts above), in their order.
std::vector<TFileFormatChoice> FormatsOfFilters(std::span<const std::string> filters);

// The PNG of "Uložiť graf ako…" has this many pixels per chart pixel.
inline constexpr double PngScale = 2;

// The title (UTF-8) in letters, digits, '-' and '_' alone: Latin letters lose
// their diacritics, any run of other characters becomes one '_', none at
// either end; "graf" when nothing is left. "f() vs. rýchlosť" gives
// "f_vs_rychlost".
std::string FileNameSafe(std::string_view title);

// "suradnica_vs_cas_240611_153012.png"
std::string ProposedFileName(std::string_view title, std::string_view stamp, std::string_view extension);

// The offered format that the extension of `path` names (letter case
// aside), or null.
const TFileFormatChoice* FormatNamedBy(std::string_view path, std::span<const TFileFormatChoice> formats);

struct TChosenFile {
    std::string Path;
    TChartFileFormat Format;
};

// The format of the file the user chose: the one its extension names if it
// is offered, else the selected filter's (the first if none), whose
// extension is then added to the name.
TChosenFile WithFormat(std::string_view chosenPath, std::string_view selectedFilter,
                       std::span<const TFileFormatChoice> formats);
