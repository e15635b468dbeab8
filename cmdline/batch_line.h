#pragma once
// The command line of oscilator-batch (CLI11): its commands, each with the
// exercise keys it reads and its options; the help in Slovak.
#include <optional>
#include <string>
#include <vector>

#include "cmdline/exercise_args.h"

enum class TBatchJob { Run, Sweep, Map, Motion };
enum class TRunFormat { Log, Csv };

// Exit statuses.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitWriteFailed = 1;   // nothing replaced
inline constexpr int ExitBadInput = 2;      // nothing written
inline constexpr int ExitRunFailed = 3;     // what the window has at its error box is written
inline constexpr int ExitInterrupted = 130; // Ctrl+C: nothing written

struct TBatchCommand {
    TBatchJob Job = TBatchJob::Run;
    std::string Name;                // "run"
    std::vector<TGivenValue> Given;  // the command's keys
    TLeftOver LeftOver;              // options it does not have, arguments that are none
    std::string WithoutValue;        // a key that came last without its value
    std::string Output;              // "" or "-": standard output
    TRunFormat Format = TRunFormat::Log;
    bool Quiet = false;
    unsigned Threads = 0;            // 0: every core
};

// What the line asks for: a command, or text to print and the exit status
// (the help and the version on stdout with 0; a fault of the line itself on
// stderr with ExitBadInput).
struct TParsedLine {
    std::optional<TBatchCommand> Command;
    std::string Out;
    std::string Error;
    int Status = ExitSuccess;
};
TParsedLine ParseBatchLine(int argc, const char* const* argv);

// The keys a command reads.
bool JobTakesKey(TBatchJob job, const TExerciseKey& key);
