/*
 * Runs one command-line job without a window. RunBatch parses the arguments, prints every refusal
 * of keys and values, and stops at the first input fault. Only then does Make run the chosen job
 * (run, map, motion or sweep), and RunBatch writes its bytes to the requested output. The exit
 * status names the first stop met, in this order: bad input, interruption, a failed write, then an
 * error met part-way.
 */
#include "cmdline/batch.h"

#include <unistd.h>

#include "cmdline/exercise_request.h"
#include "cmdline/input_fault.h"
#include "cmdline/interrupt.h"
#include "cmdline/map_job.h"
#include "cmdline/motion_job.h"
#include "cmdline/output.h"
#include "cmdline/run_job.h"
#include "cmdline/sweep_job.h"
#include "frontend/error_box_text.h"
#include "frontend/exercise_notice.h"
#include "model/app_error.h"
#include "runs/memory_sinks.h"
#include "sweep/sweep_csv.h"

namespace {

// A failed write is ignored here, since standard error is where failures would be reported.
void Say(const std::string& line) { WriteAll(STDERR_FILENO, line + '\n'); }

// The messages for what the command does not take: keys of another command,
// unknown keys, values its fields refuse, arguments that are no keys.
std::vector<std::string> RefusalMessages(const TBatchCommand& command, const TExercise& exercise)
{
    std::vector<std::string> messages;
    std::vector<const TExerciseKey*> known;
    for (const TExerciseKey& key : ExerciseKeys())
        if (JobTakesKey(command.Job, key)) known.push_back(&key);
    // A name that is a key of some other command gets a short note. A name no key has also lists
    // every key this command takes.
    for (const TGivenValue& unknown : command.LeftOver.UnknownKeys) {
        const TRefusal refusal{TRefusalKind::UnknownKey, unknown.Name, unknown.Value};
        messages.push_back(ExerciseKeyNamed(unknown.Name)
                               ? unknown.Name + ": tento kľúč príkaz " + command.Name + " nepoužíva."
                               : RefusalText(refusal) + "; príkaz " + command.Name + " pozná " + KeyNameList(known) + ".");
    }
    for (const TRefusal& refusal : exercise.Refused) messages.push_back(RefusalText(refusal) + ".");
    return messages;
}

struct TMade {
    std::string Bytes;
    std::string Error;  // an error box part-way
    bool Interrupted = false;
};

TMade Make(const TBatchCommand& command, const TExercise& exercise)
{
    if (command.Job == TBatchJob::Run) {
        const TJobOutput run = RunJob(exercise.Fields, command.Format);
        return {run.Bytes, run.Error};
    }
    TRecordingBox box;
    TProgressBar bar(STDERR_FILENO);
    // The bar is drawn on standard error only when ProgressWanted allows it for the quiet flag and
    // that descriptor; otherwise the jobs get null and draw none.
    TProgressBar* const progress = ProgressWanted(command.Quiet, STDERR_FILENO) ? &bar : nullptr;
    if (command.Job == TBatchJob::Map) {
        // Dereferenced without a check: RunBatch calls Make only after FirstInputFault found
        // nothing for this job's reading.
        const auto csv = RunMapCsv(*ReadMapRequestOf(exercise, box), command.Threads, progress);
        // An empty result means an interrupt stopped the job; RunBatch then writes nothing.
        if (!csv) return {"", "", true};
        return {*csv, ""};
    }
    const TSweepRequest request = *ReadSweepRequestOf(exercise, box);
    if (command.Job == TBatchJob::Motion) {
        const auto motion = RunMotion(request, command.Threads, progress);
        if (!motion) return {"", "", true};
        // Motion can hand back its CSV together with an error met part-way; both are kept.
        return {motion->Csv, motion->Error.empty() ? "" : ErrorBoxText(motion->Error)};
    }
    const auto rows = RunWatchedSweep(request, command.Threads, progress);
    if (!rows) return {"", "", true};
    return {SweepCsv(*rows), ""};
}

}  // namespace

int RunBatch(int argc, const char* const* argv)
{
    CatchInterrupt();
    const TParsedLine line = ParseBatchLine(argc, argv);
    // Text the parser makes itself goes out first; if that write fails, no command runs.
    if (!line.Out.empty() && !WriteAll(STDOUT_FILENO, line.Out)) return ExitWriteFailed;
    if (!line.Error.empty()) Say(line.Error);
    if (!line.Command) return line.Status;
    const TBatchCommand& command = *line.Command;

    const TExercise exercise = JudgeExercise(command.Given, command.LeftOver.Strays, command.WithoutValue);
    // Every refusal is printed before stopping, so one call shows all the keys and values the
    // command will not take.
    const std::vector<std::string> refusals = RefusalMessages(command, exercise);
    for (const std::string& message : refusals) Say(message);
    if (!refusals.empty()) return ExitBadInput;
    // Motion and sweep read the same keys, so every job that is neither run nor map is read as a
    // sweep.
    const TExerciseReading reading = command.Job == TBatchJob::Run   ? ReadAsRun
                                     : command.Job == TBatchJob::Map ? ReadAsMap
                                                                     : ReadAsSweep;
    const auto fault = FirstInputFault(exercise, reading);
    if (fault) {
        Say((fault->Key ? std::string(fault->Key->Name) + ": " : "") + ErrorBoxText(fault->Message));
        return ExitBadInput;
    }

    const TMade made = Make(command, exercise);
    // An interrupt wins over output: nothing is written, even when the job finished after the
    // signal.
    if (made.Interrupted || Interrupted()) return ExitInterrupted;
    try {
        WriteOutput(command.Output, made.Bytes);
    } catch (const TAppError& error) {
        Say(ErrorBoxText(error.Message()));
        return ExitWriteFailed;
    }
    // The output is written before this error is reported, so what was made up to the error is
    // kept.
    if (!made.Error.empty()) {
        Say(made.Error);
        return ExitRunFailed;
    }
    return ExitSuccess;
}
