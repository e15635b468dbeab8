// The view rules both front ends take from the chart table.
#include <gtest/gtest.h>

#include "model/chart_table.h"
#include "model/control_table.h"
#include "model/param_table.h"

#include <set>

TEST(ChartTable, SlotsControlsAndTabStopsFollowTheTableOrder)
{
    for (std::size_t i = 0; i < ChartTable.size(); ++i) {
        EXPECT_EQ(ChartTable[i].Slot, int(i) + 1);
        EXPECT_EQ(ChartTable[i].Control, "Chart" + std::to_string(i + 1));
        EXPECT_EQ(&ChartOfSlot(int(i) + 1), &ChartTable[i]);
    }
    EXPECT_THROW(ChartOfSlot(0), std::out_of_range);
    EXPECT_THROW(ChartOfSlot(int(ChartCount) + 1), std::out_of_range);
}

TEST(ChartTable, ZoomDragsExceedTheThresholdOnBothAxes)
{
    struct TCase {
        int Dx, Dy;
        TZoomDrag Outcome;
    };
    const TCase cases[] = {
        {17, 17, TZoomDrag::Zoom},     {17, 16, TZoomDrag::Nothing},  {16, 17, TZoomDrag::Nothing},
        {-17, 17, TZoomDrag::UnZoom},  {17, -17, TZoomDrag::UnZoom},  {-17, -17, TZoomDrag::UnZoom},
        {-16, -100, TZoomDrag::Nothing}, {0, 0, TZoomDrag::Nothing}, {200, 300, TZoomDrag::Zoom},
    };
    for (const TCase& c : cases) EXPECT_EQ(ClassifyZoomDrag(c.Dx, c.Dy), c.Outcome) << c.Dx << ", " << c.Dy;
}

TEST(ChartTable, AutomaticRangesKeepTheOutermostPointsInside)
{
    EXPECT_EQ(FitRange(false, 3, 4, 300), (TAxisRange{0, 1}));
    // 10 units over 300 - 2 * 5 pixels: 5 pixels of margin on each side.
    const TAxisRange range = FitRange(true, 0, 29, 300);
    EXPECT_DOUBLE_EQ(range.Lower, -0.5);
    EXPECT_DOUBLE_EQ(range.Upper, 29.5);
    // One distinct value shows centred, 10 % either side; zero as -1..1.
    EXPECT_EQ(FitRange(true, 4, 4, 300), (TAxisRange{3.6, 4.4}));
    EXPECT_EQ(FitRange(true, 0, 0, 300), (TAxisRange{-1, 1}));
    // Too wide to draw 10 % either side: +-1 around it.
    EXPECT_EQ(FitRange(true, 1e300, 1e300, 300), (TAxisRange{1e300 - 1, 1e300 + 1}));
    // An axis too short for its margins still gets a range.
    const TAxisRange tiny = FitRange(true, 0, 1, 4);
    EXPECT_LT(tiny.Lower, 0);
    EXPECT_GT(tiny.Upper, 1);
}

TEST(ControlTable, TheTabCycleRunsThroughEveryControlByItsPlace)
{
    const std::vector<std::string_view> cycle = TabCycle();
    const std::vector<std::string_view> expected = {
        "Button3", "Button1", "Button2", "Chart1", "Chart2", "Chart3", "Chart4", "Edit1", "Edit3", "Edit4",
        "Edit5",   "Edit6",   "Edit7",   "Edit8",  "Memo1",  "Edit2",  "Button4", "Button5", "Button7"};
    EXPECT_EQ(cycle, expected);
    // Every place is taken once.
    std::set<int> places{OutputAreaTabOrder};
    for (const TChartRow& chart : ChartTable) EXPECT_TRUE(places.insert(chart.TabOrder).second) << chart.Control;
    for (const TParamField& field : ParamFields) EXPECT_TRUE(places.insert(field.TabOrder).second) << field.Control;
    for (const TButtonRow& button : ButtonTable) EXPECT_TRUE(places.insert(button.TabOrder).second) << button.Control;
    EXPECT_EQ(ButtonOf("Button2").Caption, "Ulož");
    EXPECT_THROW(ButtonOf("Button6"), std::out_of_range);
}
