#pragma once
// Pictures drawn in a few known colours as palette indexes (the mechanism's
// GIF frames, in the window and in the page).
#include <cstdint>
#include <span>

// The palette index of each pixel (0xAARRGGBB, alpha ignored): the exact
// colour where the palette has it, else the nearest.
void IndexPixels(std::span<const std::uint32_t> pixels, std::span<const std::uint32_t> palette,
                 std::uint8_t* indices);
