// The settled motion at a speed of a sweep: a continuation of the row's end
// state equal to the program's own run bit for bit (times included), the
// period where the answer is known, the share stuck in stick-slip and pure
// slip, a speed that decays to rest, an overflow, and the CSV.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/param_table.h"
#include "runs/memory_sinks.h"
#include "runs/runs.h"
#include "runs/sim_state.h"
#include "scalar_reference.h"
#include "sweep/settled_motion.h"
#include "sweep/settled_motion_table.h"
#include "sweep/sweep_marks.h"

namespace {

using scalar_reference::Same;

TModelParams Params(double mass = 1, double spring = 1, double a = 0.002, double b = 0.000001, double c = 4)
{
    TModelParams p = StartParams();
    p.Mass = mass, p.SpringConstant = spring, p.CoefA = a, p.CoefB = b, p.CoefC = c;
    return p;
}

// The row of one speed of a sweep from rest with `steps` steps per speed.
TSweepRow RowOf(const TModelParams& params, double speed, std::int32_t steps)
{
    TSweepRequest request = MakeSweepRequest(params, {speed, speed + 1, 2, steps, TSweepMode::FromRest});
    return RunSweep(request).front();
}

TSettledMotion MotionOf(const TModelParams& params, double speed, std::int32_t steps)
{
    const TSweepRequest request = MakeSweepRequest(params, {speed, speed + 1, 2, steps, TSweepMode::FromRest});
    return SettledMotionOf(request, RunSweep(request).front());
}

// The states shown are those of "Vykresli" with 1000 steps at that speed,
// times included: the sweep's 500 steps and the continuation make one run.
TEST(SettledMotion, EqualsTheProgramsOwnRunContinuedBitForBit)
{
    const TSettledMotion m = MotionOf(Params(), 10, 500);
    ASSERT_TRUE(m.Error.empty()) << m.Error;
    ASSERT_TRUE(m.Periodic);
    const std::int64_t last = m.FirstStep + std::int64_t(m.T.size()) - 1;
    ASSERT_GT(m.FirstStep, 500);
    ASSERT_LE(last, MaxSteps);

    ResetSimulationState();
    TMemoryLog log;
    TMemoryCharts charts;
    TRecordingBox box;
    TFieldTexts texts = StartFieldTexts();
    texts[0] = "1000";
    RunFull(texts, {log, charts, box});
    ASSERT_TRUE(box.Shown.empty());
    const TTrajectory& run = Sim.Trajectory;
    for (std::size_t i = 0; i < m.T.size(); ++i) {
        const std::size_t n = std::size_t(m.FirstStep) + i;
        ASSERT_TRUE(Same(m.T[i], run.Time[n])) << n;
        ASSERT_TRUE(Same(m.X[i], run.Position[n])) << n;
        ASSERT_TRUE(Same(m.V[i], run.Velocity[n])) << n;
    }
    // Three whole periods from an upward crossing of x* to the fourth.
    const double rest = *EquilibriumPosition(m.Params, 10);
    EXPECT_EQ(m.RestPosition, rest);
    EXPECT_TRUE(run.Position[m.FirstStep - 1] < rest && m.X.front() >= rest);
    EXPECT_TRUE(run.Position[last - 1] < rest && m.X.back() >= rest);
    int crossings = 0;
    for (std::size_t i = 1; i < m.X.size(); ++i) crossings += m.X[i - 1] < rest && m.X[i] >= rest;
    EXPECT_EQ(crossings, SettledPeriods);
}

// Far past a run's 1000 steps, against the scalar integrator from the row's
// end state; a mass of 3 takes the division, not the lanes' reciprocal.
TEST(SettledMotion, EqualsTheScalarIntegratorFromTheRowsEndState)
{
    for (const double mass : {1.0, 3.0}) {
        const TModelParams params = MakeSweepRequest(Params(mass), {10, 11, 2, 20000, TSweepMode::FromRest}).Params;
        const TSweepRow row = RowOf(params, 10, 20000);
        const TSettledMotion m = SettledMotionOf(params, 20000, row);
        ASSERT_TRUE(m.Periodic) << mass;
        const std::int64_t steps = m.FirstStep - 20000 + std::int64_t(m.T.size()) - 1;
        const auto reference = scalar_reference::Integrate(params, 10, row.EndX, row.EndV, std::int32_t(steps));
        ASSERT_TRUE(reference.Error.empty());
        for (std::size_t i = 0; i < m.T.size(); ++i) {
            const std::size_t at = std::size_t(m.FirstStep - 20000 - 1) + i;
            ASSERT_TRUE(Same(m.X[i], reference.X[at]) && Same(m.V[i], reference.V[at])) << mass << " " << i;
        }
    }
}

// Without friction the mass swings at its own frequency: T = 2 pi sqrt(m / k).
TEST(SettledMotion, WithoutFrictionThePeriodIsTheSpringsOwn)
{
    const TModelParams params = Params(2, 0.5, 0, 0, 0);
    TSweepRow row;
    row.Speed = 5;
    row.Regime = TSweepRegime::PureSlip;
    row.EndX = 1;
    row.EndV = 0;
    const TSettledMotion m = SettledMotionOf(MakeSweepRequest(params, {5, 6, 2, 100, TSweepMode::FromRest}), row);
    ASSERT_TRUE(m.Periodic);
    EXPECT_NEAR(m.Period, 2 * std::numbers::pi * std::sqrt(2 / 0.5), params.StepSize);
    EXPECT_NEAR(m.Amplitude, 1, 1e-3);
    EXPECT_EQ(m.StuckShare, 0);
    EXPECT_EQ(m.AveragedAmplitude, std::nullopt);  // no friction law to average
}

// With the start values the mass sticks at 10 m/s and slides at 24 m/s,
// where the averaging estimate stands beside the measured amplitude.
TEST(SettledMotion, SticksInStickSlipAndNeverInPureSlip)
{
    const TSettledMotion stickSlip = MotionOf(Params(), 10, 100000);
    ASSERT_TRUE(stickSlip.Periodic);
    // Just past the belt speed: the cycle grazes it, and sticks a little while.
    EXPECT_GT(stickSlip.StuckShare, 0);
    EXPECT_LT(stickSlip.StuckShare, 0.5);
    EXPECT_EQ(stickSlip.AveragedAmplitude, std::nullopt);
    EXPECT_GT(stickSlip.Amplitude, 5);

    const TSettledMotion pureSlip = MotionOf(Params(), 24, 400000);
    ASSERT_TRUE(pureSlip.Periodic);
    EXPECT_EQ(pureSlip.StuckShare, 0);
    EXPECT_NEAR(pureSlip.Period, 2 * std::numbers::pi, 0.1);
    ASSERT_TRUE(pureSlip.AveragedAmplitude.has_value());
    EXPECT_NEAR(pureSlip.Amplitude, *pureSlip.AveragedAmplitude, 0.1 * *pureSlip.AveragedAmplitude);
    for (std::size_t i = 0; i < pureSlip.V.size(); ++i) EXPECT_EQ(pureSlip.Stuck[i], 0);
}

// A friction that rises with the sliding speed damps the motion: it comes to
// rest at x*, no upward crossing comes, and the last steps are shown.
TEST(SettledMotion, ASpeedThatDecaysToRestShowsTheLastSteps)
{
    for (const double a : {-1.0, -0.5}) {  // overdamped; underdamped, long at rest when the sweep ends
        const TModelParams params = Params(1, 1, a, a == -1 ? 1 : 0.000001);
        const TSettledMotion m = MotionOf(params, 1, 5000);
        ASSERT_TRUE(m.Error.empty()) << a;
        EXPECT_FALSE(m.Periodic) << a;
        EXPECT_EQ(m.T.size(), std::size_t(SettledFallbackStates)) << a;
        EXPECT_EQ(m.FirstStep, 5000 + SettledMaxSteps - SettledFallbackStates + 1) << a;
        EXPECT_LT(m.Amplitude, 1e-9) << a;
        EXPECT_NEAR(m.X.back(), *m.RestPosition, 1e-9) << a;
        EXPECT_EQ(m.StuckShare, 0) << a;
    }
}

// A value beyond the double range, in the row or on the way: the error's
// message, nothing shown.
TEST(SettledMotion, AnOverflowGivesItsMessageAndNoStates)
{
    TSweepRow failed;
    failed.Speed = 3;
    failed.Regime = TSweepRegime::Error;
    failed.Message = std::string(MsgOverflow);
    failed.EndX = std::numeric_limits<double>::infinity();
    const TSettledMotion fromRow = SettledMotionOf(Params(), 1000, failed);
    EXPECT_EQ(fromRow.Error, MsgOverflow);
    EXPECT_TRUE(fromRow.T.empty());

    // A negative spring pushes the mass away ever faster.
    const TSettledMotion onTheWay = MotionOf(Params(1, -1), 10, 100);
    EXPECT_EQ(onTheWay.Error, MsgOverflow);
    EXPECT_TRUE(onTheWay.X.empty());
    EXPECT_EQ(SettledMotionCsv(onTheWay), "t,x,v,stuck\r\n");
    EXPECT_EQ(SettledMotionReadouts(onTheWay), std::vector<std::string>{"chyba: Floating point overflow"});
}

TEST(SettledMotion, CsvHasEveryStateInItsShortestText)
{
    TSettledMotion m;
    m.T = {10000.1, 1e-300, -0.0};
    m.X = {3.981, -12.5, 2};
    m.V = {10, 0.1 + 0.2, -7e22};
    m.Stuck = {1, 0, 0};
    EXPECT_EQ(SettledMotionCsv(m), "t,x,v,stuck\r\n"
                                   "10000.1,3.981,10,1\r\n"
                                   "1e-300,-12.5,0.30000000000000004,0\r\n"
                                   "-0,2,-7e+22,0\r\n");
}

TEST(SettledMotion, ReadoutsNameThePeriodAmplitudeShareAndEstimate)
{
    TSettledMotion m;
    m.Params.TransportVelocity = 24;
    m.Periodic = true;
    m.Period = 6.2831853;
    m.Amplitude = 18.73;
    m.StuckShare = 0;
    m.AveragedAmplitude = 19.0438;
    EXPECT_EQ(SettledMotionHeading(m), "Ustálený pohyb pri v₀ = 24 m/s");
    EXPECT_EQ(SettledMotionReadouts(m), (std::vector<std::string>{
                                            "perióda T = 6.28319 s",
                                            "amplitúda (x_max − x_min)/2 = 18.73 m",
                                            "unášaná pásom: 0 % periódy",
                                            "A(v₀) podľa metódy stredovania = 19.0438 m",
                                        }));
    m.Periodic = false;
    m.AveragedAmplitude.reset();
    m.StuckShare = 0.25;
    EXPECT_EQ(SettledMotionReadouts(m)[0], "tri celé periódy nenastali do 200000 krokov: posledných 2000 krokov");
    EXPECT_EQ(SettledMotionReadouts(m)[2], "unášaná pásom: 25 % krokov");
}

}  // namespace
