#pragma once
// The window's buttons and its output area, which the tables of fields and
// charts do not hold, and the tab cycle through every control. The window and
// the page build their buttons and tab order from here.
#include <array>
#include <string_view>
#include <vector>

struct TButtonRow {
    std::string_view Control;  // "Button3"
    std::string_view Caption;
    std::string_view Hint;     // empty: the button shows none
    int Top;                   // every button stands at ButtonLeft, ButtonWidth x ButtonHeight
    int TabOrder;              // place in the window's tab cycle
    bool InPage = true;        // false: the page has no such part yet, and no button for it
};

inline constexpr int ButtonLeft = 936;
inline constexpr int ButtonWidth = 113;
inline constexpr int ButtonHeight = 25;

// In the order they stand, top to bottom.
extern const std::array<TButtonRow, 6> ButtonTable;

inline constexpr std::string_view OutputAreaControl = "Memo1";
inline constexpr int OutputAreaTabOrder = 14;

// The button of `control` ("Button1"); throws std::out_of_range for another name.
const TButtonRow& ButtonOf(std::string_view control);

// Every control that takes the focus by Tab (the charts, the fields, the
// buttons and the output area), by their places in the tab cycle.
std::vector<std::string_view> TabCycle();
