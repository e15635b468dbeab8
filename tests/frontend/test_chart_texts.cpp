// Texts of a chart's values: the tick labels; the menu's entries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "frontend/chart_menu_texts.h"
#include "frontend/chart_texts.h"

TEST(ChartTexts, TickLabelsHaveSixSignificantDigitsInTheFormOfCsG)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.3"},
        {-2.5, "-2.5"},
        {12.3456789, "12.3457"},
        {1e-4, "0.0001"},
        {0.000123456789, "0.000123457"},
        {1e-5, "1e-05"},
        {-2.5e-7, "-2.5e-07"},
        {123456, "123456"},
        {999999.4, "999999"},
        {999999.5, "1e+06"},
        {1234567, "1.23457e+06"},
        {1e100, "1e+100"},
        {5e-324, "4.94066e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& [value, label] : cases) EXPECT_EQ(TickLabel(value), label) << value;
}

TEST(ChartTexts, MenuEntriesAreNamedOnceAndDialogsTakeTheirCaptionsWithoutTheEllipsis)
{
    for (std::size_t i = 0; i < ChartMenuRows.size(); ++i) {
        EXPECT_EQ(&ChartMenuRow(ChartMenuRows[i].Entry), &ChartMenuRows[i]);
        for (std::size_t j = i + 1; j < ChartMenuRows.size(); ++j) EXPECT_NE(ChartMenuRows[i].Name, ChartMenuRows[j].Name);
    }
    EXPECT_EQ(DialogCaption(TChartMenuEntry::SavePicture), "Uložiť graf ako");
    EXPECT_EQ(DialogCaption(TChartMenuEntry::SavePoints), "Uložiť body ako CSV");
    EXPECT_EQ(DialogCaption(TChartMenuEntry::OriginalView), "Pôvodné zobrazenie");
}
