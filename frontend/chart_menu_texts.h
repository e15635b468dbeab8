#pragma once
// The entries of a chart's menu, in the order it lists them, the same in the
// window and the page. The two checkable entries apply to the main charts at
// once; the analysis diagram's menu has the others only.
#include <array>
#include <string_view>

enum class TChartMenuEntry { CopyPicture, SavePicture, SavePoints, OriginalView, KeepPreviousRun, ShowRestState };

struct TChartMenuRow {
    TChartMenuEntry Entry;
    std::string_view Name;  // the entry's object name: "CopyPicture"
    std::string_view Text;  // what the menu shows; "…" where a dialog follows
    bool Checkable;         // on or off, for the four charts together
};

inline constexpr std::array<TChartMenuRow, 6> ChartMenuRows = {{
    {TChartMenuEntry::CopyPicture, "CopyPicture", "Kopírovať obrázok", false},
    {TChartMenuEntry::SavePicture, "SavePicture", "Uložiť graf ako…", false},
    {TChartMenuEntry::SavePoints, "SavePoints", "Uložiť body ako CSV…", false},
    {TChartMenuEntry::OriginalView, "OriginalView", "Pôvodné zobrazenie", false},
    {TChartMenuEntry::KeepPreviousRun, "KeepPreviousRun", "Ponechať predchádzajúci beh", true},
    {TChartMenuEntry::ShowRestState, "ShowRestState", "Zobraziť rovnováhu", true},
}};

constexpr const TChartMenuRow& ChartMenuRow(TChartMenuEntry entry)
{
    for (const TChartMenuRow& row : ChartMenuRows)
        if (row.Entry == entry) return row;
    return ChartMenuRows.front();
}

// The caption of the dialog an entry opens: its text without the "…".
constexpr std::string_view DialogCaption(TChartMenuEntry entry)
{
    std::string_view text = ChartMenuRow(entry).Text;
    constexpr std::string_view ellipsis = "…";
    if (text.ends_with(ellipsis)) text.remove_suffix(ellipsis.size());
    return text;
}
