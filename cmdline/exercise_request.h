#pragma once
// An exercise's texts as the analysis reads them.
#include <optional>

#include "frontend/exercise_values.h"
#include "sweep/map_request.h"
#include "sweep/sweep_request.h"

// ReadSweepRequest on the exercise's fields, sweep inputs and mode: nullopt
// after the range message through `box`; throws TAppError as it does.
std::optional<TSweepRequest> ReadSweepRequestOf(const TExercise& exercise, TMessageBox& box);

// ReadMapRequest on those and the map's parameter and inputs, the same way.
std::optional<TMapRequest> ReadMapRequestOf(const TExercise& exercise, TMessageBox& box);
