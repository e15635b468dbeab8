#include "runs/sim_state.h"

#include "model/param_table.h"
#include "runs/runs.h"

TSimulationState Sim;

void RestartStepSequence() { Sim.StepIndex = 0; }

void ResetToStartValues()
{
    // The spring ratio is left alone: every run forms it anew.
    const double springRatio = Sim.Params.SpringRatio;
    Sim.Params = StartParams();
    Sim.Params.SpringRatio = springRatio;
}

void ResetSimulationState() { Sim = TSimulationState{}; }

const TModelParams& CurrentParams() { return Sim.Params; }

const TTrajectory& LastTrajectory() { return Sim.Trajectory; }
