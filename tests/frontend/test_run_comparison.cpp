// The rest state and the texts that compare runs, as both front ends show them.
#include <gtest/gtest.h>

#include "frontend/run_comparison.h"
#include "model/param_table.h"
#include "model/rest_state.h"

namespace {

TModelParams With(double v0, double a, double b, double k = 1, double m = 1)
{
    TModelParams p = StartParams();
    p.TransportVelocity = v0;
    p.CoefA = a;
    p.CoefB = b;
    p.SpringConstant = k;
    p.Mass = m;
    return p;
}

TEST(RestState, PositionAndStabilityFollowTheFrictionLawAtTheBeltSpeed)
{
    struct TCase {
        const char* Name;
        TModelParams Params;
        double Position;
        TRestStability Stability;
        const char* Text;
    };
    const TCase cases[] = {
        {"start values: the law falls at 10", With(10, 0.002, 1e-6), 3.981, TRestStability::Unstable,
         "rovnováha x* = 3.981, nestabilná: kmity narastajú"},
        {"beyond v_H: it rises", With(28, 0.002, 1e-6), 3.965952, TRestStability::Stable,
         "rovnováha x* = 3.965952, stabilná: kmity doznievajú"},
        {"a = 0: rising cubic", With(10, 0, 1e-6), 4.001, TRestStability::Stable,
         "rovnováha x* = 4.001, stabilná: kmity doznievajú"},
        {"b = 0: falling line", With(10, 0.002, 0), 3.98, TRestStability::Unstable,
         "rovnováha x* = 3.98, nestabilná: kmity narastajú"},
        {"a = b = 0: flat", With(10, 0, 0), 4, TRestStability::Neutral,
         "rovnováha x* = 4, na hranici stability: kmity sa nemenia"},
        {"negative b: falls faster", With(10, 0.002, -1e-6), 3.979, TRestStability::Unstable,
         "rovnováha x* = 3.979, nestabilná: kmity narastajú"},
        {"stiffer spring", With(10, 0.002, 1e-6, 2), 1.9905, TRestStability::Unstable,
         "rovnováha x* = 1.9905, nestabilná: kmity narastajú"},
        {"belt backwards: +c", With(-10, 0.002, 1e-6), -3.981, TRestStability::Unstable,
         "rovnováha x* = -3.981, nestabilná: kmity narastajú"},
    };
    for (const TCase& c : cases) {
        const auto rest = RestStateOf(c.Params);
        ASSERT_TRUE(rest.has_value()) << c.Name;
        EXPECT_NEAR(rest->Position, c.Position, 1e-12) << c.Name;
        EXPECT_EQ(rest->Stability, c.Stability) << c.Name;
        EXPECT_EQ(RestStateText(*rest), c.Text) << c.Name;
    }
    // No spring, a negative spring or no mass: nothing holds the mass at rest.
    for (const TModelParams& p : {With(10, 0.002, 1e-6, 0), With(10, 0.002, 1e-6, -1), With(10, 0.002, 1e-6, 1, 0)})
        EXPECT_FALSE(RestStateOf(p).has_value());
}

TEST(PreviousRunLegend, NamesUpToTwoDifferingParametersByTheirSymbols)
{
    const TModelParams start = StartParams();
    TModelParams faster = start;
    faster.TransportVelocity = 24;
    EXPECT_EQ(PreviousRunLegend(start, faster), "v₀ = 10 → 24");
    EXPECT_EQ(PreviousRunLegend(start, start), "predchádzajúci beh");
    TModelParams two = faster;
    two.StepCount = 1000;
    EXPECT_EQ(PreviousRunLegend(start, two), "N = 500 → 1000, v₀ = 10 → 24");
    TModelParams three = two;
    three.CoefB = 2e-6;
    EXPECT_EQ(PreviousRunLegend(start, three), "N = 500 → 1000, v₀ = 10 → 24, …");
    TModelParams small = start;
    small.StepSize = 0.05;
    EXPECT_EQ(PreviousRunLegend(start, small), "h = 0.1 → 0.05");
    // The derived spring ratio is no parameter of the fields.
    TModelParams ratio = start;
    ratio.SpringRatio = 7;
    EXPECT_EQ(PreviousRunLegend(start, ratio), "predchádzajúci beh");
}

}  // namespace
