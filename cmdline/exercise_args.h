#pragma once
// The keys of an exercise as options of a command line, parsed by CLI11: the
// same keys as the page's link (frontend/exercise_keys.h), each given as
// "--TransportVelocity 24" or "--TransportVelocity=24"; a key given twice
// counts with its last value. Shared by the window's start and
// oscilator-batch.
#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/exercise_values.h"

// The options of the keys an app takes, and where CLI11 puts their values.
class TExerciseOptions {
public:
    // Adds "--<Name>" to `app` for each key `takes` accepts, in the order of
    // ExerciseKeys; `describe` gives an option its group and help text.
    TExerciseOptions(CLI::App& app, const std::function<bool(const TExerciseKey&)>& takes,
                     const std::function<void(CLI::Option&, const TExerciseKey&)>& describe = {});

    // After parsing: the keys given, each with its last value and how many
    // times it came, in the order of ExerciseKeys.
    std::vector<TGivenValue> Given() const;

private:
    struct TKeyOption {
        const TExerciseKey* Key;
        CLI::Option* Option;
        std::unique_ptr<std::string> Value;
    };
    std::vector<TKeyOption> Options;
};

// What an app that allows extras left unparsed (CLI::App::remaining()):
// options it does not have ("--Foo 3", "--Foo=3": name and value) and
// arguments that are no option at all.
struct TLeftOver {
    std::vector<TGivenValue> UnknownKeys;  // Name without the leading dashes
    std::vector<std::string> Strays;
};
TLeftOver LeftOverArguments(const std::vector<std::string>& remaining);

// The arguments as CLI11 reads them: "--Key=" (an emptied field) split into
// "--Key" and "", since CLI11 takes "--Key=" for a key without its value.
class TArguments {
public:
    TArguments(int argc, const char* const* argv);
    int Count() const { return int(Pointers.size()); }
    const char* const* Values() const { return Pointers.data(); }

private:
    std::vector<std::string> Texts;
    std::vector<const char*> Pointers;
};

// The key of an option that came last without its value (CLI11 throws
// CLI::ArgumentMismatch for it): the last argument without its dashes.
std::string KeyWithoutValue(int argc, const char* const* argv);

// The window's start: every key, and nothing else (Qt has taken its own
// options from argv already), judged by the link's rule. Never throws.
TExercise ExerciseFromArguments(int argc, const char* const* argv);
