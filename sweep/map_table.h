#pragma once
// How the regime map colours its cells, for the desktop window and the page
// alike: each regime in its colour of the diagram (diagram_table.h), lighter
// where the amplitude A2 is small and darker where it is large, in MapShades
// steps over the amplitudes shown; a palette of RegimeStyles.size() x
// MapShades colours, index style * MapShades + shade.
#include <cstddef>
#include <cstdint>

#include "sweep/sweep_regime.h"

inline constexpr int MapShades = 8;
inline constexpr std::size_t MapPaletteSize = 6 * MapShades;

// Shade 0 (lightest) ... MapShades - 1 (darkest) of `colour` (0xRRGGBB): from
// 60 % of the way to white to 35 % of the way to black, the plain colour
// between; channels rounded to the nearest integer.
std::uint32_t ShadeOf(std::uint32_t colour, int shade);

// The palette's colour at `index` (ShadeOf the style's colour; "chyba" black
// at every shade).
std::uint32_t MapPaletteColour(std::size_t index);

// The shade of amplitude `a2` among amplitudes up to `largest`: the k-th of
// MapShades equal parts of [0, largest] it lies in (0 when largest is 0).
int ShadeOfAmplitude(double a2, double largest);

// The palette index of a finished cell; -1 for NotDone.
int MapPaletteIndex(const TSweepRow& cell, double largest);

// The neutral grey whose shades make the scale in the legend.
inline constexpr std::uint32_t MapScaleColour = 0x808080;
