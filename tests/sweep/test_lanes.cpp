/*
 * Tests that the grouped lane integrator and the sweep built on it agree with the scalar reference
 * integrator under scalar_reference::Same. LaneCases drive AdvanceStates one step per call against
 * scalar_reference::Integrate, including an odd lane count, backward steps, a moving start and one
 * overflowing speed. SweepCases drive RunSweep against ScalarRows, which chains end states the way
 * the continued modes do. Further tests check that chunked advancing matches single steps, that an
 * overflow marks only its own speed, and that thread counts and part ranges give the same rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "model/param_table.h"
#include "sweep/lanes.h"
#include "sweep/scalar_reference.h"
#include "sweep/sweep.h"

using scalar_reference::Same;

namespace {

// Applies the optional change to the start values, then recomputes SpringRatio from the changed
// spring constant and mass. Without that step the ratio would still hold the start values.
TModelParams Params(const std::function<void(TModelParams&)>& change = {})
{
    TModelParams p = StartParams();
    if (change) change(p);
    p.SpringRatio = SpringRatioOf(p.SpringConstant, p.Mass);
    return p;
}

struct LaneCase {
    const char* name;
    TModelParams params;
    std::vector<double> speeds;  // odd counts leave a partly filled group
    double x0 = 0, v0 = 0;
    // SIZE_MAX means no speed fails. The test asserts that exactly the speed at this index has a
    // nonempty Error.
    std::size_t failing = SIZE_MAX;  // the one speed whose run overflows
};

std::vector<LaneCase> LaneCases()
{
    std::vector<double> startSpeeds;
    // The 29 speeds run 1, 2.04, ..., 30.12, since 1 + 28 * 1.04 = 30.12.
    for (int i = 0; i < 29; ++i) startSpeeds.push_back(1 + i * 1.04);
    return {
        {"start values, 29 speeds (a full group and a part)", Params(), startSpeeds},
        {"mass 2.5 (a true division), spring 3, step 0.07", Params([](TModelParams& p) {
             p.Mass = 2.5, p.SpringConstant = 3, p.StepSize = 0.07;
         }),
         {-30, -2.5, 0, 0.5, 10, 25.5, 1000}},
        {"backward steps", Params([](TModelParams& p) { p.StepSize = -0.1; }),
         {10, 11.5, 13, 14.5, 16, 17.5, 19, 20.5, 22, 23.5, 25, 26.5, 28, 29.5, 31, 32.5, 34}},
        {"small step, mass 0.25, from a moving state", Params([](TModelParams& p) {
             // The two values after the speeds set the start state: x0 = 3 and v0 = -2.
             p.StepSize = 0.0123, p.Mass = 0.25, p.CoefA = 0.5, p.CoefB = 0.01, p.CoefC = 0;
         }),
         {0, 2, 4}, 3, -2},
        {"no friction law (a = b = c = 0)", Params([](TModelParams& p) { p.CoefA = p.CoefB = p.CoefC = 0; }),
         {-1, 0, 1, 2.5, 24}, 0.5, 0},
        {"negative mass and spring", Params([](TModelParams& p) { p.Mass = -2, p.SpringConstant = -5; }),
         {5, 10, 15}},
        {"overflow in one lane", Params([](TModelParams& p) { p.CoefB = -1e-6; }), {1, 2.5, 10, 30, 100, 300, 50, 5, 20},
         0, 0, 5},
    };
}

// Each speed is first integrated alone for 3000 steps. Then all lanes advance one step per call,
// and every lane is compared with its scalar trajectory after every step.
TEST(Lanes, EveryStepOfEveryLaneEqualsTheScalarRun)
{
    constexpr std::int32_t Steps = 3000;
    for (const LaneCase& c : LaneCases()) {
        SCOPED_TRACE(c.name);
        std::vector<scalar_reference::TTrajectoryPart> scalar;
        for (std::size_t i = 0; i < c.speeds.size(); ++i) {
            scalar.push_back(scalar_reference::Integrate(c.params, c.speeds[i], c.x0, c.v0, Steps));
            // Only the speed named by failing may end with an error, and it must. So a case whose
            // overflow lands on another speed fails here, before any lane is compared.
            ASSERT_EQ(scalar.back().Error.empty(), i != c.failing) << "speed " << c.speeds[i];
        }
        std::vector<double> x(c.speeds.size(), c.x0), v(c.speeds.size(), c.v0);
        for (std::int32_t step = 0; step < Steps; ++step) {
            AdvanceStates(c.params, c.speeds, x, v, 1);
            for (std::size_t i = 0; i < c.speeds.size(); ++i) {
                const auto& s = scalar[i];
                // s.X[step] is compared with the lane after step + 1 calls. Where step is at or
                // past the stored length, the scalar run has already stopped at its error.
                if (std::size_t(step) < s.X.size()) {
                    ASSERT_TRUE(Same(x[i], s.X[step]) && Same(v[i], s.V[step]))
                        << "speed " << c.speeds[i] << " step " << step + 1 << ": " << x[i] << " " << v[i]
                        << " against " << s.X[step] << " " << s.V[step];
                } else {
                    // From the failing step on, the lane's state is not finite.
                    ASSERT_FALSE(std::isfinite(x[i]) && std::isfinite(v[i])) << "step " << step + 1;
                }
            }
        }
    }
}

// The chunks add up to 1 + 7 + 333 + 4096 + 1 = 4438 steps. Both state sets start at 0, which
// equals this case's x0 and v0.
TEST(Lanes, LongChunksEqualSingleSteps)
{
    // Chunks of several lengths, so the state carried between calls is exact too.
    const LaneCase c = LaneCases()[1];
    std::vector<double> x1(c.speeds.size(), 0), v1 = x1, x2 = x1, v2 = x1;
    for (std::int64_t chunk : {1, 7, 333, 4096, 1}) {
        AdvanceStates(c.params, c.speeds, x1, v1, chunk);
        for (std::int64_t i = 0; i < chunk; ++i) AdvanceStates(c.params, c.speeds, x2, v2, 1);
        for (std::size_t i = 0; i < c.speeds.size(); ++i)
            ASSERT_TRUE(Same(x1[i], x2[i]) && Same(v1[i], v2[i])) << "chunk " << chunk << " speed " << c.speeds[i];
    }
}

// Speed, regime and message must match. The measured values and end state are compared only when
// the scalar row is not an error.
void ExpectSameRow(const TSweepRow& lane, const TSweepRow& scalar)
{
    SCOPED_TRACE(testing::Message() << "speed " << scalar.Speed);
    EXPECT_TRUE(Same(lane.Speed, scalar.Speed));
    EXPECT_EQ(lane.Regime, scalar.Regime);
    EXPECT_EQ(lane.Message, scalar.Message);
    if (scalar.Regime == TSweepRegime::Error) return;
    for (auto [a, b] : {std::pair{lane.XMin, scalar.XMin}, {lane.XMax, scalar.XMax}, {lane.WMax, scalar.WMax},
                        {lane.A1, scalar.A1}, {lane.A2, scalar.A2}, {lane.EndX, scalar.EndX}, {lane.EndV, scalar.EndV}})
        EXPECT_TRUE(Same(a, b)) << a << " against " << b;
}

struct SweepCase {
    const char* name;
    TModelParams params;
    TSweepSettings settings;
};

std::vector<SweepCase> SweepCases()
{
    // Builds TSweepSettings in one expression. The mode defaults to FromRest.
    const auto settings = [](double from, double to, int count, int steps, TSweepMode mode = TSweepMode::FromRest) {
        TSweepSettings s;
        s.From = from, s.To = to, s.Count = count, s.Steps = steps, s.Mode = mode;
        return s;
    };
    // Friction that falls ever faster: the fastest belt (200) runs away.
    const TModelParams overflowing = Params([](TModelParams& p) { p.CoefB = -1e-6; });
    return {
        {"start values, 37 speeds", Params(), settings(1, 30, 37, 3001)},
        {"fewest steps", Params(), settings(5, 25, 3, 10)},
        {"mass 3, backward steps", Params([](TModelParams& p) { p.Mass = 3, p.StepSize = -0.05; }),
         settings(-20, 20, 19, 1234)},
        {"overflow in one speed", overflowing, settings(1, 200, 5, 2000)},
        {"continued up", Params(), settings(20, 28, 9, 2500, TSweepMode::ContinuedUp)},
        {"continued down", Params(), settings(20, 28, 9, 2500, TSweepMode::ContinuedDown)},
        // The next speed starts from rest again, and finishes.
        {"continued down from an overflow", overflowing, settings(1, 200, 5, 2000, TSweepMode::ContinuedDown)},
    };
}

// The scalar rows of a sweep: from rest, or each speed from the last state of
// the one before it in sweep order (from rest again after a failed speed).
std::vector<TSweepRow> ScalarRows(const SweepCase& c)
{
    const std::vector<double> speeds = SweepSpeeds(c.settings.From, c.settings.To, c.settings.Count);
    std::vector<TSweepRow> rows(speeds.size());
    const bool down = c.settings.Mode == TSweepMode::ContinuedDown;
    double x = 0, v = 0;
    for (std::size_t n = 0; n < speeds.size(); ++n) {
        // ContinuedDown walks the rows from last to first; with 9 speeds, n = 0 gives i = 8. The
        // other modes go in index order.
        const std::size_t i = down ? speeds.size() - 1 - n : n;
        rows[i] = scalar_reference::Row(c.params, speeds[i], c.settings.Steps, x, v);
        // FromRest keeps x = v = 0 for every speed. The continued modes hand on the end state, or
        // rest after an Error row.
        if (c.settings.Mode != TSweepMode::FromRest) {
            const bool failed = rows[i].Regime == TSweepRegime::Error;
            x = failed ? 0 : rows[i].EndX;
            v = failed ? 0 : rows[i].EndV;
        }
    }
    return rows;
}

TEST(Lanes, SweepRowsEqualTheScalarRuns)
{
    for (const SweepCase& c : SweepCases()) {
        SCOPED_TRACE(c.name);
        const TSweepRequest request = MakeSweepRequest(c.params, c.settings);
        // No control object and two threads, so the rows must not depend on how the lanes are
        // shared out.
        const std::vector<TSweepRow> rows = RunSweep(request, nullptr, 2);
        const std::vector<TSweepRow> scalar = ScalarRows(c);
        ASSERT_EQ(rows.size(), scalar.size());
        for (std::size_t i = 0; i < rows.size(); ++i) ExpectSameRow(rows[i], scalar[i]);
    }
}

TEST(Lanes, OverflowMarksOnlyItsOwnSpeed)
{
    // Case 3 has b = -1e-6 and speeds from 1 to 200. Only the last, fastest speed may overflow.
    const SweepCase c = SweepCases()[3];
    const std::vector<TSweepRow> rows = RunSweep(MakeSweepRequest(c.params, c.settings));
    int errors = 0;
    for (const TSweepRow& row : rows) {
        if (row.Regime == TSweepRegime::Error) {
            ++errors;
            EXPECT_EQ(row.Message, "Floating point overflow");
        }
        // An error row still counts as Done, so the overflow does not leave its speed unfinished.
        EXPECT_TRUE(row.Done());
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(rows.back().Regime, TSweepRegime::Error);
}

TEST(Lanes, ThreadCountsAndPartsGiveTheSameRows)
{
    const SweepCase c = SweepCases()[0];
    const TSweepRequest request = MakeSweepRequest(c.params, c.settings);
    // The one-thread result is the reference for thread counts 0, 2, 3 and 8.
    const std::vector<TSweepRow> one = RunSweep(request, nullptr, 1);
    for (unsigned threads : {0u, 2u, 3u, 8u}) {
        const std::vector<TSweepRow> rows = RunSweep(request, nullptr, threads);
        for (std::size_t i = 0; i < rows.size(); ++i) ExpectSameRow(rows[i], one[i]);
    }
    // Parts as the page's workers would take them, with odd boundaries.
    for (auto [first, last] : {std::pair<std::size_t, std::size_t>{0, 5}, {5, 22}, {22, 37}, {36, 99}}) {
        // A part holds rows first to last - 1, clipped at 37. So {36, 99} gives one row, the last
        // of the sweep.
        const std::vector<TSweepRow> part = RunSweepPart(request, first, last);
        ASSERT_EQ(part.size(), std::min<std::size_t>(last, 37) - first);
        for (std::size_t i = 0; i < part.size(); ++i) ExpectSameRow(part[i], one[first + i]);
    }
}

}  // namespace
