/*
 * Binds exercise keys as CLI11 options and reads back what was given. TExerciseOptions owns one
 * string per key and reads option results after the parse. LeftOverArguments splits an app's
 * remaining() into unknown keys with their values and stray arguments. TArguments rewrites argv so
 * that "--Key=" reaches CLI11 as a key with an empty value, and KeyWithoutValue names a key left
 * without one. ExerciseFromArguments chains these for the window's start, appending unknown keys
 * after the known ones and passing everything to JudgeExercise.
 */
#include "cmdline/exercise_args.h"

TExerciseOptions::TExerciseOptions(CLI::App& app, const std::function<bool(const TExerciseKey&)>& takes,
                                   const std::function<void(CLI::Option&, const TExerciseKey&)>& describe)
{
    for (const TExerciseKey& key : ExerciseKeys()) {
        if (!takes(key)) continue;
        // Each string is held by unique_ptr so its address stays fixed while Options grows; CLI11
        // keeps a reference to it.
        auto value = std::make_unique<std::string>();
        CLI::Option* option = app.add_option("--" + std::string(key.Name), *value);
        // A repeated key keeps its last value; Given still counts every occurrence.
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        if (describe) describe(*option, key);
        Options.push_back({&key, option, std::move(value)});
    }
}

std::vector<TGivenValue> TExerciseOptions::Given() const
{
    std::vector<TGivenValue> given;
    // Read from the results, which are there also when parsing stopped at a
    // fault before CLI11 stored the values.
    for (const TKeyOption& option : Options)
        if (const std::vector<std::string>& results = option.Option->results(); !results.empty())
            given.push_back({std::string(option.Key->Name), results.back(), int(results.size())});
    return given;
}

TLeftOver LeftOverArguments(const std::vector<std::string>& remaining)
{
    TLeftOver left;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
        const std::string& item = remaining[i];
        // Items that do not start with '-', and a lone "-", are strays.
        if (!item.starts_with('-') || item == "-") {
            left.Strays.push_back(item);
            continue;
        }
        const std::size_t dashes = item.starts_with("--") ? 2 : 1;
        const std::size_t equals = item.find('=');
        // The name lies between the dashes and any '='. For example, "--Foo=3" gives Foo with 3,
        // "-x 5" gives x with 5, and "--Foo --Bar" gives Foo with "".
        TGivenValue unknown{item.substr(dashes, equals == std::string::npos ? std::string::npos : equals - dashes), ""};
        if (equals != std::string::npos)
            unknown.Value = item.substr(equals + 1);
        else if (i + 1 < remaining.size() && !remaining[i + 1].starts_with("--"))
            unknown.Value = remaining[++i];  // the unknown option's value, as a known one would take it
        left.UnknownKeys.push_back(std::move(unknown));
    }
    return left;
}

TArguments::TArguments(int argc, const char* const* argv)
{
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Only a final '=' that is the argument's only '=' is split; "--a=b=" and "--=" pass
        // through unchanged, and argv[0] is never touched.
        if (i > 0 && argument.size() > 3 && argument.starts_with("--") && argument.ends_with('=') &&
            argument.find('=') == argument.size() - 1) {
            Texts.emplace_back(argument.substr(0, argument.size() - 1));
            Texts.emplace_back();
        } else {
            Texts.emplace_back(argument);
        }
    }
    // Pointers are taken only after Texts is complete, because emplace_back may reallocate and
    // move the strings, invalidating earlier c_str() values.
    for (const std::string& text : Texts) Pointers.push_back(text.c_str());
}

std::string KeyWithoutValue(int argc, const char* const* argv)
{
    std::string last = argc > 1 ? argv[argc - 1] : "";
    // When the argument is all dashes, find_first_not_of gives npos, which min clamps to the size,
    // yielding ""; "--Mass" yields "Mass".
    return last.substr(std::min(last.find_first_not_of('-'), last.size()));
}

TExercise ExerciseFromArguments(int argc, const char* const* argv)
{
    CLI::App app;
    // With no arguments, the help flag is removed, so "--help" lands among the extras like any
    // other unknown key.
    app.set_help_flag();  // "--help" is a key the window does not know
    app.allow_extras();
    const TExerciseOptions options(app, [](const TExerciseKey&) { return true; });
    const TArguments arguments(argc, argv);
    std::string withoutValue;
    try {
        app.parse(arguments.Count(), arguments.Values());
    } catch (const CLI::ParseError&) {
        // Only a key that came last without its value gets here.
        withoutValue = KeyWithoutValue(arguments.Count(), arguments.Values());
    }
    const TLeftOver left = LeftOverArguments(app.remaining());
    std::vector<TGivenValue> given = options.Given();
    // Unknown keys follow the known ones in the list JudgeExercise receives.
    given.insert(given.end(), left.UnknownKeys.begin(), left.UnknownKeys.end());
    return JudgeExercise(given, left.Strays, withoutValue);
}
