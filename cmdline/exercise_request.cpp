#include "cmdline/exercise_request.h"

std::optional<TSweepRequest> ReadSweepRequestOf(const TExercise& exercise, TMessageBox& box)
{
    const TSweepTexts texts{exercise.SweepTexts[0], exercise.SweepTexts[1], exercise.SweepTexts[2],
                            exercise.SweepTexts[3]};
    // SweepModeValues numbers the modes in the order of TSweepMode.
    return ReadSweepRequest(exercise.Fields, texts, static_cast<TSweepMode>(exercise.SweepMode), box);
}
