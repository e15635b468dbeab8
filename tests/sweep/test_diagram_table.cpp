// The read-out of one speed in the analysis diagram.
#include <gtest/gtest.h>

#include "sweep/diagram_table.h"

// Six significant digits: 24.08241206 becomes 24.0824, -10.000012345 becomes -10 with its trailing
// zeros dropped, and 7.2e-7 keeps its exponent as 7.2e-07.
TEST(SweepRowText, NamesEveryValueToSixDigitsAndTheRegime)
{
    TSweepRow row;
    row.Speed = 24.08241206030151;
    row.Regime = TSweepRegime::Growing;
    row.XMin = -3.3314159265;
    row.XMax = 11.25;
    row.WMax = -10.000012345;
    row.A1 = 6.789012345;
    row.A2 = 7.2e-7;
    EXPECT_EQ(SweepRowText(row),
              "v₀ = 24.0824, x_min = -3.33142, x_max = 11.25, w_max = -10, A1 = 6.78901, A2 = 7.2e-07, rast");
    // An error row shows only the speed and its message, none of the measured values.
    row.Regime = TSweepRegime::Error;
    row.Message = "Floating point overflow";
    EXPECT_EQ(SweepRowText(row), "v₀ = 24.0824, chyba: Floating point overflow");
}
