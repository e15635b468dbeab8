#pragma once
// Names and formats of the files a chart is saved to from its menu.
#include <QString>
#include <QStringList>

#include <span>
#include <string>
#include <vector>

enum class TChartFileFormat { Png, Svg, Pdf, Csv };

struct TFileFormatChoice {
    TChartFileFormat Format;
    QString Filter;     // as the file dialog lists it
    QString Extension;  // without the dot
};

// "Uložiť graf ako…" offers these, PNG first; "Uložiť body ako CSV…" the last.
std::span<const TFileFormatChoice> PictureFormats();
std::span<const TFileFormatChoice> PointFormats();

QStringList FiltersOf(std::span<const TFileFormatChoice> formats);

// The formats offered under `filters` (as FiltersOf gave them), in their order.
std::vector<TFileFormatChoice> FormatsOf(const QStringList& filters);

// The title in letters, digits, '-' and '_' alone, diacritics dropped:
// "f() vs. rýchlosť" gives "f_vs_rychlost".
QString FileNameSafe(const QString& title);

// "suradnica_vs_cas_240611_153012.png"
QString ProposedFileName(const QString& title, const std::string& stamp, const QString& extension);

struct TChosenFile {
    QString Path;
    TChartFileFormat Format;
};

// The format of the file the user chose: the one its extension names if it
// is offered, else the selected filter's (the first if none), whose
// extension is then added to the name.
TChosenFile WithFormat(const QString& chosenPath, const QString& selectedFilter,
                       std::span<const TFileFormatChoice> formats);
