/*
 * Formats one sweep row as a comma-separated read-out line.
 */
#include "sweep/diagram_table.h"

#include <string>

#include "runs/shortest_number.h"

std::string SweepRowText(const TSweepRow& row, std::string_view afterSpeed)
{
    std::string text = "v₀ = " + SixDigitNumber(row.Speed);
    if (!afterSpeed.empty()) text += ", " + std::string(afterSpeed);
    // An error row shows its regime text and message instead of the five measured values.
    if (row.Regime == TSweepRegime::Error) return text + ", " + std::string(RegimeText(row.Regime)) + ": " + row.Message;
    const std::pair<const char*, double> values[] = {
        {"x_min", row.XMin}, {"x_max", row.XMax}, {"w_max", row.WMax}, {"A1", row.A1}, {"A2", row.A2},
    };
    for (const auto& [name, value] : values) text += std::string(", ") + name + " = " + SixDigitNumber(value);
    // In every other row, the regime text comes last, after all five values.
    return text + ", " + std::string(RegimeText(row.Regime));
}
