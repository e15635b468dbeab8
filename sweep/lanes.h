#pragma once
// Many belt speeds integrated side by side, each lane through the step the
// scalar run takes (model/oscillator_law.h) on a vector of lanes, so every x
// and v equals the scalar run's bit for bit. The sweep (sweep.h) drives it;
// tests compare it with the scalar run.
#include <cstdint>
#include <span>

#include "model/model_params.h"
#include "model/oscillator_law.h"

// Speeds in one lane group: three vectors of eight (see lanes.cpp).
inline constexpr int GroupLanes = 24;

// What every lane shares, worked out once from the parameters.
struct TLaneConstants {
    // Step.Law.Mass holds 1/m where MassByReciprocal.
    TOscillatorStep<double> Step{};
    // Mass is a power of two whose reciprocal is a double: dividing by it and
    // multiplying by the reciprocal round the same exact quotient.
    bool MassByReciprocal = false;
};
TLaneConstants LaneConstantsOf(const TModelParams& params);

// A lane group between calls: speed, state and the running extremes of the
// measured states (x and w = v - v0) of each lane.
struct alignas(64) TLaneGroup {
    double V0[GroupLanes];
    double X[GroupLanes];
    double V[GroupLanes];
    double XMin[GroupLanes];
    double XMax[GroupLanes];
    double WMax[GroupLanes];
};

// One speed alone (the continued sweeps run speed after speed).
struct TLaneState {
    double V0 = 0, X = 0, V = 0, XMin = 0, XMax = 0, WMax = 0;
};

// Advances every lane by `steps` steps; with `measure`, each new state also
// updates the extremes. A value that leaves the double range does not stop
// a lane: its x and v stay non-finite from then on (see lanes.cpp), and the
// caller looks at them after the last step.
void AdvanceGroup(const TLaneConstants& k, TLaneGroup& group, bool measure, std::int64_t steps);
void AdvanceSingle(const TLaneConstants& k, TLaneState& state, bool measure, std::int64_t steps);

// x and v of each speed after `steps` steps from the given values, through the
// lane groups (a last group with fewer speeds is padded).
void AdvanceStates(const TModelParams& params, std::span<const double> speeds, std::span<double> x,
                   std::span<double> v, std::int64_t steps);
