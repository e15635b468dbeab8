#pragma once
// When the hints of buttons and fields, and the read-out of a chart's point,
// show: after the pointer has rested this long, and for this long.
inline constexpr int HintDelay = 250;      // ms the pointer rests before a hint shows
inline constexpr int HintDuration = 4000;  // ms a hint stays
