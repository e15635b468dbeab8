/*
 * Tests the closed-form marks: the instability speed v_H, the stick-slip speed v_S, the averaged
 * pure-slip amplitude and the equilibrium position. Each returns nullopt where the parameters
 * leave it undefined. The cases start from the start values and change them through With.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "model/param_table.h"
#include "sweep/sweep_marks.h"

namespace {

// Defaults k = 1, m = 1 and c = 4 leave only a and b to set in most cases.
TModelParams With(double a, double b, double k = 1, double m = 1, double c = 4)
{
    TModelParams p = StartParams();
    p.CoefA = a, p.CoefB = b, p.SpringConstant = k, p.Mass = m, p.CoefC = c;
    return p;
}

struct MarkCase {
    const char* name;
    TModelParams params;
    // An empty optional means the function must return no value for that case.
    std::optional<double> vH, vS;
};

TEST(SweepMarks, InstabilityAndStickSlipSpeeds)
{
    // For a = 0.75 and b = 0.25: v_H = sqrt(a / (3b)) = sqrt(1) = 1, and v_S = sqrt(4a / (15b)) =
    // sqrt(3 / 3.75) = sqrt(0.8).
    const MarkCase cases[] = {
        // sqrt(0.002 / 3e-6) and sqrt(0.008 / 1.5e-5)
        {"start values", StartParams(), 25.819888974716115, 23.094010767585033},
        {"stiffer and heavier: the speeds do not depend on k and m", With(0.002, 1e-6, 4, 9), 25.819888974716115,
         23.094010767585033},
        {"a = 3b: v_H = 1", With(0.75, 0.25), 1, std::sqrt(0.8)},
        {"a = 0: friction never falls", With(0, 1e-6), std::nullopt, std::nullopt},
        {"a < 0", With(-0.002, 1e-6), std::nullopt, std::nullopt},
        {"b = 0: never rises again", With(0.002, 0), std::nullopt, std::nullopt},
        {"b < 0", With(0.002, -1e-6), std::nullopt, std::nullopt},
        {"no spring", With(0.002, 1e-6, 0), std::nullopt, std::nullopt},
        {"negative mass", With(0.002, 1e-6, 1, -1), std::nullopt, std::nullopt},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> vH = InstabilitySpeed(c.params), vS = StickSlipSpeed(c.params);
        // Presence is asserted first, so a case with a missing value stops before it is
        // dereferenced.
        ASSERT_EQ(vH.has_value(), c.vH.has_value());
        ASSERT_EQ(vS.has_value(), c.vS.has_value());
        if (vH) {
            EXPECT_DOUBLE_EQ(*vH, *c.vH);
        }
        if (vS) {
            EXPECT_DOUBLE_EQ(*vS, *c.vS);
        }
    }
}

TEST(SweepMarks, AveragedAmplitude)
{
    const TModelParams start = StartParams();
    struct Case {
        const char* name;
        TModelParams params;
        double v0;
        std::optional<double> amplitude;
    };
    // Worked example at 24.5: 3e-6 * 600.25 = 0.00180075, and 0.002 minus that is 0.00019925.
    // Times 4 and divided by 3e-6 gives 265.67, whose root is 16.30. At 23 the same steps give
    // 23.47, more than the belt speed, so that case returns none.
    const Case cases[] = {
        // sqrt(4 (0.002 - 3e-6 * 24.5^2) / 3e-6)
        {"pure slip at 24.5", start, 24.5, 16.299284237863542},
        {"omega = 2 halves it", With(0.002, 1e-6, 4), 24.5, 16.299284237863542 / 2},
        {"at v_H the amplitude is 0", With(0.75, 0.25), 1, 0},
        {"above v_H there is none", start, 26, std::nullopt},
        // Below v_S the estimate reaches the belt speed: stick-slip instead.
        {"just above v_S", start, 23.1, 23.07003828923278},
        {"below v_S", start, 23, std::nullopt},
        {"belt running backwards", start, -24.5, std::nullopt},
        {"a = 0", With(0, 1e-6), 1, std::nullopt},
        {"b = 0", With(0.002, 0), 1, std::nullopt},
        {"b < 0", With(0.002, -1e-6), 1, std::nullopt},
        {"k = 0", With(0.002, 1e-6, 0), 24.5, std::nullopt},
        {"m < 0", With(0.002, 1e-6, 1, -2), 24.5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> a = AveragedAmplitude(c.params, c.v0);
        ASSERT_EQ(a.has_value(), c.amplitude.has_value());
        if (a) {
            // An absolute tolerance of 1e-3.
            EXPECT_NEAR(*a, *c.amplitude, 1e-3);
        }
    }
}

TEST(SweepMarks, Equilibrium)
{
    struct Case {
        const char* name;
        TModelParams params;
        double v0;
        std::optional<double> x;
    };
    // At 10 with the start values: (4 - 0.002 * 10 + 1e-6 * 1000) / 1 = 3.981. A spring of 2
    // halves that.
    const Case cases[] = {
        // (c - a v0 + b v0^3) / k
        {"start values at 10", StartParams(), 10, 4 - 0.02 + 0.001},
        {"stiffer spring", With(0.002, 1e-6, 2), 10, (4 - 0.02 + 0.001) / 2},
        {"without a and b", With(0, 0, 1, 1, 3), 7, 3},
        {"belt backwards: friction pushes the other way", StartParams(), -10, -(4 - 0.02 + 0.001)},
        // At rest w = -0 counts as negative, as FrictionValue has it.
        {"belt at rest", StartParams(), 0, 4},
        {"no spring", With(0.002, 1e-6, 0), 10, std::nullopt},
        {"negative spring", With(0.002, 1e-6, -1), 10, std::nullopt},
        {"negative mass", With(0.002, 1e-6, 1, -1), 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> x = EquilibriumPosition(c.params, c.v0);
        ASSERT_EQ(x.has_value(), c.x.has_value());
        if (x) {
            // The tolerance of 1e-12 allows only rounding in the closed form.
            EXPECT_NEAR(*x, *c.x, 1e-12);
        }
    }
}

}  // namespace
