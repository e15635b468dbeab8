#pragma once
// Where the mechanism's parts stand in its picture, their colours and its
// texts: one table for the window and the page.
#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int SceneWidth = 640;
inline constexpr int SceneHeight = 270;

// Colours, 0xRRGGBB.
inline constexpr std::uint32_t SceneBackground = 0xFFFFFF;
inline constexpr std::uint32_t SceneInk = 0x000000;
inline constexpr std::uint32_t WallFill = 0xB0B0B0;
inline constexpr std::uint32_t CoilColour = 0x1F4E79;
inline constexpr std::uint32_t BlockSlipping = 0x5A3413;   // dark while it slips
inline constexpr std::uint32_t BlockSticking = 0xF2D2A9;   // light while the belt carries it
inline constexpr std::uint32_t BeltFill = 0xD9D9D9;
inline constexpr std::uint32_t BeltInk = 0x404040;
inline constexpr std::uint32_t SpringArrowColour = 0x0072B2;
inline constexpr std::uint32_t FrictionArrowColour = 0xD55E00;
inline constexpr std::uint32_t RestMarkColour = 0x009E73;

// The ring round the state shown on the main window's charts (not in the picture).
inline constexpr std::uint32_t ChartRingColour = 0xE69F00;

// Every colour the picture uses, so that a frame drawn without smoothing
// needs no other (the GIF's palette).
inline constexpr std::array<std::uint32_t, 11> SceneColours = {
    SceneBackground, SceneInk,         WallFill,           CoilColour,          BlockSlipping, BlockSticking,
    BeltFill,        BeltInk,          SpringArrowColour,  FrictionArrowColour, RestMarkColour,
};

// Geometry, in the picture's pixels.
inline constexpr double WallLeft = 20, WallRight = 36, WallTop = 120, WallBottom = 222;
inline constexpr double BlockWidth = 80, BlockTop = 140, BlockBottom = 200;
inline constexpr double SpringY = (BlockTop + BlockBottom) / 2;
inline constexpr double CoilLead = 8;        // straight ends of the coil
inline constexpr double CoilAmplitude = 10;  // half the coil's height
inline constexpr int CoilTurns = 10;
inline constexpr double ShortestSpring = 40;  // the coil's length at the least x of a trajectory
inline constexpr double BlockRightmost = 620;  // the block's right edge at the greatest x
inline constexpr double BeltLeft = 50, BeltRight = 620, BeltTop = 202, BeltBottom = 222;
inline constexpr double BeltMarkSpacing = 32;
inline constexpr double RestMarkTop = 226, RestMarkBottom = 238, RestMarkHalfWidth = 6;
inline constexpr double FrictionArrowY = 98, SpringArrowY = 124;
inline constexpr double LongestArrow = 120;  // the largest force of a trajectory
inline constexpr double ArrowHeadLength = 9, ArrowHeadHalfWidth = 4;
inline constexpr double ReadoutLeft = 12, ReadoutTop = 18, ReadoutLineHeight = 18;
inline constexpr double BottomTextY = 258;

// Texts.
inline constexpr std::string_view SpringArrowLabel = "−k·x";
inline constexpr std::string_view FrictionArrowLabel = "−F(v − v₀)";
inline constexpr std::string_view RestMarkLabel = "x*";
inline constexpr std::string_view StickingText = "unášané pásom";
inline constexpr std::string_view SlippingText = "kĺže po páse";
