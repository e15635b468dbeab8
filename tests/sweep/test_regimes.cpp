#include <gtest/gtest.h>

#include <cmath>

#include "model/param_table.h"
#include "sweep/sweep.h"
#include "sweep/sweep_marks.h"

namespace {

TSweepRequest StartValueSweep(double from, double to, int count, int steps, TSweepMode mode = TSweepMode::FromRest)
{
    TSweepSettings s;
    s.From = from, s.To = to, s.Count = count, s.Steps = steps, s.Mode = mode;
    return MakeSweepRequest(StartParams(), s);
}

const TSweepRow& RowAt(const std::vector<TSweepRow>& rows, double speed)
{
    for (const TSweepRow& row : rows)
        if (row.Speed == speed) return row;
    throw std::runtime_error("no such speed");
}

TEST(Regimes, StartValuesFromRestAfter100000Steps)
{
    // Speeds 10, 12, ..., 28. Rest is unstable below v_H = 25.8; below
    // v_S = 23.1 the oscillation reaches the belt speed.
    const std::vector<TSweepRow> rows = RunSweep(StartValueSweep(10, 28, 10, 100000));
    EXPECT_EQ(RowAt(rows, 10).Regime, TSweepRegime::StickSlip);
    EXPECT_EQ(RowAt(rows, 24).Regime, TSweepRegime::Growing);  // about 3 % from A1 to A2
    EXPECT_EQ(RowAt(rows, 28).Regime, TSweepRegime::Decaying);
    // Stick-slip sticks: the mass moves with the belt to within the chatter of a fixed step.
    EXPECT_GT(RowAt(rows, 10).WMax, -0.1);
    EXPECT_LT(RowAt(rows, 24).WMax, -1);
}

TEST(Regimes, Speed24SettlesIntoPureSlip)
{
    // From rest, given enough steps.
    const std::vector<TSweepRow> fromRest = RunSweep(StartValueSweep(24, 24.5, 2, 1000000));
    EXPECT_EQ(RowAt(fromRest, 24).Regime, TSweepRegime::PureSlip);
    // Continued upwards from the stick-slip below, 100000 steps suffice.
    const std::vector<TSweepRow> continued = RunSweep(StartValueSweep(20, 25, 11, 100000, TSweepMode::ContinuedUp));
    EXPECT_EQ(RowAt(continued, 24).Regime, TSweepRegime::PureSlip);
    EXPECT_EQ(RowAt(continued, 20).Regime, TSweepRegime::StickSlip);
}

TEST(Regimes, SettledPureSlipAmplitudeAgreesWithAveraging)
{
    const TSweepRequest request = StartValueSweep(24, 24.5, 2, 1000000);
    for (const TSweepRow& row : RunSweep(request)) {
        SCOPED_TRACE(row.Speed);
        ASSERT_EQ(row.Regime, TSweepRegime::PureSlip);
        const double estimate = AveragedAmplitude(request.Params, row.Speed).value();
        // Settled: after 10^6 steps the two halves of the last fifth agree to 10^-6.
        EXPECT_NEAR(row.A2 / row.A1, 1, 1e-6);
        // First-order averaging neglects terms of relative order
        // a / (m w) = 0.002, and the largest of the states sampled every
        // 0.1 s may miss the true peak by up to (w h / 2)^2 / 2 = 0.13 %;
        // 0.5 % covers both (the run agrees to about 0.01 %).
        EXPECT_NEAR(row.A2, estimate, 0.005 * estimate);
        // The oscillation is about the equilibrium.
        EXPECT_NEAR((row.XMax + row.XMin) / 2, EquilibriumPosition(request.Params, row.Speed).value(), 0.01 * estimate);
    }
}

TEST(Regimes, ClassifiedInOrder)
{
    struct Case {
        double v0, xMin, wMax, a1, a2;
        TSweepRegime expected;
    };
    const Case cases[] = {
        {10, 0, 0, 1, 1.0101, TSweepRegime::Growing},
        {10, 0, 0, 1, 1.01, TSweepRegime::StickSlip},  // exactly 1 % is not growth
        {10, 0, -50, 1, 0.9899, TSweepRegime::Decaying},
        {10, 0, -50, 0, 0, TSweepRegime::Rest},
        {10, 1e6, -50, 1e-4, 1e-4, TSweepRegime::Rest},       // 1e-9 of (1 + |x_min|)
        {10, 1e6, -50, 1.1e-3, 1.1e-3, TSweepRegime::PureSlip},
        {10, 0, -0.1, 1, 1, TSweepRegime::StickSlip},         // within 1 % of the belt speed
        {10, 0, -0.1001, 1, 1, TSweepRegime::PureSlip},
        {0.5, 0, -0.01, 1, 1, TSweepRegime::StickSlip},       // at least 1 % of 1
        {0.5, 0, -0.0101, 1, 1, TSweepRegime::PureSlip},
        {-200, 0, -1.9, 1, 1, TSweepRegime::StickSlip},       // |v0|
        {-200, 0, -2.1, 1, 1, TSweepRegime::PureSlip},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyRegime(c.v0, c.xMin, c.wMax, c.a1, c.a2), c.expected)
            << c.v0 << " " << c.xMin << " " << c.wMax << " " << c.a1 << " " << c.a2;
}

}  // namespace
