/*
 * Holds the title and axis quantity names of the four charts in one static table.
 */
#include "ui/chart_labels.h"

#include <array>

const TChartLabels& ChartLabels(int slot)
{
    static const std::array<TChartLabels, 4> charts{{
        {QString::fromUtf8("súradnica vs. čas"), QString::fromUtf8("čas"), QString::fromUtf8("súradnica")},
        {QString::fromUtf8("rýchlosť vs. súradnica"), QString::fromUtf8("súradnica"), QString::fromUtf8("rýchlosť")},
        {QString::fromUtf8("rýchlosť vs. čas"), QString::fromUtf8("čas"), QString::fromUtf8("rýchlosť")},
        {QString::fromUtf8("f() vs. rýchlosť"), QString::fromUtf8("rýchlosť"), QString::fromUtf8("f()")},
    }};
    // Slot 1 maps to index 0; a slot outside 1..4, including 0, which wraps to a huge index, makes
    // at() throw std::out_of_range.
    return charts.at(std::size_t(slot - 1));
}
