/*
 * Maps each pixel to the nearest palette entry by squared RGB distance, caching the last colour so
 * that runs of equal pixels skip the search.
 */
#include "scene/palette_index.h"

#include <climits>

void IndexPixels(std::span<const std::uint32_t> pixels, std::span<const std::uint32_t> palette,
                 std::uint8_t* indices)
{
    // The cache starts on a value that no masked colour can equal, so the first pixel always
    // searches.
    std::uint32_t lastColour = 0xFFFFFFFFu;  // never a colour: alpha is masked off
    std::uint8_t lastIndex = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t colour = pixels[i] & 0xFFFFFFu;
        if (colour != lastColour) {
            lastColour = colour;
            long best = LONG_MAX;
            for (std::size_t j = 0; j < palette.size(); ++j) {
                const long dr = long(colour >> 16) - long(palette[j] >> 16);
                const long dg = long((colour >> 8) & 0xFF) - long((palette[j] >> 8) & 0xFF);
                const long db = long(colour & 0xFF) - long(palette[j] & 0xFF);
                const long distance = dr * dr + dg * dg + db * db;
                // Strict less keeps the earlier entry on a tie; an exact match has distance 0 and
                // wins.
                if (distance < best) {
                    best = distance;
                    lastIndex = std::uint8_t(j);
                }
            }
        }
        indices[i] = lastIndex;
    }
}
