#include <gtest/gtest.h>

#include "error_of.h"
#include "model/oscillator.h"
#include "model/param_table.h"

namespace {

// The start values (a = 0.002, b = 1e-6, c = 4, v0 = 10, m = 1, k = 1) with
// the spring ratio a run forms from them.
TModelParams StartValues()
{
    TModelParams p = StartParams();
    p.SpringRatio = SpringRatioOf(p.SpringConstant, p.Mass);
    return p;
}

TEST(Oscillator, FrictionWithStartCoefficients)
{
    const TModelParams p = StartValues();
    const std::pair<double, double> cases[] = {
        {-10, -3.981}, {0, -4}, {10, 3.981}, {-1, -3.998001}, {1, 3.998001},
    };
    for (const auto& [w, f] : cases) EXPECT_DOUBLE_EQ(FrictionValue(p, w), f) << "w=" << w;
}

// Worked out by hand: w = v - 10, f(w) = -0.002 w + 1e-6 w^3 +/- 4, and
// x'' = -f(w)/m - (k/m) x.
TEST(Oscillator, AccelerationWorkedOutByHand)
{
    struct Case {
        double Mass, SpringConstant, T, X, V, Expected;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0, 3.981},            // w = -10: f = 0.02 - 0.001 - 4
        {1, 1, 0, 0, 20, -3.981},          // w = 10
        {1, 1, 5, 0, 0, 3.981},            // the time takes no part
        {1, 1, 0, 0, 10, 4},               // w = 0 counts as negative: f = -4
        {1, 1, 0, 0.5, 12, -4.496008},     // w = 2: f = -0.004 + 0.000008 + 4, minus x
        {1, 1, 0, -7.25, -3, 11.226197},   // w = -13: f = 0.026 - 0.002197 - 4, plus 7.25
        {2, 1, 0, 1, 0, 1.4905},           // 3.981 / 2 - 0.5 * 1: the spring term is k/m x
        {2, 3, 0, 2, 0, -1.0095},          // 3.981 / 2 - 1.5 * 2
    };
    for (const Case& c : cases) {
        TModelParams p = StartParams();
        p.Mass = c.Mass;
        p.SpringConstant = c.SpringConstant;
        p.SpringRatio = SpringRatioOf(p.SpringConstant, p.Mass);
        EXPECT_DOUBLE_EQ(Acceleration(p, c.T, c.X, c.V), c.Expected)
            << "m=" << c.Mass << " k=" << c.SpringConstant << " x=" << c.X << " v=" << c.V;
    }
}

TEST(Oscillator, SpringRatioDivisionErrors)
{
    const auto message = [](double k, double m) { return ErrorOf([&] { SpringRatioOf(k, m); }); };
    EXPECT_EQ(message(1, 0), "Floating point division by zero");
    EXPECT_EQ(message(0, 0), "Invalid floating point operation");
    EXPECT_EQ(message(1000, 1e-310), "Floating point overflow");
    EXPECT_EQ(message(1, -1), "");
}

TEST(Oscillator, HugeCubicTermOverflows)
{
    TModelParams p = StartValues();
    EXPECT_EQ(ErrorOf([&] { FrictionValue(p, 1e200); }), "Floating point overflow");
    p.CoefB = -1;
    EXPECT_EQ(ErrorOf([&] { Acceleration(p, 0, 0, 1e150); }), "Floating point overflow");
}

}  // namespace
