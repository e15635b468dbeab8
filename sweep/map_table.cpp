/*
 * Builds the regime map's palette and picks a palette index for each cell. Each regime style gets
 * MapShades tints or shades of its colour. A cell's index combines its regime's position in
 * RegimeStyles with the shade of its A2 relative to the largest amplitude.
 */
#include "sweep/map_table.h"

#include <algorithm>
#include <cmath>

#include "sweep/diagram_table.h"

// This ties the literal 6 in MapPaletteSize to the number of regime styles.
static_assert(MapPaletteSize == RegimeStyles.size() * MapShades);

std::uint32_t ShadeOf(std::uint32_t colour, int shade)
{
    // -0.6 (towards white) ... +0.35 (towards black) over the shades.
    const double toward = -0.6 + 0.95 * shade / (MapShades - 1);
    const double target = toward < 0 ? 255 : 0;
    const double share = std::fabs(toward);
    std::uint32_t result = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double channel = double((colour >> shift) & 0xff);
        result |= std::uint32_t(std::lround(channel + (target - channel) * share)) << shift;
    }
    return result;
}

std::uint32_t MapPaletteColour(std::size_t index)
{
    const TRegimeStyle& style = RegimeStyles.at(index / MapShades);
    // Error cells keep their colour unchanged at every shade.
    if (style.Regime == TSweepRegime::Error) return style.Colour;
    return ShadeOf(style.Colour, int(index % MapShades));
}

int ShadeOfAmplitude(double a2, double largest)
{
    // The negated tests also send a NaN, a zero or a negative value to shade 0.
    if (!(largest > 0) || !(a2 > 0)) return 0;
    // When a2 equals largest the product is 8, which the clamp brings down to shade 7.
    return std::clamp(int(a2 / largest * MapShades), 0, MapShades - 1);
}

int MapPaletteIndex(const TSweepRow& cell, double largest)
{
    for (std::size_t i = 0; i < RegimeStyles.size(); ++i)
        if (RegimeStyles[i].Regime == cell.Regime) return int(i) * MapShades + ShadeOfAmplitude(cell.A2, largest);
    return -1;
}
