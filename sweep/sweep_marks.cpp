/*
 * Computes the theory's marks from the parameters alone. Each mark returns nullopt when the two
 * predicates below reject the parameters.
 */
#include "sweep/sweep_marks.h"

#include <cmath>

#include "model/oscillator.h"

namespace {

bool Oscillates(const TModelParams& p) { return p.SpringConstant > 0 && p.Mass > 0; }

// The friction falls and then rises with the sliding speed.
bool FallsThenRises(const TModelParams& p) { return Oscillates(p) && p.CoefA > 0 && p.CoefB > 0; }

}  // namespace

std::optional<double> EquilibriumPosition(const TModelParams& p, double v0)
{
    if (!Oscillates(p)) return std::nullopt;
    // Spring force balances the friction at relative velocity -v0, that is, with the mass at rest
    // against the moving belt.
    return -FrictionValue(p, -v0) / p.SpringConstant;
}

std::optional<double> InstabilitySpeed(const TModelParams& p)
{
    if (!FallsThenRises(p)) return std::nullopt;
    return std::sqrt(p.CoefA / (3 * p.CoefB));
}

std::optional<double> AveragedAmplitude(const TModelParams& p, double v0)
{
    if (!FallsThenRises(p)) return std::nullopt;
    const double excess = p.CoefA - 3 * p.CoefB * v0 * v0;
    // The negated tests here and below also turn a NaN into nullopt.
    if (!(excess >= 0)) return std::nullopt;
    const double omega = std::sqrt(p.SpringConstant / p.Mass);
    const double amplitude = std::sqrt(4 * excess / (3 * p.CoefB)) / omega;
    if (!(amplitude < v0 / omega)) return std::nullopt;
    return amplitude;
}

std::optional<double> StickSlipSpeed(const TModelParams& p)
{
    if (!FallsThenRises(p)) return std::nullopt;
    return std::sqrt(4 * p.CoefA / (15 * p.CoefB));
}
