/*
 * Builds the oscilator-batch command line with CLI11 and turns argv into a TParsedLine: help or
 * version text, a bad-input message with ExitBadInput, or exactly one TBatchCommand. Each of the
 * four commands gets the exercise keys that JobTakesKey admits, held in a TExerciseOptions, plus
 * the common -o and -q options. Run alone gets --format, while sweep, map and motion share one
 * --threads string. ParseBatchLine parses through TArguments, turns CLI11's exceptions into
 * messages, copies the chosen command's values, and checks --format and --threads last. A key of
 * the command that came last without its value is passed on in WithoutValue instead of being
 * refused here.
 */
#include "cmdline/batch_line.h"

#include <memory>

#include "cmdline/help_formatter.h"
#include "cmdline/key_help.h"
#include "model/app_error.h"
#include "model/model_params.h"

#ifndef OSCILATOR_VERSION
// Without a version from the build, --version prints "oscilator-batch ?".
#define OSCILATOR_VERSION "?"
#endif

namespace {

// The highest --threads value accepted; the range is 1 to 1024.
constexpr unsigned ThreadsMax = 1024;

const char* const Description =
    "oscilator-batch: čísla programu Mechanický nelineárny systém ako súbory, bez okna. "
    "Hodnoty kľúčov sa berú ako text napísaný do prázdneho poľa okna a čítajú sa ako pri „Vykresli“.";
const char* const Footer =
    "Kód skončenia: 0 hotovo; 1 súbor sa nepodarilo zapísať (nič sa nenahradilo); 2 chybný vstup (nič sa "
    "nezapísalo); 3 beh skončil chybou (zapísané je, čo má okno); 130 prerušené klávesmi Ctrl+C (nič sa "
    "nezapísalo).";

const char* const WrongCommand =
    "Príkaz je run, sweep, map alebo motion a kľúče idú za ním (oscilator-batch --help vypíše pomoc).";

// Field keys are listed under one help heading, and every other kind under the analysis heading.
std::string KeyGroup(const TExerciseKey& key)
{
    return key.Kind == TExerciseKeyKind::Field ? "Kľúče: polia okna" : "Kľúče: analýza";
}

// The options every command has.
struct TCommonOptions {
    std::string Output;
    bool Quiet = false;
};

// Both options are bound by reference, so `options` must stay in place until the parse has been
// read; the commands array in ParseBatchLine is never moved.
void AddCommonOptions(CLI::App& command, TCommonOptions& options)
{
    command.add_option("-o,--output", options.Output,
                       "kam zapísať; súbor sa nahradí celý alebo vôbec a ponechá si práva; "
                       "„-“ alebo bez voľby: štandardný výstup")
        ->option_text("SÚBOR");
    command.add_flag("-q,--quiet", options.Quiet, "bez ukazovateľa priebehu na termináli");
}

// The last argument exactly as typed, dashes included; with no arguments at all the message starts
// with ": ".
std::string NoValueMessage(int argc, const char* const* argv)
{
    return std::string(argc > 1 ? argv[argc - 1] : "") + ": chýba hodnota.";
}

}  // namespace

// Every job takes the fields. Sweep and map also take the sweep inputs and the mode, and map adds
// its parameter and inputs. Motion takes only SweepInputKeys[3] beyond the fields, so for motion
// SweepInputKeys[0] is refused. No job takes a SweepView key.
bool JobTakesKey(TBatchJob job, const TExerciseKey& key)
{
    // The motion's speed is the belt speed's field; of the analysis it takes the steps.
    const bool steps = key.Kind == TExerciseKeyKind::SweepInput && key.Name == SweepInputKeys[3];
    const bool sweeps = key.Kind == TExerciseKeyKind::SweepInput || key.Kind == TExerciseKeyKind::SweepMode;
    const bool maps = key.Kind == TExerciseKeyKind::MapParam || key.Kind == TExerciseKeyKind::MapInput;
    return key.Kind == TExerciseKeyKind::Field || ((job == TBatchJob::Sweep || job == TBatchJob::Map) && sweeps) ||
           (job == TBatchJob::Map && maps) || (job == TBatchJob::Motion && steps);
}

TParsedLine ParseBatchLine(int argc, const char* const* argv)
{
    CLI::App app(Description, "oscilator-batch");
    app.formatter(std::make_shared<TSlovakHelpFormatter>());
    app.option_defaults()->group("Voľby");
    app.set_help_flag("-h,--help", "vypíše túto pomoc a skončí");
    app.set_version_flag("--version", std::string("oscilator-batch ") + OSCILATOR_VERSION, "vypíše verziu a skončí");
    app.footer(Footer);
    // Exactly one command; when none is given, CLI11 throws RequiredError, which is caught below.
    app.require_subcommand(1);

    struct TCommand {
        TBatchJob Job;
        CLI::App* App;
        TCommonOptions Common;
        std::unique_ptr<TExerciseOptions> Keys;
    };
    // The order matters: commands[0] must be run for --format, and commands[1..3] receive
    // --threads.
    TCommand commands[] = {
        {TBatchJob::Run,
         app.add_subcommand("run", "záznam behu, ako ho „Ulož“ uloží do .txt po „Vykresli“ (Windows-1250, CR LF); "
                                   "s --format csv trajektória t,x,v,w,f (UTF-8)"),
         {}, nullptr},
        {TBatchJob::Sweep,
         app.add_subcommand("sweep", "CSV analýzy, ako ho uloží „Uložiť body ako CSV…“ jej diagramu: "
                                     "v0,x_min,x_max,w_max,A1,A2,regime"),
         {}, nullptr},
        {TBatchJob::Map,
         app.add_subcommand("map", "CSV mapy režimov, ako ho uloží „Uložiť body ako CSV…“ mapy: "
                                   "v0,<MapParam>,x_min,x_max,w_max,A1,A2,regime"),
         {}, nullptr},
        {TBatchJob::Motion,
         app.add_subcommand("motion", "ustálený pohyb pri rýchlosti pásu TransportVelocity po SweepSteps krokoch "
                                      "od pokoja, ako ho uloží „Uložiť body ako CSV…“ jeho časti: t,x,v,stuck"),
         {}, nullptr},
    };
    // All three commands bind the same `threads` string; only one command is ever parsed, so at
    // most one of them writes it.
    std::string format = "txt", threads;
    for (TCommand& command : commands) {
        command.App->group("Príkazy");
        command.App->get_help_ptr()->group("Voľby");
        command.App->allow_extras();  // unknown keys get a message of their own
        command.App->footer(Footer);
        const TBatchJob job = command.Job;
        // The unique_ptr keeps the strings CLI11 writes into alive until the parse is read. The
        // lambda captures `job` by value, so each command filters with its own job.
        command.Keys = std::make_unique<TExerciseOptions>(
            *command.App, [job](const TExerciseKey& key) { return JobTakesKey(job, key); },
            [](CLI::Option& option, const TExerciseKey& key) {
                option.group(KeyGroup(key));
                option.description(KeyHelp(key));
            });
        AddCommonOptions(*command.App, command.Common);
    }
    commands[0].App->add_option("--format", format, "txt: záznam ako „Ulož“ (predvolené); csv: t,x,v,w,f")
        ->option_text("txt|csv");
    for (TCommand* command : {&commands[1], &commands[2], &commands[3]})
        command->App->add_option("--threads", threads, "počet vlákien (predvolene všetky jadrá)")->option_text("N");

    TParsedLine line;
    std::string withoutValue;
    // Rewrites "--Key=" into a key and an empty value before CLI11 sees it.
    const TArguments arguments(argc, argv);
    try {
        app.parse(arguments.Count(), arguments.Values());
    } catch (const CLI::CallForHelp&) {
        line.Out = app.help();
        return line;
    } catch (const CLI::CallForVersion&) {
        line.Out = app.version() + '\n';
        return line;
    } catch (const CLI::RequiredError&) {
        // CLI11 finds the command missing before it finds the arguments it did not take.
        line.Error = argc > 1 ? WrongCommand : "Chýba príkaz: run, sweep, map alebo motion (oscilator-batch --help vypíše pomoc).";
    } catch (const CLI::ExtrasError&) {
        line.Error = WrongCommand;
    } catch (const CLI::ParseError&) {
        // An option without its value, the last argument: a key of the command
        // is refused with the others below, anything else here.
        withoutValue = KeyWithoutValue(arguments.Count(), arguments.Values());
        const TExerciseKey* key = ExerciseKeyNamed(withoutValue);
        const bool commandKey = key && !app.get_subcommands().empty() &&
                                app.get_subcommands().front()->get_option_no_throw("--" + withoutValue);
        if (!commandKey) line.Error = NoValueMessage(arguments.Count(), arguments.Values());
    }
    // Guards front() below: with no chosen command there is nothing to read.
    if (line.Error.empty() && app.get_subcommands().empty()) line.Error = "Chýba príkaz: run, sweep, map alebo motion.";
    if (!line.Error.empty()) {
        line.Status = ExitBadInput;
        return line;
    }
    const CLI::App* chosen = app.get_subcommands().front();
    for (TCommand& command : commands) {
        if (command.App != chosen) continue;
        TBatchCommand batch;
        batch.Job = command.Job;
        batch.Name = command.App->get_name();
        // Read from the option results, so values given before a ParseError stopped the parse are
        // still collected.
        batch.Given = command.Keys->Given();
        // Because extras are allowed, unknown options and strays wait in the command's remaining()
        // and are split here.
        batch.LeftOver = LeftOverArguments(command.App->remaining());
        batch.WithoutValue = withoutValue;
        batch.Output = command.Common.Output;
        batch.Quiet = command.Common.Quiet;
        line.Command = std::move(batch);
    }
    TBatchCommand& batch = *line.Command;
    // `format` keeps "txt" unless run was given --format; any value other than txt or csv is an
    // error.
    if (format == "csv") {
        batch.Format = TRunFormat::Csv;
    } else if (format != "txt") {
        line.Error = "--format: formát je txt alebo csv.";
    }
    // A non-number makes StrToInt throw, which leaves count at 0 and fails the range check. For
    // example, "0" and "2000" are refused, while "8" gives Threads 8.
    if (!threads.empty()) {
        int count = 0;
        try {
            count = StrToInt(threads);
        } catch (const TAppError&) {
        }
        if (count < 1 || unsigned(count) > ThreadsMax)
            line.Error = "--threads: počet vlákien je celé číslo od 1 do " + std::to_string(ThreadsMax) + ".";
        batch.Threads = unsigned(count);
    }
    // Any late error drops the command, so the caller sees only the message and status 2.
    if (!line.Error.empty()) {
        line.Command.reset();
        line.Status = ExitBadInput;
    }
    return line;
}
