#pragma once
// What the analysis diagram shows and how, for the desktop window and the
// page alike: its title, the colour of each regime, the marks' colours and
// the size of the diagram.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sweep/sweep_regime.h"

inline constexpr std::string_view DiagramTitle = "Kde začínajú kmity: x_min a x_max podľa rýchlosti pásu";
inline constexpr int DiagramWidth = 780;
inline constexpr int DiagramHeight = 600;

// The regimes in the order of the legend, each with its colour (0xRRGGBB),
// told apart without colour vision as well.
struct TRegimeStyle {
    TSweepRegime Regime;
    std::uint32_t Colour;
};
inline constexpr std::array<TRegimeStyle, 6> RegimeStyles = {{
    {TSweepRegime::StickSlip, 0xD55E00},
    {TSweepRegime::PureSlip, 0x009E73},
    {TSweepRegime::Growing, 0xE69F00},
    {TSweepRegime::Decaying, 0x0072B2},
    {TSweepRegime::Rest, 0x7F7F7F},
    {TSweepRegime::Error, 0x000000},
}};

// The analytic marks: the equilibrium and x* +- A as curves, v_H and v_S as
// vertical lines.
inline constexpr std::uint32_t EquilibriumColour = 0x404040;
inline constexpr std::uint32_t AmplitudeColour = 0x56B4E9;
inline constexpr std::uint32_t InstabilityColour = 0xCC79A7;
inline constexpr std::uint32_t StickSlipColour = 0x8B4513;
// Points along the speed axis at which the curves are drawn.
inline constexpr int MarkCurvePoints = 400;

// "v₀ = 24.5, x_min = …, x_max = …, w_max = …, A1 = …, A2 = …, stick-slip":
// one speed's row as the read-out shows it (six significant digits), with
// `afterSpeed` after the speed where given (a map cell's "a = 0.00125").
std::string SweepRowText(const TSweepRow& row, std::string_view afterSpeed = {});
