/*
 * Holds the fixed tables of formats a chart menu offers, and converts between them, the dialog's
 * filter strings and file names. FormatsOf maps filters back to entries by exact string match.
 * FileNameSafe and ProposedFileName build the suggested name. WithFormat settles the final path
 * and format from what the dialog returned.
 */
#include "ui/chart_file_names.h"

#include <QFileInfo>

#include <array>

std::span<const TFileFormatChoice> PictureFormats()
{
    // A function-local static is built once on the first call, so the returned span stays valid
    // for the rest of the program.
    static const std::array<TFileFormatChoice, 3> formats{{
        {TChartFileFormat::Png, QString::fromUtf8("Obrázok PNG (*.png)"), QStringLiteral("png")},
        {TChartFileFormat::Svg, QString::fromUtf8("Obrázok SVG (*.svg)"), QStringLiteral("svg")},
        {TChartFileFormat::Pdf, QString::fromUtf8("Dokument PDF (*.pdf)"), QStringLiteral("pdf")},
    }};
    return formats;
}

std::span<const TFileFormatChoice> PointFormats()
{
    static const std::array<TFileFormatChoice, 1> formats{{
        {TChartFileFormat::Csv, QString::fromUtf8("Súbor CSV (*.csv)"), QStringLiteral("csv")},
    }};
    return formats;
}

QStringList FiltersOf(std::span<const TFileFormatChoice> formats)
{
    QStringList filters;
    for (const TFileFormatChoice& format : formats) filters << format.Filter;
    return filters;
}

std::vector<TFileFormatChoice> FormatsOf(const QStringList& filters)
{
    std::vector<TFileFormatChoice> formats;
    // A filter that matches no entry is skipped, so the result can be shorter than `filters`; its
    // order follows `filters`, not the tables.
    for (const QString& filter : filters)
        for (const auto offered : {PictureFormats(), PointFormats()})
            for (const TFileFormatChoice& format : offered)
                if (format.Filter == filter) formats.push_back(format);
    return formats;
}

QString FileNameSafe(const QString& title)
{
    QString safe;
    // Form D splits an accented letter into its base letter and a combining mark, so 'ý' becomes
    // 'y' plus a mark that the next line drops.
    for (const QChar c : title.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;  // the diacritics, split off above
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
        // Any other character becomes a single '_', never leading and never doubled: "f() vs.
        // rýchlosť" goes f, _, vs, _, rychlost, which gives "f_vs_rychlost".
        if (kept)
            safe += c;
        else if (!safe.isEmpty() && !safe.endsWith(u'_'))
            safe += u'_';
    }
    while (safe.endsWith(u'_')) safe.chop(1);
    return safe.isEmpty() ? QStringLiteral("graf") : safe;
}

QString ProposedFileName(const QString& title, const std::string& stamp, const QString& extension)
{
    return FileNameSafe(title) + u'_' + QString::fromStdString(stamp) + u'.' + extension;
}

TChosenFile WithFormat(const QString& chosenPath, const QString& selectedFilter,
                       std::span<const TFileFormatChoice> formats)
{
    // The suffix is compared lowercased, so "graf.PNG" is taken as PNG and its name is left as it
    // is.
    const QString suffix = QFileInfo(chosenPath).suffix().toLower();
    for (const TFileFormatChoice& format : formats)
        if (format.Extension == suffix) return {chosenPath, format.Format};
    // `formats` must not be empty; a selected filter that names no offered format leaves the first
    // entry.
    const TFileFormatChoice* selected = &formats.front();
    for (const TFileFormatChoice& format : formats)
        if (format.Filter == selectedFilter) selected = &format;
    return {chosenPath + u'.' + selected->Extension, selected->Format};
}
