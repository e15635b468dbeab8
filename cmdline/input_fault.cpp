/*
 * Finds which key a reading's message belongs to without repeating any check. FirstInputFault runs
 * the reading on the whole exercise. It then rebuilds the exercise key by key, in ExerciseKeys
 * order, copying only the taken keys, until the reading returns the same message. ReadAsRun,
 * ReadAsSweep and ReadAsMap are the readings; each returns the box's first message or a
 * TAppError's message, or "" when the texts pass.
 */
#include "cmdline/input_fault.h"

#include "cmdline/exercise_request.h"
#include "model/app_error.h"
#include "model/check_ranges.h"
#include "runs/memory_sinks.h"

namespace {

// The value of `key` in `from`, put into `to`.
void CopyValue(const TExerciseKey& key, const TExercise& from, TExercise& to)
{
    switch (key.Kind) {
    case TExerciseKeyKind::Field: to.Fields[key.Index] = from.Fields[key.Index]; break;
    case TExerciseKeyKind::SweepInput: to.SweepTexts[key.Index] = from.SweepTexts[key.Index]; break;
    case TExerciseKeyKind::SweepMode: to.SweepMode = from.SweepMode; break;
    case TExerciseKeyKind::SweepView: to.SweepView = from.SweepView; break;
    case TExerciseKeyKind::MapParam: to.MapParam = from.MapParam; break;
    case TExerciseKeyKind::MapInput: to.MapTexts[key.Index] = from.MapTexts[key.Index]; break;
    }
}

// Compares addresses, not names: Taken holds pointers into the ExerciseKeys table.
bool WasTaken(const TExercise& exercise, const TExerciseKey& key)
{
    for (const TExerciseKey* taken : exercise.Taken)
        if (taken == &key) return true;
    return false;
}

template <class Read>
std::string MessageOfReading(Read&& read)
{
    // Turns a thrown TAppError into its message, so a thrown fault and a box message compare alike
    // as text.
    try {
        return read();
    } catch (const TAppError& error) {
        return error.Message();
    }
}

}  // namespace

std::optional<TInputFault> FirstInputFault(const TExercise& exercise, const TExerciseReading& read)
{
    const std::string message = read(exercise);
    if (message.empty()) return std::nullopt;
    // Keys not yet copied keep the values of a default TExercise.
    TExercise partial;
    for (const TExerciseKey& key : ExerciseKeys()) {
        if (!WasTaken(exercise, key)) continue;
        CopyValue(key, exercise, partial);
        // When the third taken key is at fault, the first two copies give "" or another message,
        // and the third reproduces the message, naming that key.
        if (read(partial) == message) return TInputFault{&key, message};
    }
    // Null when no prefix of the taken keys reproduces the exact message.
    return TInputFault{nullptr, message};
}

std::string ReadAsRun(const TExercise& exercise)
{
    return MessageOfReading([&] {
        TModelParams params;
        TRecordingBox box;
        ReadParams(params, exercise.Fields);
        return CheckRanges(params, box) ? std::string() : box.Shown.front();
    });
}

std::string ReadAsSweep(const TExercise& exercise)
{
    return MessageOfReading([&] {
        TRecordingBox box;
        return ReadSweepRequestOf(exercise, box) ? std::string() : box.Shown.front();
    });
}

std::string ReadAsMap(const TExercise& exercise)
{
    return MessageOfReading([&] {
        TRecordingBox box;
        return ReadMapRequestOf(exercise, box) ? std::string() : box.Shown.front();
    });
}
