#pragma once
// What the settled-motion part ("Ustálený pohyb") shows and how, for the
// desktop window and the page alike: its texts, its two charts, their
// colours and sizes, and the read-outs of a motion (settled_motion.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/settled_motion.h"

inline constexpr std::string_view SettledPartTitle = "Ustálený pohyb";
inline constexpr std::string_view SettledPlayText = "Prehrať";

// The two charts: the phase portrait (velocity over position) and the
// position over time. Titles short enough for the charts' width; they name
// the charts' files too.
inline constexpr std::string_view SettledPhaseTitle = "ustálený pohyb v(x)";
inline constexpr std::string_view SettledTimeTitle = "ustálený pohyb x(t)";
inline constexpr std::string_view SettledAxisPosition = "súradnica x [m]";
inline constexpr std::string_view SettledAxisVelocity = "rýchlosť v [m/s]";
inline constexpr std::string_view SettledAxisTime = "čas t [s]";
// Each chart's size as first shown (the window lets them grow).
inline constexpr int SettledChartWidth = 290;
inline constexpr int SettledChartHeight = 250;

// The stretches where the mass slips and where the belt carries it, and the
// rest state x* (marked as the diagram marks it), with their legend words.
inline constexpr std::uint32_t SettledSlipColour = 0x0072B2;
inline constexpr std::uint32_t SettledStuckColour = 0xD55E00;
inline constexpr std::uint32_t SettledRestColour = 0x404040;
inline constexpr std::string_view SettledSlipLegend = "kĺže";
inline constexpr std::string_view SettledStuckLegend = "unášaná pásom";
inline constexpr std::string_view SettledRestLegend = "x*";

// The CSV's header line (without its line end).
inline constexpr std::string_view SettledMotionCsvHeader = "t,x,v,stuck";

// "Ustálený pohyb pri v₀ = 10 m/s".
std::string SettledMotionHeading(const TSettledMotion& motion);

// The read-out lines under the charts: the period (or that three did not
// come), the amplitude, the share stuck, for pure slip the averaging
// estimate; for a motion with an error, that error alone.
std::vector<std::string> SettledMotionReadouts(const TSettledMotion& motion);

// "t = 10023.4, x = 12.3456, v = 10, unášaná pásom": state `index` as the
// read-out under the pointer shows it (six significant digits).
std::string SettledStateText(const TSettledMotion& motion, std::size_t index);
// "x* = 3.981": the rest state's mark.
std::string SettledRestText(const TSettledMotion& motion);
