#include "cmdline/exercise_request.h"

namespace {

TSweepTexts SweepTextsOf(const TExercise& exercise)
{
    return {exercise.SweepTexts[0], exercise.SweepTexts[1], exercise.SweepTexts[2], exercise.SweepTexts[3]};
}

// SweepModeValues numbers the modes in the order of TSweepMode.
TSweepMode SweepModeOf(const TExercise& exercise) { return static_cast<TSweepMode>(exercise.SweepMode); }

}  // namespace

std::optional<TSweepRequest> ReadSweepRequestOf(const TExercise& exercise, TMessageBox& box)
{
    return ReadSweepRequest(exercise.Fields, SweepTextsOf(exercise), SweepModeOf(exercise), box);
}

std::optional<TMapRequest> ReadMapRequestOf(const TExercise& exercise, TMessageBox& box)
{
    // MapParamNames numbers the parameters as the exercise does.
    const TMapTexts map{exercise.MapTexts[0], exercise.MapTexts[1], exercise.MapTexts[2]};
    return ReadMapRequest(exercise.Fields, SweepTextsOf(exercise), SweepModeOf(exercise),
                          std::size_t(exercise.MapParam), map, box);
}
