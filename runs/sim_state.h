#pragma once
// The one simulation state of the program: module-level, like its one window.
// Only the runs write it; a front end changes it through RestartStepSequence
// and ResetToStartValues (runs/runs.h) and never names the record.
#include <array>
#include <cstdint>

#include "model/model_params.h"

inline constexpr int MaxSteps = 1000;
using TTable = std::array<double, MaxSteps + 1>;

struct TTrajectory {
    TTable Time{};
    TTable Position{};
    TTable Velocity{};
    TTable RelVelocity{};
    TTable Friction{};
};

struct TSimulationState {
    TModelParams Params;
    std::int32_t StepIndex = 0;  // last index the step sequence showed, 0 for none
    TTrajectory Trajectory;
};

extern TSimulationState Sim;

// The whole record back to how the program starts (tests use this between cases).
void ResetSimulationState();
