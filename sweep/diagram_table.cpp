#include "sweep/diagram_table.h"

#include <cmath>
#include <string>

#include "sweep/shortest_number.h"

namespace {

// x to six significant digits, in the shortest text of that value.
std::string SixDigits(double x)
{
    if (x == 0 || !std::isfinite(x)) return ShortestNumber(x);
    const int shift = 5 - int(std::floor(std::log10(std::abs(x))));
    if (shift < 0 || shift > 22) return ShortestNumber(x);  // beyond the exact powers of ten
    const double scale = std::pow(10.0, shift);
    return ShortestNumber(std::nearbyint(x * scale) / scale);
}

}  // namespace

std::string SweepRowText(const TSweepRow& row)
{
    std::string text = "v₀ = " + SixDigits(row.Speed);
    if (row.Regime == TSweepRegime::Error) return text + ", " + std::string(RegimeText(row.Regime)) + ": " + row.Message;
    const std::pair<const char*, double> values[] = {
        {"x_min", row.XMin}, {"x_max", row.XMax}, {"w_max", row.WMax}, {"A1", row.A1}, {"A2", row.A2},
    };
    for (const auto& [name, value] : values) text += std::string(", ") + name + " = " + SixDigits(value);
    return text + ", " + std::string(RegimeText(row.Regime));
}
