// The files a chart is saved to from its menu: the name proposed from the
// title, and the format a chosen name takes.
#include <gtest/gtest.h>

#include <utility>

#include "frontend/chart_files.h"

TEST(ChartFileNames, TitleBecomesAPortableNameWithTheStamp)
{
    const std::pair<const char*, const char*> cases[] = {
        {"súradnica vs. čas", "suradnica_vs_cas"},
        {"rýchlosť vs. súradnica", "rychlost_vs_suradnica"},
        {"rýchlosť vs. čas", "rychlost_vs_cas"},
        {"f() vs. rýchlosť", "f_vs_rychlost"},
        {"Kde začínajú kmity: x_min a x_max podľa rýchlosti pásu",
         "Kde_zacinaju_kmity_x_min_a_x_max_podla_rychlosti_pasu"},
        {"  /..\\:*?  ", "graf"},
        {"", "graf"},
        {"Ľ-Ô 3", "L-O_3"},
        {"v₀ ≥ 2 Æ", "v_2"},
        {"e\xCC\x81t\xC3\xA9", "ete"},            // a combining acute accent, and é
        {"bad\xFF\xC3 bytes", "bad_bytes"},       // not UTF-8
    };
    for (const auto& [title, safe] : cases) EXPECT_EQ(FileNameSafe(title), safe) << title;
    EXPECT_EQ(ProposedFileName("f() vs. rýchlosť", "240611_153012", "svg"), "f_vs_rychlost_240611_153012.svg");
}

TEST(ChartFileNames, FormatComesFromTheExtensionElseFromTheSelectedFilter)
{
    const auto formats = PictureFormats();
    const std::string_view png = formats[0].Filter, svg = formats[1].Filter, pdf = formats[2].Filter;
    struct TCase {
        const char* Chosen;
        std::string_view Filter;
        const char* Path;
        TChartFileFormat Format;
    };
    const TCase cases[] = {
        {"/d/a.png", png, "/d/a.png", TChartFileFormat::Png},
        {"/d/a.SVG", png, "/d/a.SVG", TChartFileFormat::Svg},
        {"/d/a.pdf", svg, "/d/a.pdf", TChartFileFormat::Pdf},
        {"/d/a", svg, "/d/a.svg", TChartFileFormat::Svg},
        {"/d/a", pdf, "/d/a.pdf", TChartFileFormat::Pdf},
        {"/d/a.jpg", "", "/d/a.jpg.png", TChartFileFormat::Png},
        {"/d/graf.v2", png, "/d/graf.v2.png", TChartFileFormat::Png},
        {"/d.svg/graf", png, "/d.svg/graf.png", TChartFileFormat::Png},
        {"/d/.pdf", png, "/d/.pdf", TChartFileFormat::Pdf},
        {"graf.", svg, "graf..svg", TChartFileFormat::Svg},
    };
    for (const TCase& c : cases) {
        const TChosenFile file = WithFormat(c.Chosen, c.Filter, formats);
        EXPECT_EQ(file.Path, c.Path) << c.Chosen;
        EXPECT_EQ(file.Format, c.Format) << c.Chosen;
    }
    const TChosenFile csv = WithFormat("/d/body", "", PointFormats());
    EXPECT_EQ(csv.Path, "/d/body.csv");
    EXPECT_EQ(csv.Format, TChartFileFormat::Csv);
    // The dialog hands its filters back as texts.
    const std::string filters[] = {std::string(svg), "Iný (*.x)", std::string(PointFormats()[0].Filter)};
    const std::vector<TFileFormatChoice> offered = FormatsOfFilters(filters);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].Format, TChartFileFormat::Svg);
    EXPECT_EQ(offered[1].Format, TChartFileFormat::Csv);
}
