// oscilator-batch as a user runs it: what it writes for a run and a sweep,
// the messages and exit statuses of bad input, where nothing is written,
// write failures, and Ctrl+C during a sweep.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "batch_process.h"
#include "child_process.h"
#include "cmdline/trajectory_csv.h"
#include "frontend/exercise_keys.h"
#include "frontend/windows1250.h"
#include "model/param_table.h"
#include "runs/memory_sinks.h"
#include "runs/runs.h"
#include "runs/shortest_number.h"
#include "runs/sim_state.h"
#include "sweep/settled_motion.h"
#include "sweep/sweep.h"
#include "sweep/sweep_csv.h"

namespace fs = std::filesystem;

namespace {

// The whole file as bytes; a file that cannot be opened gives an empty string, since the stream
// yields nothing.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the bytes of any file already there.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Each test works in a fresh directory that "nobody" may enter.
class Batch : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the six X's and creates the directory for its owner only; the added
        // exec bits let a child that has become nobody reach paths inside it.
        std::string pattern = (fs::temp_directory_path() / "oscilator-batch-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
        fs::permissions(Dir, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Owner rights go back on every entry first, so remove_all can clear directories a test
        // made read-only; failures are ignored.
        for (const auto& entry : fs::recursive_directory_iterator(Dir, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(Dir, ignored);
    }
    TBatchResult Run(const std::vector<std::string>& args, TBatchOptions options = {}) const
    {
        // Every run starts in the test's directory, so relative -o paths and anything the program
        // writes land there.
        options.Directory = Dir.string();
        return RunBatchProgram(args, options);
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir)) names.push_back(entry.path().filename().string());
        // Sorted so the listing compares the same whatever order the directory yields.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path Dir;
};

// The log the window's "Ulož" saves after "Vykresli" with these fields, as
// the runs write it into memory (the window's tests hold the window to it).
std::string SavedLog(const TFieldTexts& fields)
{
    // Reset before and after, so this in-process run neither sees nor leaves simulation state from
    // another run.
    ResetSimulationState();
    TMemoryLog log;
    TMemoryCharts charts;
    TRecordingBox box;
    // A TAppError ends the run as an error box would; the log written up to then is what gets
    // compared.
    try {
        RunFull(fields, TRunPorts{log, charts, box});
    } catch (const TAppError&) {
    }
    ResetSimulationState();
    // The log is compared after ToWindows1250, so the batch program's bytes must match in that
    // encoding.
    return ToWindows1250(log.Text());
}

TEST_F(Batch, RunWritesTheLogAsUlozSavesItIntoAFileOrToStdout)
{
    TFieldTexts fields = StartFieldTexts();
    // Fields 0, 2 and 6 are StepCount, TransportVelocity and CoefB, in the order the batch program
    // lists its run keys.
    fields[0] = "25", fields[2] = "-3.5", fields[6] = "0.00001";
    const TBatchResult toFile =
        Run({"run", "--StepCount", "25", "--TransportVelocity=-3.5", "--CoefB", "0.00001", "-o", "run.txt"});
    EXPECT_EQ(toFile.Status, 0) << toFile.Err;
    EXPECT_EQ(toFile.Out, "");
    EXPECT_EQ(toFile.Err, "");
    EXPECT_EQ(ReadFile(Dir / "run.txt"), SavedLog(fields));
    // 0.00001 appears in the shortest form 1E-5, with a CRLF line end.
    EXPECT_NE(ReadFile(Dir / "run.txt").find("koeficient b= 1E-5\r\n"), std::string::npos);

    // Both key forms are accepted, --Key value and --Key=value, even for a negative value; "-o -"
    // sends the log to standard output.
    const TBatchResult toStdout = Run({"run", "--StepCount=25", "--TransportVelocity", "-3.5", "--CoefB=0.00001", "-o", "-"});
    EXPECT_EQ(toStdout.Status, 0);
    EXPECT_EQ(toStdout.Out, SavedLog(fields));
    // With no keys the run uses the start field texts.
    EXPECT_EQ(Run({"run"}).Out, SavedLog(StartFieldTexts()));
    // Only the first run created a file; the runs to standard output left none.
    EXPECT_EQ(Files(), std::vector<std::string>{"run.txt"});
}

TEST_F(Batch, ARunTheWindowEndsWithAnErrorBoxWritesTheLogSoFarAndSaysWhy)
{
    // Each case's keys make the run fail where the window would show an error box, and the
    // expected message is that box's text plus a line end.
    const struct {
        std::vector<std::string> Keys;
        std::string Message;
    } cases[] = {
        {{"--Mass", "."}, "Floating point division by zero.\n"},
        {{"--Mass", "0", "--SpringConstant", "0"}, "Invalid floating point operation.\n"},
        {{"--CoefB", "-1"}, "Floating point overflow.\n"},
        // Negative damping: the position passes 9.22E14 before the double range.
        {{"--StepCount", "1000", "--CoefA", "1", "--CoefB", "0"}, "Invalid floating point operation.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"run", "-o", "run.txt"};
        args.insert(args.end(), c.Keys.begin(), c.Keys.end());
        const TBatchResult result = Run(args);
        // Exit status 3 marks a run ended by a numeric fault, yet the file still holds the log up
        // to that point.
        EXPECT_EQ(result.Status, 3) << c.Keys[0];
        EXPECT_EQ(result.Err, c.Message) << c.Keys[0];
        TFieldTexts fields = StartFieldTexts();
        // Keys come in pairs; dropping the leading "--" gives the name that ExerciseKeyNamed maps
        // to the field index.
        for (std::size_t i = 0; i < c.Keys.size(); i += 2)
            fields[std::size_t(ExerciseKeyNamed(c.Keys[i].substr(2))->Index)] = c.Keys[i + 1];
        EXPECT_EQ(ReadFile(Dir / "run.txt"), SavedLog(fields)) << c.Keys[0];
    }
}

TEST_F(Batch, RunAsCsvGivesTheTrajectoryOfEveryStepInTheShortestNumbers)
{
    // Three steps as CSV on standard output, compared with an in-process run made with the same
    // field texts.
    const TBatchResult result = Run({"run", "--StepCount", "3", "--format", "csv"});
    EXPECT_EQ(result.Status, 0) << result.Err;
    ResetSimulationState();
    TFieldTexts fields = StartFieldTexts();
    fields[0] = "3";
    TMemoryLog log;
    TTrajectoryPoints points;
    TRecordingBox box;
    RunFull(fields, TRunPorts{log, points, box});
    const TTrajectory& tr = Sim.Trajectory;
    std::string expected = "t,x,v,w,f\r\n";
    // Rows for steps 1 to 3 only; index 0, the starting state, is not written.
    for (int i = 1; i <= 3; ++i) {
        for (const double value : {tr.Time[i], tr.Position[i], tr.Velocity[i], tr.RelVelocity[i], tr.Friction[i]})
            expected += ShortestNumber(value) + ',';
        // The trailing comma becomes '\r', so each row ends in CRLF.
        expected.back() = '\r';
        expected += '\n';
    }
    ResetSimulationState();
    EXPECT_EQ(result.Out, expected);
}

TEST_F(Batch, SweepWritesTheDiagramsCsvForTheSameInputs)
{
    // The mode is given once by its short name and once by its full name.
    for (const auto& [mode, sweepMode] : {std::pair{"pokoj", TSweepMode::FromRest}, {"nadväzne nadol", TSweepMode::ContinuedDown}}) {
        const TBatchResult result = Run({"sweep", "--SweepFrom", "20", "--SweepTo=28", "--SweepCount", "5",
                                         "--SweepSteps", "2000", "--CoefC", "3", "--SweepMode", mode, "--threads", "2"});
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(result.Err, "");  // no progress bar on a pipe
        TModelParams params = StartParams();
        params.CoefC = 3;
        // Speeds 20 to 28 in 5 steps are 20, 22, 24, 26 and 28, each run for 2000 steps; the
        // program's output must equal SweepCsv of the same sweep run here.
        const TSweepRequest request = MakeSweepRequest(params, {20, 28, 5, 2000, sweepMode});
        EXPECT_EQ(result.Out, SweepCsv(RunSweep(request))) << mode;
    }
}

// The settled-motion part saves SettledMotionCsv of the clicked row's motion
// (its own tests hold it to that); `motion` gives those bytes for the row of
// a sweep from rest at the belt speed, wherever that speed lies in the sweep,
// the top of the speed range included; an overflow: the header, exit 3.
TEST_F(Batch, MotionWritesTheSettledMotionOfThatSpeedsRowFromRest)
{
    // Each case pairs the motion keys with a sweep in which row Row has that belt speed: 5 to 25
    // in 21 gives 10 at row 5, 1 to 30 in 30 gives 23 at row 22, and 990 to 1000 in 3 gives 1000
    // at row 2.
    const struct {
        std::vector<std::string> Keys;
        double CoefB, CoefC;
        TSweepSettings Sweep;  // a sweep with the speed at `Row`
        std::size_t Row;
        int Status;
    } cases[] = {
        {{"--TransportVelocity", "10", "--SweepSteps", "30000"}, 1e-6, 4, {5, 25, 21, 30000, TSweepMode::FromRest}, 5, 0},
        {{"--TransportVelocity=23", "--CoefC", "3", "--SweepSteps=2000"}, 1e-6, 3, {1, 30, 30, 2000, TSweepMode::FromRest}, 22, 0},
        {{"--TransportVelocity", "1000", "--SweepSteps", "500"}, 1e-6, 4, {990, 1000, 3, 500, TSweepMode::FromRest}, 2, 0},
        {{"--CoefB", "-1", "--SweepSteps", "1000"}, -1, 4, {10, 20, 2, 1000, TSweepMode::FromRest}, 0, 3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"motion"};
        args.insert(args.end(), c.Keys.begin(), c.Keys.end());
        const TBatchResult result = Run(args);
        TModelParams params = StartParams();
        params.CoefB = c.CoefB, params.CoefC = c.CoefC;
        const TSweepRequest request = MakeSweepRequest(params, c.Sweep);
        // The expected bytes come from that row of a sweep run in-process.
        const TSettledMotion expected = SettledMotionOf(request, RunSweep(request).at(c.Row));
        EXPECT_EQ(result.Status, c.Status) << c.Keys[0] << result.Err;
        EXPECT_EQ(result.Out, SettledMotionCsv(expected)) << c.Keys[0];
        // A finished motion is well over 1000 bytes; a failed one still has its header, so it is
        // never empty.
        EXPECT_GT(result.Out.size(), c.Status ? 0u : 1000u) << c.Keys[0];
        // A failing motion writes its error with the full stop the error box would add, then a
        // line end.
        EXPECT_EQ(result.Err, expected.Error.empty() ? "" : expected.Error + ".\n") << c.Keys[0];
    }
}

// What a user gets for input the window would refuse: its message, prefixed
// with the key; exit status 2; no file, an existing one untouched.
TEST_F(Batch, BadInputGetsTheWindowsMessageWithItsKeyAndWritesNothing)
{
    // An existing file that every bad-input case names with -o must keep its bytes.
    WriteFile(Dir / "kept.txt", "old");
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"run", "--Mass=-1"}, "Mass = -1: do poľa „hmotnosť [kg]“ sa taký text nedá napísať.\n"},
        {{"run", "--StepSize", "1e-3"}, "StepSize = 1e-3: do poľa „veľkosť kroku“ sa taký text nedá napísať.\n"},
        {{"run", "--StepCount", "5000"}, "StepCount: Hodnota parametra je mimo rozsah!\n"},
        {{"run", "--StepSize", "0.2", "--CoefC", "2000"}, "StepSize: Hodnota parametra je mimo rozsah!\n"},
        {{"run", "--StepSize", "-"}, "StepSize: '-' is not a valid floating point value.\n"},
        {{"run", "--StepCount="}, "StepCount: '' is not a valid integer value.\n"},
        {{"run", "--CoefA", "0.5", "--StepCount", "99999999999"},
         "StepCount: '99999999999' is not a valid integer value.\n"},
        {{"sweep", "--SweepFrom", "40"}, "SweepFrom: Rýchlosť pásu „od“ musí byť menšia ako „do“.\n"},
        {{"sweep", "--SweepFrom", "10", "--SweepTo", "5"}, "SweepTo: Rýchlosť pásu „od“ musí byť menšia ako „do“.\n"},
        {{"sweep", "--SweepTo", "2000"}, "SweepTo: Rýchlosť pásu musí byť v rozsahu <-1000; 1000>.\n"},
        {{"sweep", "--SweepCount", "1"}, "SweepCount: Počet rýchlostí musí byť od 2 do 2000.\n"},
        {{"sweep", "--SweepSteps", "5"}, "SweepSteps: Počet krokov na rýchlosť musí byť od 10 do 10000000.\n"},
        {{"sweep", "--Mass", "0"}, "Mass: Floating point division by zero.\n"},
        {{"sweep", "--SweepMode", "hore"},
         "SweepMode = hore: spôsob je jeden z „od pokoja“, „nadväzne nahor“, „nadväzne nadol“ "
         "(skrátene pokoj, nahor, nadol).\n"},
        {{"run", "--Foo", "3"},
         "Foo: taký kľúč program nepozná; príkaz run pozná StepCount, StepSize, TransportVelocity, Mass, "
         "SpringConstant, CoefA, CoefB, CoefC.\n"},
        {{"run", "--SweepFrom=3"}, "SweepFrom: tento kľúč príkaz run nepoužíva.\n"},
        {{"run", "abc"}, "abc: nie je kľúč (kľúč sa píše --Kľúč hodnota alebo --Kľúč=hodnota).\n"},
        {{"run", "--Mass", "2", "--StepCount"}, "StepCount: chýba hodnota.\n"},
        {{"run", "--Mass=-1", "--CoefA", "x"},
         "Mass = -1: do poľa „hmotnosť [kg]“ sa taký text nedá napísať.\n"
         "CoefA = x: do poľa „koeficient a“ sa taký text nedá napísať.\n"},
        {{"run", "-o"}, "-o: chýba hodnota.\n"},
        {{"run", "--format", "xml"}, "--format: formát je txt alebo csv.\n"},
        {{"sweep", "--threads", "0"}, "--threads: počet vlákien je celé číslo od 1 do 1024.\n"},
        {{"motion", "--SweepFrom", "3"}, "SweepFrom: tento kľúč príkaz motion nepoužíva.\n"},
        {{"motion", "--SweepSteps", "5"}, "SweepSteps: Počet krokov na rýchlosť musí byť od 10 do 10000000.\n"},
        {{"motion", "--TransportVelocity", "1001"}, "TransportVelocity: Hodnota parametra je mimo rozsah!\n"},
        {{"map", "--MapCount", "501"}, "MapCount: Počet hodnôt parametra musí byť od 2 do 500.\n"},
        {{"map", "--MapFrom", "0.003", "--MapTo", "0.003"}, "MapTo: Hodnota parametra „od“ musí byť menšia ako „do“.\n"},
        {{"map", "--MapParam", "Foo"},
         "MapParam = Foo: parameter mapy je jeden z CoefA, CoefB, CoefC, SpringConstant, Mass.\n"},
        {{"map", "--MapParam", "Mass", "--MapFrom", "0", "--MapTo", "1"}, "MapFrom: Floating point division by zero.\n"},
        {{"map", "--SweepCount", "1", "--MapCount", "1"}, "SweepCount: Počet rýchlostí musí byť od 2 do 2000.\n"},
        {{"map", "--SweepView", "Mapa"}, "SweepView: tento kľúč príkaz map nepoužíva.\n"},
        {{"sweep", "--MapCount", "3"}, "MapCount: tento kľúč príkaz sweep nepoužíva.\n"},
        {{"frob"}, "Príkaz je run, sweep, map alebo motion a kľúče idú za ním (oscilator-batch --help vypíše pomoc).\n"},
        {{}, "Chýba príkaz: run, sweep, map alebo motion (oscilator-batch --help vypíše pomoc).\n"},
    };
    for (const auto& c : cases) {
        for (const char* target : {"kept.txt", "new.txt"}) {
            std::vector<std::string> args = c.Args;
            // "-o target" goes right after the command word, e.g. {"run", "-o", "kept.txt",
            // "--Mass=-1"}; the empty case and the one ending in a bare -o stay as they are.
            if (!args.empty() && args.back() != "-o") args.insert(args.begin() + 1, {"-o", target});
            const TBatchResult result = Run(args);
            // The last argument labels a failing expectation; it is empty when there are no
            // arguments.
            const std::string name = args.empty() ? "" : args.back();
            EXPECT_EQ(result.Status, 2) << name;
            EXPECT_EQ(result.Err, c.Err) << name;
            EXPECT_EQ(result.Out, "") << name;
        }
    }
    // After every case and both targets, there is no new.txt and kept.txt still holds "old".
    EXPECT_EQ(Files(), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(ReadFile(Dir / "kept.txt"), "old");
}

TEST_F(Batch, AFileIsReplacedAllOrNoneKeepingItsPermissionBits)
{
    WriteFile(Dir / "run.txt", "old");
    // Owner read and write only, so the test can see that the replacement keeps these bits.
    fs::permissions(Dir / "run.txt", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Run({"run", "--StepCount", "5", "-o", "run.txt"}).Status, 0);
    EXPECT_EQ(ReadFile(Dir / "run.txt"), SavedLog([] { TFieldTexts f = StartFieldTexts(); f[0] = "5"; return f; }()));
    // Masking with perms::all leaves just the permission bits to compare.
    EXPECT_EQ(fs::status(Dir / "run.txt").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A directory that is not there, and one nobody may write into.
    const TBatchResult missing = Run({"run", "-o", "nowhere/run.txt"});
    // A missing directory gives exit status 1 and the system's reason after the file name.
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Err, "Cannot create file \"nowhere/run.txt\". No such file or directory.\n");
    fs::create_directory(Dir / "locked");
    WriteFile(Dir / "locked" / "run.txt", "old");
    // Read and search but no write: nothing can be created in locked, while others_exec lets
    // nobody reach it.
    fs::permissions(Dir / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_exec |
                                        fs::perms::others_exec);
    // The file itself is writable by all, so only the directory's permissions stand in the way;
    // the error names a file being created in locked/, and run.txt keeps "old".
    fs::permissions(Dir / "locked" / "run.txt", fs::perms::all);
    TBatchOptions asNobody;
    asNobody.InChild = [] {
        // Status 122 marks a root child that could not become nobody, which skips the test.
        if (!DropRoot()) _exit(122);
    };
    const TBatchResult locked = Run({"sweep", "--SweepCount", "2", "--SweepSteps", "10", "-o", "locked/run.txt"}, asNobody);
    if (locked.Status == 122) GTEST_SKIP() << "root without the right to become nobody";
    EXPECT_EQ(locked.Status, 1);
    EXPECT_TRUE(locked.Err.starts_with("Cannot create file \"locked/")) << locked.Err;
    EXPECT_TRUE(locked.Err.ends_with("\". Permission denied.\n")) << locked.Err;
    EXPECT_EQ(ReadFile(Dir / "locked" / "run.txt"), "old");
    EXPECT_EQ(fs::directory_iterator(Dir / "locked")->path().filename(), "run.txt");
}

// Standard output on a full disk: the reason, a failing status, and not a word of success.
TEST_F(Batch, AFullStandardOutputSaysWhyAndFails)
{
    TBatchOptions full;
    full.InChild = [] {
        // /dev/full fails every write with no space left on the device; status 123 marks a system
        // without it.
        const int fd = open("/dev/full", O_WRONLY);
        if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(123);
    };
    const TBatchResult result = Run({"run", "--StepCount", "5"}, full);
    if (result.Status == 123) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err, "Cannot write to standard output. No space left on device.\n");
}

// The SIGINT bit of /proc/<pid>/status's caught signals: the program has
// taken Ctrl+C over.
bool CatchesInterrupt(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
    return false;
}

TEST_F(Batch, CtrlCDuringASweepOrAMapStopsItWithinASecondAndWritesNothing)
{
    WriteFile(Dir / "kept.csv", "old");
    const std::vector<std::string> jobs[] = {
        {"sweep", "--SweepCount", "2000", "--SweepSteps", "10000000", "--SweepMode", "pokoj"},
        {"sweep", "--SweepCount", "2000", "--SweepSteps", "10000000", "--SweepMode", "nahor"},
        {"map", "--MapCount", "500", "--SweepSteps", "10000000"},
    };
    // Copied so -o can be appended; mode takes the last argument first, so the map job is labelled
    // by its step count.
    for (std::vector<std::string> job : jobs) {
        const std::string mode = job.back();
        std::chrono::steady_clock::time_point sent;
        TBatchOptions options;
        options.WhileRunning = [&](pid_t pid) {
            // Up to 500 waits of 10 ms for the program to catch SIGINT, so the signal reaches its
            // own handler and not the default action.
            for (int i = 0; i < 500 && !CatchesInterrupt(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));  // well into the sweep
            sent = std::chrono::steady_clock::now();
            kill(pid, SIGINT);
        };
        job.insert(job.end(), {"-o", "kept.csv"});
        const TBatchResult result = Run(job, options);
        // Time from the signal to the program's exit, measured once its pipes have closed.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        // 130 is 128 + SIGINT, whether the program exits with that status or RunBatchProgram
        // records a death by the signal.
        EXPECT_EQ(result.Status, 130) << mode;
        EXPECT_LT(seconds, 1.0) << mode;
        // Nothing on stdout or stderr, not even a partial message.
        EXPECT_EQ(result.Out + result.Err, "") << mode;
    }
    // The interrupted jobs leave no file, and kept.csv is unchanged.
    EXPECT_EQ(Files(), std::vector<std::string>{"kept.csv"});
    EXPECT_EQ(ReadFile(Dir / "kept.csv"), "old");
}

TEST_F(Batch, ALongJobShowsItsProgressOnATerminalOnly)
{
    // A pseudo-terminal: the program gets the slave side as stderr and so sees a terminal, while
    // the test reads what was drawn from the master side.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const int stderrFd = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(stderrFd, 0);
    // The bar is drawn at the start and then every tenth of a second.
    const std::vector<std::string> args = {"sweep", "--SweepCount", "64", "--SweepSteps", "100000", "-o", "s.csv"};
    // The map counts its cells' lane-steps: 8 values x 8 speeds x 100 000.
    const std::vector<std::string> map = {"map", "--MapCount", "8", "--SweepCount", "8", "--SweepSteps", "100000",
                                          "-o", "m.csv"};
    std::string shown;
    // Three runs: the sweep, the same sweep with --quiet, and the map; shown holds only the latest
    // run's output.
    for (const auto& [job, quiet] : {std::pair{args, false}, {args, true}, {map, false}}) {
        TBatchOptions options;
        options.StderrFd = stderrFd;
        std::vector<std::string> withQuiet = job;
        if (quiet) withQuiet.push_back("--quiet");
        const TBatchResult result = Run(withQuiet, options);
        EXPECT_EQ(result.Status, 0) << job[0];
        shown.clear();
        char buffer[4096];
        // Non-blocking, so the loop ends when nothing more is waiting instead of hanging.
        fcntl(terminal, F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, std::size_t(n));
        if (quiet) {
            EXPECT_EQ(shown, "");
        } else {
            // The sweep's 64 speeds x 100 000 steps give the same total as the map's cells, so one
            // expected text serves both jobs.
            EXPECT_NE(shown.find(" z 6 400 000 krokov, zostáva "), std::string::npos) << job[0] << shown;
            // The last thing written is a carriage return, left after clearing the bar.
            EXPECT_TRUE(shown.ends_with("\r")) << "the line is cleared at the end";
        }
    }
    close(stderrFd);
    close(terminal);
    EXPECT_EQ(Run(args).Err, "");  // a pipe shows none
}

}  // namespace
