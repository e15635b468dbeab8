#include "model/control_table.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "model/chart_table.h"
#include "model/param_table.h"

const std::array<TButtonRow, 6> ButtonTable = {{
    {"Button3", "Krokuj", "Po stlačení <ENTER> alebo ľavého tlačidla myši vykreslí bod.", 360, 0},
    {"Button1", "Vykresli", "Vykreslí všetky grafy.", 392, 1},
    {"Button2", "Ulož", "Uloží grafy a \"výstup\" do suborov vo formate: rok:mesiac:den:hodina:min:sekunda...", 424, 2},
    {"Button4", "Pomoc", "", 456, 16},
    {"Button5", "Analýza", "Otvorí okno analýzy: pri ktorej rýchlosti pásu začínajú kmity.", 488, 17},
    {"Button7", "Mechanizmus", "Otvorí okno mechanizmu: pružina, teleso a pás v pohybe posledného behu.", 520, 18},
}};

const TButtonRow& ButtonOf(std::string_view control)
{
    for (const TButtonRow& button : ButtonTable)
        if (button.Control == control) return button;
    throw std::out_of_range("button");
}

std::vector<std::string_view> TabCycle()
{
    std::vector<std::pair<int, std::string_view>> stops{{OutputAreaTabOrder, OutputAreaControl}};
    for (const TChartRow& chart : ChartTable) stops.emplace_back(chart.TabOrder, chart.Control);
    for (const TParamField& field : ParamFields) stops.emplace_back(field.TabOrder, field.Control);
    for (const TButtonRow& button : ButtonTable) stops.emplace_back(button.TabOrder, button.Control);
    std::sort(stops.begin(), stops.end());
    std::vector<std::string_view> cycle;
    for (const auto& stop : stops) cycle.push_back(stop.second);
    return cycle;
}
