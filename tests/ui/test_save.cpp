// "Ulož" and "Pomoc": names from an injected clock, bytes on disk, failures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "files/start_directory.h"
#include "model/app_error.h"
#include "model/message_box.h"
#include "model/model_params.h"
#include "runs/sim_state.h"
#include "runs/memory_sinks.h"
#include "runs/runs.h"
#include "frontend/help_text.h"
#include "ui/save_outputs.h"
#include "frontend/windows1250.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A clock that gives the readings in turn (the last one again when they run
// out); waiting for the next second only counts, the script says what the
// clock shows afterwards.
struct TScriptedClock {
    std::vector<TClockReading> Readings;
    int Calls = 0;
    int Waits = 0;
    TClock AsClock()
    {
        return [this] {
            const TClockReading r = Readings[std::min<std::size_t>(Calls, Readings.size() - 1)];
            ++Calls;
            return r;
        };
    }
};

// A session of its own, as another run of the program would have, saving into `dir`.
TSaveSession SessionIn(const std::filesystem::path& dir, TScriptedClock& clock)
{
    TSaveSession session(dir.string());
    session.Clock = clock.AsClock();
    session.WaitForNextSecond = [&clock] { ++clock.Waits; };
    return session;
}

TClockReading At(int second) { return {2009, 1, 5, 8, 7, second}; }

constexpr TClockReading Jan2009{2009, 1, 5, 8, 7, 6};

std::string Bmp(int chart, std::size_t size) { return std::string(size, char('A' + chart - 1)); }

// What Sources(log, bmpSize) saves under `name`.
std::string Saved(const std::string& name, const std::string& log, std::size_t bmpSize)
{
    return name.ends_with(".txt") ? log : Bmp(name[17] - '0', bmpSize);
}

// The message of the TAppError a save raises, or "" when it succeeds.
std::string SaveError(TSaveSession& session, const TSaveSources& sources)
{
    try {
        SaveOutputs(session, sources);
    } catch (const TAppError& error) {
        return error.Message();
    }
    return "";
}

// Each test works in a fresh directory of its own.
class Save : public testing::Test {
protected:
    void SetUp() override
    {
        Previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "oscilator-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
        // A child that became "nobody" saves by path below it.
        fs::permissions(Dir, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
        fs::current_path(Dir);
    }
    void TearDown() override
    {
        fs::current_path(Previous);
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(Dir, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(Dir, ignored);
    }

    std::set<std::string> Files(const fs::path& dir) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }
    std::set<std::string> Files() const { return Files(Dir); }
    TSaveSession Session(TScriptedClock& clock) const { return SessionIn(Dir, clock); }
    // One save by a run of its own.
    void SaveOnce(TScriptedClock& clock, const TSaveSources& sources) const
    {
        TSaveSession session = Session(clock);
        SaveOutputs(session, sources);
    }

    static TSaveSources Sources(std::string log, std::size_t bmpSize = 100)
    {
        return {[bmpSize](int chart) { return Bmp(chart, bmpSize); }, [log] { return log; }};
    }

    fs::path Previous, Dir;
};

std::set<std::string> Names(const std::string& first, const std::string& last)
{
    return {first + "graf1.bmp", first + "graf2.bmp", last + "graf3.bmp", last + "graf4.bmp", last + ".txt"};
}

TEST(FileStampText, IsTwoDigitsEach)
{
    const std::pair<TClockReading, const char*> cases[] = {
        {Jan2009, "090105_080706"},
        {{2024, 6, 11, 15, 30, 12}, "240611_153012"},
        {{2000, 1, 1, 0, 0, 0}, "000101_000000"},
        {{1999, 12, 31, 23, 59, 59}, "991231_235959"},
        {{2100, 10, 9, 9, 10, 11}, "001009_091011"},
    };
    for (const auto& [reading, stamp] : cases) EXPECT_EQ(FileStamp(reading), stamp);
}

TEST(FileStampText, LocalClockGivesAPlausibleReading)
{
    const TClockReading r = ReadLocalClock();
    EXPECT_GE(r.Year, 2024);
    EXPECT_TRUE(r.Month >= 1 && r.Month <= 12 && r.Day >= 1 && r.Day <= 31);
    EXPECT_TRUE(r.Hour >= 0 && r.Hour <= 23 && r.Minute >= 0 && r.Minute <= 59 && r.Second >= 0 &&
                r.Second <= 60);
    EXPECT_EQ(FileStamp(r).size(), 13u);
}

TEST_F(Save, WritesFiveFilesNamedFromOneClockReading)
{
    TScriptedClock clock{{Jan2009}};
    SaveOnce(clock, Sources("x\r\n"));
    EXPECT_EQ(clock.Calls, 1);
    EXPECT_EQ(Files(), Names("090105_080706", "090105_080706"));
    for (int chart = 1; chart <= 4; ++chart)
        EXPECT_EQ(ReadFile("090105_080706graf" + std::to_string(chart) + ".bmp"), Bmp(chart, 100));
    EXPECT_EQ(ReadFile("090105_080706.txt"), "x\r\n");
}

TEST_F(Save, ASaveThatCrossesASecondOrMidnightKeepsTheStampOfItsOneReading)
{
    // The clock moves on while the outputs are written (a slow disk).
    const struct {
        std::vector<TClockReading> Readings;
        const char* Stamp;
    } cases[] = {
        {{{2024, 6, 11, 15, 30, 12}, {2024, 6, 11, 15, 30, 13}}, "240611_153012"},
        {{{2024, 6, 11, 23, 59, 59}, {2024, 6, 12, 0, 0, 0}}, "240611_235959"},
    };
    for (const auto& c : cases) {
        for (const auto& name : Files()) fs::remove(Dir / name);
        TScriptedClock clock{c.Readings};
        SaveOnce(clock, Sources(""));
        EXPECT_EQ(clock.Calls, 1);
        EXPECT_EQ(Files(), Names(c.Stamp, c.Stamp));
    }
}

TEST_F(Save, FilesOfAnotherRunUnderTheCurrentStampAreKeptTheSaveTakesTheNextSecond)
{
    TScriptedClock first{{Jan2009}};
    SaveOnce(first, Sources("first\r\n", 50));

    TScriptedClock second{{Jan2009, At(7)}};
    SaveOnce(second, Sources("second\r\n", 70));
    EXPECT_EQ(second.Waits, 1);
    std::set<std::string> both = Names("090105_080706", "090105_080706");
    both.merge(Names("090105_080707", "090105_080707"));
    EXPECT_EQ(Files(), both);
    EXPECT_EQ(ReadFile("090105_080706graf2.bmp"), Bmp(2, 50));
    EXPECT_EQ(ReadFile("090105_080706.txt"), "first\r\n");
    EXPECT_EQ(ReadFile("090105_080707.txt"), "second\r\n");

    // A clock that stands still (or was set back) onto an existing set: one
    // wait, then that set is replaced, as it always was.
    TScriptedClock standing{{At(7)}};
    SaveOnce(standing, Sources("third\r\n", 90));
    EXPECT_EQ(standing.Waits, 1);
    EXPECT_EQ(Files(), both);
    EXPECT_EQ(ReadFile("090105_080707graf4.bmp"), Bmp(4, 90));
}

TEST_F(Save, ASaveNeverTakesTheStampOfTheRunsPreviousSave)
{
    const struct {
        const char* Name;
        std::vector<TClockReading> Readings;  // the first save's, then the second's
        bool FirstSetRemoved;                 // by the user, between the saves
        int Waits;
        std::set<std::string> Files;
    } cases[] = {
        {"same second: waits for the next", {At(6), At(6), At(7)}, false, 1, {"090105_080706", "090105_080707"}},
        {"seconds differ: no wait", {At(6), At(7)}, false, 0, {"090105_080706", "090105_080707"}},
        {"first set removed meanwhile: still the next second", {At(6), At(6), At(7)}, true, 1, {"090105_080707"}},
        {"clock set back while waiting: one wait only", {At(6), At(6), At(4)}, false, 1,
         {"090105_080706", "090105_080704"}},
        {"clock standing still: one wait, then its reading", {At(6)}, false, 1, {"090105_080706"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& name : Files()) fs::remove(Dir / name);
        TScriptedClock clock{c.Readings};
        TSaveSession session = Session(clock);
        SaveOutputs(session, Sources("first\r\n", 10));
        const std::set<std::string> firstSave = c.FirstSetRemoved ? std::set<std::string>{} : Files();
        for (const auto& name : Files())
            if (c.FirstSetRemoved) fs::remove(Dir / name);
        SaveOutputs(session, Sources("second\r\n", 20));

        EXPECT_EQ(clock.Waits, c.Waits);
        EXPECT_EQ(clock.Calls, 2 + c.Waits);
        std::set<std::string> stamps;
        for (const auto& name : Files()) stamps.insert(name.substr(0, 13));
        EXPECT_EQ(stamps, c.Files);
        EXPECT_EQ(Files().size(), 5 * c.Files.size());
        if (c.Files.size() == 1) continue;  // the standing clock's second save replaced the first
        for (const auto& name : firstSave) EXPECT_EQ(ReadFile(Dir / name), Saved(name, "first\r\n", 10)) << name;
    }
}

TEST(SleepUntilNextSecond, TheLocalClockShowsTheNextSecondAfterwards)
{
    const std::string before = FileStamp(ReadLocalClock());
    SleepUntilNextSecond();
    EXPECT_NE(FileStamp(ReadLocalClock()), before);
}

TEST_F(Save, AnEmptyLogGivesAnEmptyFile)
{
    TScriptedClock clock{{Jan2009}};
    SaveOnce(clock, Sources(""));
    EXPECT_TRUE(fs::exists("090105_080706.txt"));
    EXPECT_EQ(fs::file_size("090105_080706.txt"), 0u);
}

TEST_F(Save, TheHelpLogIs628BytesOfWindows1250)
{
    TMemoryLog log;
    log.Append("an earlier line");
    ShowHelp(log);
    ShowHelp(log);  // twice still gives the six lines once
    TScriptedClock clock{{Jan2009}};
    SaveOnce(clock, Sources(log.Text()));

    const std::string bytes = ReadFile("090105_080706.txt");
    ASSERT_EQ(bytes.size(), 628u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x84'), 4);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x93'), 3);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x94'), 1);
    EXPECT_EQ(bytes.substr(0, 6), "V \xBE" "avo");  // ľ
    EXPECT_NE(bytes.find("Tla\xE8idlo \x84Krokuj\x93 a  \x84Vykresli\x94 sa"), std::string::npos);
    EXPECT_NE(bytes.find("V\xFDstup  sa d\xE1 ulo\x9Ei\x9D"), std::string::npos) << "ť is 0x9D";

    // Six lines of the given lengths, each followed by CR LF.
    const std::size_t lengths[] = {70, 93, 141, 135, 45, 132};
    std::size_t at = 0;
    for (const std::size_t length : lengths) {
        const std::size_t end = bytes.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(end - at, length);
        at = end + 2;
    }
    EXPECT_EQ(at, bytes.size());
}

TEST_F(Save, AFullRunLogIsSavedLineForLine)
{
    ResetSimulationState();
    TMemoryLog log;
    TMemoryCharts charts;
    TRecordingBox box;
    TFieldTexts texts = StartFieldTexts();
    texts[0] = "25";
    RunFull(texts, TRunPorts{log, charts, box});
    ASSERT_TRUE(box.Shown.empty());

    TScriptedClock clock{{Jan2009}};
    SaveOnce(clock, Sources(log.Text()));
    const std::string bytes = ReadFile("090105_080706.txt");

    std::size_t lines = 0, at = 0, end;
    while ((end = bytes.find("\r\n", at)) != std::string::npos) {
        EXPECT_EQ(bytes.substr(at, end - at).find('\n'), std::string::npos);
        ++lines;
        at = end + 2;
    }
    EXPECT_EQ(lines, 25u + 10u);
    EXPECT_EQ(at, bytes.size());  // ends with CR LF
    EXPECT_NE(bytes.find("\xE8" "as, s\xFAradnica, r\xFD" "chlos\x9D, f()\r\n"), std::string::npos);
    ResetSimulationState();
}

TEST_F(Save, AHandEditedLogIsSavedAsItStands)
{
    const std::string edited = "Krok 1\r\nnapísané rukou";
    TScriptedClock clock{{Jan2009}};
    SaveOnce(clock, Sources(edited));
    EXPECT_EQ(ReadFile("090105_080706.txt"), "Krok 1\r\nnap\xEDsan\xE9 rukou");
}

TEST_F(Save, ACharacterWindows1250LacksBecomesAQuestionMark)
{
    TScriptedClock clock{{Jan2009}};
    SaveOnce(clock, Sources("a\xC3\xB1" "b\r\n"));  // ñ
    EXPECT_EQ(ReadFile("090105_080706.txt"), "a?b\r\n");
}

TEST(Windows1250, ConvertsWhatItHoldsAndMarksTheRest)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain ASCII\r\n", "plain ASCII\r\n"},
        {"ľščťžýáíéúäôň ĽŠČŤŽÝÁÍÉÚÄÔŇ", "\xBE\x9A\xE8\x9D\x9E\xFD\xE1\xED\xE9\xFA\xE4\xF4\xF2 "
                                        "\xBC\x8A\xC8\x8D\x8E\xDD\xC1\xCD\xC9\xDA\xC4\xD4\xD2"},
        {"„“”€", "\x84\x93\x94\x80"},
        {"ñ", "?"},
        {"a中b", "a?b"},
        {"x😀y", "x?y"},
        {"a\xFF" "b", "a?b"},            // not UTF-8 at all
        {"a\xED\xA0\x80" "b", "a???b"},  // an encoded surrogate: three stray bytes
        {"end\xC3", "end?"},             // cut off in the middle of a character
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const auto& [utf8, expected] : cases) EXPECT_EQ(ToWindows1250(utf8), expected) << utf8;
}

TEST(Windows1250, NothingIsLostAroundUnmappableCharacters)
{
    std::string utf8, expected;
    for (int i = 0; i < 2000; ++i) {
        utf8 += "riadok \xE4\xB8\xAD " + std::to_string(i) + "\r\n";  // 中
        expected += "riadok ? " + std::to_string(i) + "\r\n";
    }
    EXPECT_EQ(ToWindows1250(utf8), expected);
}

TEST_F(Save, AnUncreatableFirstFileEndsTheSaveAndWritesNothing)
{
    // A directory already holds the first bitmap's name: no file can be
    // created under it, for root neither. The save waits for the next second,
    // but this clock stands still.
    fs::create_directory("090105_080706graf1.bmp");
    TScriptedClock clock{{Jan2009}};
    try {
        SaveOnce(clock, Sources("x"));
        FAIL() << "no error";
    } catch (const TAppError& error) {
        EXPECT_EQ(error.Message(),
                  "Cannot create file \"" + Dir.string() + "/090105_080706graf1.bmp\". Is a directory");
    }
    EXPECT_EQ(clock.Calls, 2);
    EXPECT_EQ(Files(), std::set<std::string>{"090105_080706graf1.bmp"});
    EXPECT_TRUE(fs::is_empty("090105_080706graf1.bmp"));

    // A clock that moves on saves in the next second beside it.
    TScriptedClock moving{{Jan2009, At(7)}};
    SaveOnce(moving, Sources("x"));
    std::set<std::string> expected = Names("090105_080707", "090105_080707");
    expected.insert("090105_080706graf1.bmp");
    EXPECT_EQ(Files(), expected);
}

TEST_F(Save, ADirectoryWithoutWritePermissionGetsNoFile)
{
    // Root may write anywhere, so the save runs in a child process that, when
    // it is root, first becomes "nobody".
    const fs::path readOnly = Dir / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string report = InChild([&]() -> std::string {
        if (!DropRoot()) return "cannot drop root";
        TScriptedClock clock{{Jan2009}};
        TSaveSession session = SessionIn(readOnly, clock);
        SaveOutputs(session, Sources("x"));
        return "saved";
    });
    if (report == "cannot drop root") GTEST_SKIP() << "root without the right to become nobody";
    EXPECT_EQ(report, "error: Cannot create file \"" + readOnly.string() +
                          "/090105_080706graf1.bmp\". Permission denied");
    EXPECT_TRUE(Files(readOnly).empty());
}

// Runs a save in a child whose files may not grow beyond `limit` bytes; the
// kernel then refuses the write (SIGXFSZ is ignored so that write fails
// instead of killing the process). Reports the charts asked for and the error.
std::string SaveWithFileSizeLimit(const fs::path& dir, rlim_t limit, const std::vector<std::size_t>& bmpSizes)
{
    return InChild([&]() -> std::string {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return "no setrlimit";
        std::string asked;
        TScriptedClock clock{{Jan2009}};
        const TSaveSources sources{[&](int chart) {
                                       asked += std::to_string(chart);
                                       return Bmp(chart, bmpSizes[chart - 1]);
                                   },
                                   [] { return std::string("log\r\n"); }};
        TSaveSession session = SessionIn(dir, clock);
        try {
            SaveOutputs(session, sources);
        } catch (const TAppError& error) {
            return "asked " + asked + ", clock " + std::to_string(clock.Calls) + ", error: " + error.Message();
        }
        return "saved";
    });
}

TEST_F(Save, AFullDiskAtTheThirdFileWritesNoFileAndLeavesNoTemporary)
{
    const std::string report = SaveWithFileSizeLimit(Dir, 4096, {1000, 4096, 10000, 10});
    EXPECT_EQ(report, "asked 123, clock 1, error: Stream write error");
    EXPECT_TRUE(Files().empty());
}

TEST_F(Save, AFailedSaveInTheSameSecondLeavesTheEarlierCompleteFiles)
{
    TScriptedClock clock{{Jan2009}};
    SaveOnce(clock, Sources("first\r\n", 3000));
    const std::set<std::string> complete = Files();

    // The child's clock stands still: after one wait it replaces the set.
    const std::string report = SaveWithFileSizeLimit(Dir, 4096, {5000, 10, 10, 10});
    EXPECT_EQ(report, "asked 1, clock 2, error: Stream write error");
    EXPECT_EQ(Files(), complete);
    for (int chart = 1; chart <= 4; ++chart)
        EXPECT_EQ(ReadFile("090105_080706graf" + std::to_string(chart) + ".bmp"), Bmp(chart, 3000));
    EXPECT_EQ(ReadFile("090105_080706.txt"), "first\r\n");
}

TEST_F(Save, AFileThatCannotBeReplacedFailsLikeCreatingItAndReplacesNothing)
{
    // As "nobody", the anonymous files are linked in through /proc.
    const fs::path open = Dir / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all);
    const std::string report = InChild([&]() -> std::string {
        if (!DropRoot()) return "cannot drop root";
        for (const char* log : {"first", "second"}) {
            TScriptedClock clock{{Jan2009}};
            TSaveSession session = SessionIn(open, clock);
            SaveOutputs(session, Sources(log, std::string(log).size()));
            if (chmod((open / "090105_080706graf3.bmp").c_str(), 0400) != 0) return "no chmod";
        }
        return "saved";
    });
    if (report == "cannot drop root") GTEST_SKIP() << "root without the right to become nobody";
    EXPECT_EQ(report, "error: Cannot create file \"" + open.string() +
                          "/090105_080706graf3.bmp\". Permission denied");
    EXPECT_EQ(Files(open), Names("090105_080706", "090105_080706"));
    for (int chart = 1; chart <= 4; ++chart)
        EXPECT_EQ(ReadFile(open / ("090105_080706graf" + std::to_string(chart) + ".bmp")), Bmp(chart, 5));
    EXPECT_EQ(ReadFile(open / "090105_080706.txt"), "first");
}

// write(2) that counts the files it writes to and, for the file numbered
// `failAt`, fails as a full disk does.
TWriteFunction FailingAtFile(int failAt)
{
    return [failAt, file = 0, lastFd = -1](int fd, const void* data, std::size_t size) mutable -> ssize_t {
        if (fd != lastFd) ++file, lastFd = fd;
        if (file == failAt) {
            errno = ENOSPC;
            return -1;
        }
        return write(fd, data, size);
    };
}

// write(2) that kills the process once the fifth file is written: a save
// killed between writing its files and renaming them.
TWriteFunction KilledAfterTheLastFile()
{
    return [file = 0, lastFd = -1](int fd, const void* data, std::size_t size) mutable -> ssize_t {
        if (fd != lastFd) ++file, lastFd = fd;
        const ssize_t written = write(fd, data, size);
        if (file == 5) raise(SIGKILL);
        return written;
    };
}

bool AnonymousFilesWork(const fs::path& dir)
{
    const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

bool IsTemporary(const std::string& name)
{
    static const std::regex pattern(R"(\.oscilator-[0-9a-f]{8}\.tmp)");
    return std::regex_match(name, pattern);
}

TEST_F(Save, AWriteFailingAtTheThirdFileLeavesTheOldFilesAndNoTemporary)
{
    for (const bool anonymous : {true, false}) {
        SCOPED_TRACE(anonymous ? "anonymous temporaries" : "named temporaries");
        for (const auto& name : Files()) fs::remove(Dir / name);
        TScriptedClock old{{At(5)}};
        SaveOnce(old, Sources("old\r\n", 30));
        const std::set<std::string> oldFiles = Files();

        TScriptedClock clock{{Jan2009}};
        TSaveSession session = Session(clock);
        session.AnonymousTemporaries = anonymous;
        const TWriteFunction working = session.Write;
        session.Write = FailingAtFile(3);
        EXPECT_EQ(SaveError(session, Sources("new\r\n", 40)), "Stream write error");
        EXPECT_EQ(clock.Calls, 1);
        EXPECT_EQ(Files(), oldFiles);
        for (const auto& name : oldFiles) EXPECT_EQ(ReadFile(Dir / name), Saved(name, "old\r\n", 30)) << name;

        // The failed save left nothing under its stamp: saving again within
        // the same second takes it without waiting.
        session.Write = working;
        SaveOutputs(session, Sources("new\r\n", 40));
        EXPECT_EQ(clock.Waits, 0);
        std::set<std::string> expected = oldFiles;
        expected.merge(Names("090105_080706", "090105_080706"));
        EXPECT_EQ(Files(), expected);
        for (const auto& name : oldFiles) EXPECT_EQ(ReadFile(Dir / name), Saved(name, "old\r\n", 30)) << name;
        EXPECT_EQ(ReadFile("090105_080706.txt"), "new\r\n");
    }
}

TEST_F(Save, ASaveKilledBeforeRenamingChangesNoFileAndItsTemporariesGoWithTheNextSave)
{
    for (const bool anonymous : {true, false}) {
        SCOPED_TRACE(anonymous ? "anonymous temporaries" : "named temporaries");
        for (const auto& name : Files()) fs::remove(Dir / name);
        TScriptedClock old{{Jan2009}};
        SaveOnce(old, Sources("old\r\n", 30));
        const std::set<std::string> oldFiles = Files();

        const std::string report = InChild([&]() -> std::string {
            TScriptedClock clock{{Jan2009}};
            TSaveSession session = Session(clock);
            session.AnonymousTemporaries = anonymous;
            session.Write = KilledAfterTheLastFile();
            SaveOutputs(session, Sources("new\r\n", 40));
            return "not killed";
        });
        EXPECT_EQ(report, "child died with signal 9");
        for (const auto& name : oldFiles) EXPECT_EQ(ReadFile(Dir / name), Saved(name, "old\r\n", 30)) << name;
        const std::set<std::string> now = Files();
        std::set<std::string> left;
        std::set_difference(now.begin(), now.end(), oldFiles.begin(), oldFiles.end(), std::inserter(left, left.end()));
        // Anonymous files vanish with the process that made them.
        EXPECT_EQ(left.size(), anonymous && AnonymousFilesWork(Dir) ? 0u : 5u);
        for (const auto& name : left) EXPECT_TRUE(IsTemporary(name)) << name;

        TScriptedClock later{{At(7)}};
        SaveOnce(later, Sources("later\r\n"));
        std::set<std::string> expected = oldFiles;
        expected.merge(Names("090105_080707", "090105_080707"));
        EXPECT_EQ(Files(), expected);
    }
}

// A save stopped (killed) or failing right after one step of writing its set.
TStepHook StopAfter(TWriteStep stopStep, std::size_t stopFile, bool kill)
{
    return [=](TWriteStep step, std::size_t file) {
        if (step != stopStep || file != stopFile) return;
        if (kill) raise(SIGKILL);
        RaiseError("stopped");
    };
}

// The program's own names besides the saved files: temporaries and markers.
std::pair<int, int> TemporariesAndMarkers(const std::set<std::string>& names)
{
    static const std::regex marker(R"(\.oscilator-[0-9a-f]{8}\.ready)");
    std::pair<int, int> count;
    for (const auto& name : names) {
        count.first += IsTemporary(name);
        count.second += std::regex_match(name, marker);
    }
    return count;
}

TEST_F(Save, AStopOrFailureAfterAnyStepReplacesAllOrNoneAndTheNextStartOrSaveFinishesIt)
{
    using enum TWriteStep;
    // After the step: how many new files have their names (the first ones),
    // the temporaries a killed save leaves with anonymous and with named
    // temporaries, and whether the set was recorded complete. A failing save
    // removes its temporaries until the set is recorded.
    const struct {
        TWriteStep Step;
        std::size_t File;
        int Placed, LeftAnonymous, LeftNamed;
        bool Recorded;
    } cases[] = {
        {Written, 0, 0, 0, 1, false}, {Written, 1, 0, 0, 2, false}, {Written, 2, 0, 0, 3, false},
        {Written, 3, 0, 0, 4, false}, {Written, 4, 0, 0, 5, false},
        {Flushed, 0, 0, 0, 5, false}, {Flushed, 1, 0, 0, 5, false}, {Flushed, 2, 0, 0, 5, false},
        {Flushed, 3, 0, 0, 5, false}, {Flushed, 4, 0, 0, 5, false},
        {Named, 0, 0, 1, 5, false},   {Named, 1, 0, 2, 5, false},   {Named, 2, 0, 3, 5, false},
        {Named, 3, 0, 4, 5, false},   {Named, 4, 0, 5, 5, false},
        {Recorded, 0, 0, 5, 5, true},
        {Renamed, 0, 1, 4, 4, true},  {Renamed, 1, 2, 3, 3, true},  {Renamed, 2, 3, 2, 2, true},
        {Renamed, 3, 4, 1, 1, true},  {Renamed, 4, 5, 0, 0, true},
    };
    const char* const stepNames[] = {"written", "flushed", "named", "recorded", "renamed"};
    // In memory where there is a tmpfs: some 2,000 flushes cost nothing there.
    std::string inMemory = "/dev/shm/oscilator-save-XXXXXX";
    const fs::path onDisk = Dir;
    if (fs::is_directory("/dev/shm") && mkdtemp(inMemory.data())) Dir = inMemory;
    const std::set<std::string> set = Names("090105_080706", "090105_080706");
    std::set<std::string> withLater = set;
    withLater.merge(Names("090105_080707", "090105_080707"));
    for (const bool anonymous : {true, false}) {
        for (const bool kill : {true, false}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(kill ? "killed" : "failing") + " after " + stepNames[int(c.Step)] + " " +
                             std::to_string(c.File + 1) + (anonymous ? ", anonymous" : ", named") + " temporaries");
                for (const auto& name : Files()) fs::remove(Dir / name);
                TScriptedClock old{{Jan2009}};
                SaveOnce(old, Sources("old\r\n", 30));

                // The save takes the old set's stamp (its clock stands still)
                // and replaces it.
                TScriptedClock clock{{Jan2009, Jan2009, At(7)}};
                TSaveSession session = Session(clock);
                session.AnonymousTemporaries = anonymous;
                session.AfterStep = StopAfter(c.Step, c.File, kill);
                if (kill)
                    EXPECT_EQ(InChild([&] {
                                  SaveOutputs(session, Sources("new\r\n", 40));
                                  return std::string("not killed");
                              }),
                              "child died with signal 9");
                else
                    EXPECT_EQ(SaveError(session, Sources("new\r\n", 40)), "stopped");

                const int left = kill && !c.Recorded ? (anonymous && AnonymousFilesWork(Dir) ? c.LeftAnonymous : c.LeftNamed)
                                 : c.Recorded        ? c.LeftNamed
                                                     : 0;
                EXPECT_EQ(TemporariesAndMarkers(Files()), std::make_pair(left, c.Recorded ? 1 : 0));
                int index = 0;
                for (const auto& name : {"090105_080706graf1.bmp", "090105_080706graf2.bmp", "090105_080706graf3.bmp",
                                          "090105_080706graf4.bmp", "090105_080706.txt"})
                    EXPECT_EQ(ReadFile(Dir / name), index++ < c.Placed ? Saved(name, "new\r\n", 40) : Saved(name, "old\r\n", 30))
                        << name;

                // The next start (a new session) after a kill, the next save
                // of the same session after a failure.
                TScriptedClock later{{At(7)}};
                TSaveSession next = kill ? Session(later) : std::move(session);
                next.AfterStep = nullptr;
                if (kill) {
                    EXPECT_EQ(Files(), set) << "finished or removed at the start";
                }
                SaveOutputs(next, Sources("later\r\n", 50));
                EXPECT_EQ(Files(), withLater);
                for (const auto& name : set)
                    EXPECT_EQ(ReadFile(Dir / name), c.Recorded ? Saved(name, "new\r\n", 40) : Saved(name, "old\r\n", 30))
                        << name;
            }
        }
    }
    if (Dir != onDisk) fs::remove_all(Dir);
    Dir = onDisk;
}

TEST_F(Save, ARecordedSetThatCannotBeFinishedYetKeepsItsTemporariesUntilItCan)
{
    // Killed once its set is recorded; then something else takes one of its
    // names (a directory, which no file can replace).
    EXPECT_EQ(InChild([&] {
                  TScriptedClock clock{{Jan2009}};
                  TSaveSession session = Session(clock);
                  session.AfterStep = StopAfter(TWriteStep::Recorded, 0, true);
                  SaveOutputs(session, Sources("new\r\n", 40));
                  return std::string("not killed");
              }),
              "child died with signal 9");
    fs::create_directory(Dir / "090105_080706graf2.bmp");

    TScriptedClock clock{{At(7)}};
    TSaveSession session = Session(clock);  // the next start finishes what it can
    std::set<std::string> names = Files();
    EXPECT_EQ(TemporariesAndMarkers(names), std::make_pair(1, 1));
    EXPECT_EQ(ReadFile(Dir / "090105_080706.txt"), "new\r\n");
    EXPECT_TRUE(fs::is_directory(Dir / "090105_080706graf2.bmp"));

    fs::remove(Dir / "090105_080706graf2.bmp");
    SaveOutputs(session, Sources("later\r\n"));  // the next save finishes the rest
    std::set<std::string> expected = Names("090105_080706", "090105_080706");
    expected.merge(Names("090105_080707", "090105_080707"));
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(ReadFile(Dir / "090105_080706graf2.bmp"), Bmp(2, 40));
}

TEST_F(Save, TwoInstancesSavingInOneSecondKeepBothSets)
{
    // The first instance tells the second to save as soon as it has written
    // its first file, then takes its time: the second must wait for the
    // directory, find the first's set and take the next second.
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t first = fork();
    if (first == 0) {
        close(started[0]);
        TScriptedClock clock{{Jan2009}};
        TSaveSession session = Session(clock);
        session.AfterStep = [&](TWriteStep step, std::size_t file) {
            if (step != TWriteStep::Written || file != 0) return;
            if (write(started[1], "!", 1) != 1) _exit(2);
            usleep(300'000);
        };
        try {
            SaveOutputs(session, Sources("first\r\n", 50));
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    close(started[1]);
    char signal = 0;
    ASSERT_EQ(read(started[0], &signal, 1), 1);
    close(started[0]);

    TScriptedClock clock{{Jan2009, At(7)}};
    SaveOnce(clock, Sources("second\r\n", 70));
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(clock.Waits, 1);
    std::set<std::string> both = Names("090105_080706", "090105_080706");
    both.merge(Names("090105_080707", "090105_080707"));
    EXPECT_EQ(Files(), both);
    for (const auto& name : Names("090105_080706", "090105_080706"))
        EXPECT_EQ(ReadFile(Dir / name), Saved(name, "first\r\n", 50)) << name;
    for (const auto& name : Names("090105_080707", "090105_080707"))
        EXPECT_EQ(ReadFile(Dir / name), Saved(name, "second\r\n", 70)) << name;
}

TEST_F(Save, ASaveRemovesStaleTemporariesOfItsOwnAndNothingElse)
{
    const auto make = [](const fs::path& path) { std::ofstream(path) << "x"; };
    // Of this version, of an export, and as earlier versions named them.
    const std::string stale[] = {".oscilator-0123abcd.tmp", ".oscilator-ffffffff.tmp",
                                 "090105_080706graf1.bmp.0123abcd.tmp", "991231_235959.txt.ffffffff.tmp",
                                 "000101_000000graf4.bmp.00000000.tmp"};
    const std::string others[] = {
        ".oscilator-0123ABCD.tmp", ".oscilator-0123abc.tmp", "oscilator-0123abcd.tmp", ".oscilator-0123abcd.tmp~",
        ".oscilator-0123abcd.ready.tmp", "graf.png.0123abcd.tmp",
        "090105_080706graf1.bmp.0123ABCD.tmp", "090105_080706graf1.bmp.0123abc.tmp",
        "090105_080706graf1.bmp.tmp",          "090105_080706graf5.bmp.0123abcd.tmp",
        "090105_080706graf1.bmp.0123abcd.tmp.bak", "x090105_080706.txt.0123abcd.tmp",
        "0901O5_080706.txt.0123abcd.tmp",      "notes.txt.0123abcd.tmp",
        "090105_080706.txt",                   "target",
    };
    for (const auto& name : stale) make(Dir / name);
    for (const auto& name : others) make(Dir / name);
    // A save of another instance in progress holds its temporary's lock.
    const std::string live = ".oscilator-89abcdef.tmp";
    make(Dir / live);
    const int liveFd = open((Dir / live).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(liveFd, LOCK_EX), 0);
    // Named like a temporary, but no regular file, or not in the directory saved to.
    fs::create_directory(Dir / ".oscilator-01234567.tmp");
    fs::create_symlink(Dir / "target", Dir / ".oscilator-89abcdee.tmp");
    fs::create_directory(Dir / "sub");
    make(Dir / "sub" / stale[0]);

    TScriptedClock clock{{At(9)}};
    SaveOnce(clock, Sources("x"));
    close(liveFd);

    std::set<std::string> expected = Names("090105_080709", "090105_080709");
    expected.insert(std::begin(others), std::end(others));
    expected.insert({live, ".oscilator-01234567.tmp", ".oscilator-89abcdee.tmp", "sub"});
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(Files(Dir / "sub"), std::set<std::string>{stale[0]});
}

TEST_F(Save, SavesGoToTheStartDirectoryAlsoAfterItWasRemovedAndCreatedAgain)
{
    const fs::path start = Dir / "start";
    fs::create_directory(start);
    fs::current_path(start);
    TScriptedClock clock{{Jan2009}};
    TSaveSession session = SessionIn(StartDirectory(), clock);
    EXPECT_EQ(session.Directory, fs::canonical(start).string());

    fs::remove(start);
    EXPECT_EQ(SaveError(session, Sources("x")),
              "Cannot create file \"" + session.Directory + "/090105_080706graf1.bmp\". No such file or directory");
    fs::create_directory(start);
    EXPECT_EQ(SaveError(session, Sources("x")), "");
    EXPECT_EQ(clock.Waits, 0);
    EXPECT_EQ(Files(start), Names("090105_080706", "090105_080706"));
}

TEST_F(Save, AStartDirectoryRemovedBeforeStartUpIsNamedByAnAbsolutePwd)
{
    const fs::path start = Dir / "start";
    fs::create_directory(start);
    fs::current_path(start);
    fs::remove(start);
    const char* const pwd = std::getenv("PWD");
    const std::string savedPwd = pwd ? pwd : "";
    const std::pair<const char*, std::string> cases[] = {
        {start.c_str(), start.string()}, {"start", "."}, {nullptr, "."}};
    for (const auto& [value, directory] : cases) {
        if (value)
            setenv("PWD", value, 1);
        else
            unsetenv("PWD");
        EXPECT_EQ(StartDirectory(), directory) << (value ? value : "no PWD");
    }
    if (pwd) setenv("PWD", savedPwd.c_str(), 1);
}

}  // namespace
