#pragma once
#include <string_view>

#include "model/model_params.h"
#include "runs/ports.h"
#include "runs/sim_state.h"

inline constexpr std::string_view HeaderLine = "čas, súradnica, rýchlosť, f()";

// "Vykresli": reads and checks the fields, integrates all steps from rest,
// writes the parameter block, header and one row per step, one point per step
// to each chart slot.
void RunFull(const TFieldTexts& texts, const TRunPorts& ports);

// "Krokuj": shows one more index of the current step sequence.
void RunStep(const TFieldTexts& texts, const TRunPorts& ports);

// What a front end may do to the simulation state besides running:
// start the next "Krokuj" over (any edit of a field does this) ...
void RestartStepSequence();
// ... and set the parameters the fields show at start-up.
void ResetToStartValues();

// The parameters the last "Vykresli" or "Krokuj" read (as far as it read
// them); the start values before any.
const TModelParams& CurrentParams();

// The states of the last run, read-only, for views that replay what the
// charts show (index i is the charts' i-th point, 0 the rest it starts from).
const TTrajectory& LastTrajectory();
