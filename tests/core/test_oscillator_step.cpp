// The step that the sweep, and whatever else advances one state at a given
// belt speed, calls directly: the run's integration, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "error_of.h"
#include "model/integrator.h"
#include "model/oscillator.h"
#include "model/oscillator_law.h"
#include "model/param_table.h"

namespace {

TModelParams Current;
double CurrentAcceleration(double t, double x, double v) { return Acceleration(Current, t, x, v); }

bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

struct TStepCase {
    const char* Name;
    double StepSize, Speed, Mass, SpringConstant, CoefB;
    double X0, V0;
    bool Overflows;
};

constexpr TStepCase Cases[] = {
    {"start values", 0.1, 10, 1, 1, 1e-6, 0, 0, false},
    {"mass 2.5, spring 3, slow belt, from a moving state", 0.07, 2.5, 2.5, 3, 1e-6, 1.5, -4, false},
    {"backward steps, belt backwards", -0.1, -24, 1, 1, 1e-6, 0, 0, false},
    {"negative mass and spring", 0.05, 5, -2, -5, 1e-6, 0, 0, false},
    {"friction that falls ever faster", 0.1, 10, 1, 1, -1, 0, 0, true},
};

TModelParams ParamsOf(const TStepCase& c)
{
    TModelParams p = StartParams();
    p.StepSize = c.StepSize, p.TransportVelocity = c.Speed, p.Mass = c.Mass, p.SpringConstant = c.SpringConstant;
    p.CoefB = c.CoefB;
    p.SpringRatio = SpringRatioOf(p.SpringConstant, p.Mass);
    return p;
}

TEST(OscillatorStep, EqualsTheRunsIntegrationBitForBit)
{
    constexpr int Steps = 1000;
    for (const TStepCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        Current = ParamsOf(c);
        std::vector<double> X(Steps + 1, std::numeric_limits<double>::quiet_NaN()), V = X;
        const std::string runError = ErrorOf([&] {
            IntegrateRKN(CurrentAcceleration, X, V, 0, c.X0, c.V0, Current.StepSize, Steps);
        });

        const TOscillatorStep<double> k = OscillatorStepOf(Current);
        double x = c.X0, v = c.V0, uncheckedX = c.X0, uncheckedV = c.V0;
        int step = 1;
        for (; step <= Steps; ++step) {
            OscillatorStep<TCheckNothing>(k, uncheckedX, uncheckedV, c.Speed);
            const std::string error = ErrorOf([&] { OscillatorStep<TCheckEachValue>(k, x, v, c.Speed); });
            if (!error.empty()) {
                // The run stopped at this very step, with the same message,
                // and the unchecked step's state is no longer finite.
                EXPECT_EQ(error, runError);
                EXPECT_TRUE(std::isnan(X[step]));
                EXPECT_FALSE(std::isfinite(uncheckedX) && std::isfinite(uncheckedV));
                break;
            }
            ASSERT_TRUE(Same(x, X[step]) && Same(v, V[step])) << "step " << step;
            ASSERT_TRUE(Same(uncheckedX, x) && Same(uncheckedV, v)) << "step " << step;
        }
        EXPECT_EQ(runError.empty(), !c.Overflows);
        EXPECT_EQ(step <= Steps, c.Overflows);
    }
}

}  // namespace
