// Sets of files named by the clock: the stamp, the waits for the next
// second, failures, kills, other instances and what they leave, with a
// scripted clock and a five-file set named as "Ulož" names its files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "files/stamped_set.h"
#include "files/start_directory.h"
#include "model/app_error.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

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
    TSaveSession session(dir.string(), {"graf1.bmp", "graf2.bmp", "graf3.bmp", "graf4.bmp", ".txt"});
    session.Clock = clock.AsClock();
    session.WaitForNextSecond = [&clock] { ++clock.Waits; };
    return session;
}

TClockReading At(int second) { return {2009, 1, 5, 8, 7, second}; }

constexpr TClockReading Jan2009{2009, 1, 5, 8, 7, 6};

std::string Bmp(int chart, std::size_t size) { return std::string(size, char('A' + chart - 1)); }

// The four "bitmaps" of `bmpSize` bytes each and the log.
TContentOf Contents(std::string log, std::size_t bmpSize = 100)
{
    return [=](std::size_t file) { return file < 4 ? Bmp(int(file) + 1, bmpSize) : log; };
}

// What Contents(log, bmpSize) saves under `name`.
std::string Saved(const std::string& name, const std::string& log, std::size_t bmpSize)
{
    return name.ends_with(".txt") ? log : Bmp(name[17] - '0', bmpSize);
}

// The message of the TAppError a save raises, or "" when it succeeds.
std::string SaveError(TSaveSession& session, const TContentOf& contents)
{
    try {
        SaveStampedSet(session, contents);
    } catch (const TAppError& error) {
        return error.Message();
    }
    return "";
}

// In the test's directory, which is also the current one.
class Save : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        Previous = fs::current_path();
        fs::current_path(Dir);
    }
    void TearDown() override
    {
        fs::current_path(Previous);
        TempDirTest::TearDown();
    }

    TSaveSession Session(TScriptedClock& clock) const { return SessionIn(Dir, clock); }
    // One save by a run of its own.
    void SaveOnce(TScriptedClock& clock, const TContentOf& contents) const
    {
        TSaveSession session = Session(clock);
        SaveStampedSet(session, contents);
    }

    fs::path Previous;
};

std::set<std::string> SetNames(const std::string& first, const std::string& last)
{
    return {first + "graf1.bmp", first + "graf2.bmp", last + "graf3.bmp", last + "graf4.bmp", last + ".txt"};
}

TEST_F(Save, WritesFiveFilesNamedFromOneClockReading)
{
    TScriptedClock clock{{Jan2009}};
    SaveOnce(clock, Contents("x\r\n"));
    EXPECT_EQ(clock.Calls, 1);
    EXPECT_EQ(Names(), SetNames("090105_080706", "090105_080706"));
    for (int chart = 1; chart <= 4; ++chart)
        EXPECT_EQ(Read("090105_080706graf" + std::to_string(chart) + ".bmp"), Bmp(chart, 100));
    EXPECT_EQ(Read("090105_080706.txt"), "x\r\n");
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
        Clear();
        TScriptedClock clock{c.Readings};
        SaveOnce(clock, Contents(""));
        EXPECT_EQ(clock.Calls, 1);
        EXPECT_EQ(Names(), SetNames(c.Stamp, c.Stamp));
    }
}

TEST_F(Save, FilesOfAnotherRunUnderTheCurrentStampAreKeptTheSaveTakesTheNextSecond)
{
    TScriptedClock first{{Jan2009}};
    SaveOnce(first, Contents("first\r\n", 50));

    TScriptedClock second{{Jan2009, At(7)}};
    SaveOnce(second, Contents("second\r\n", 70));
    EXPECT_EQ(second.Waits, 1);
    std::set<std::string> both = SetNames("090105_080706", "090105_080706");
    both.merge(SetNames("090105_080707", "090105_080707"));
    EXPECT_EQ(Names(), both);
    EXPECT_EQ(Read("090105_080706graf2.bmp"), Bmp(2, 50));
    EXPECT_EQ(Read("090105_080706.txt"), "first\r\n");
    EXPECT_EQ(Read("090105_080707.txt"), "second\r\n");

    // A clock that stands still (or was set back) onto an existing set: one
    // wait, then that set is replaced, as it always was.
    TScriptedClock standing{{At(7)}};
    SaveOnce(standing, Contents("third\r\n", 90));
    EXPECT_EQ(standing.Waits, 1);
    EXPECT_EQ(Names(), both);
    EXPECT_EQ(Read("090105_080707graf4.bmp"), Bmp(4, 90));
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
        Clear();
        TScriptedClock clock{c.Readings};
        TSaveSession session = Session(clock);
        SaveStampedSet(session, Contents("first\r\n", 10));
        const std::set<std::string> firstSave = c.FirstSetRemoved ? std::set<std::string>{} : Names();
        for (const auto& name : Names())
            if (c.FirstSetRemoved) fs::remove(Dir / name);
        SaveStampedSet(session, Contents("second\r\n", 20));

        EXPECT_EQ(clock.Waits, c.Waits);
        EXPECT_EQ(clock.Calls, 2 + c.Waits);
        std::set<std::string> stamps;
        for (const auto& name : Names()) stamps.insert(name.substr(0, 13));
        EXPECT_EQ(stamps, c.Files);
        EXPECT_EQ(Names().size(), 5 * c.Files.size());
        if (c.Files.size() == 1) continue;  // the standing clock's second save replaced the first
        for (const auto& name : firstSave) EXPECT_EQ(Read(Dir / name), Saved(name, "first\r\n", 10)) << name;
    }
}

TEST_F(Save, AnUncreatableFirstFileEndsTheSaveAndWritesNothing)
{
    // A directory already holds the first bitmap's name: no file can be
    // created under it, for root neither. The save waits for the next second,
    // but this clock stands still.
    fs::create_directory("090105_080706graf1.bmp");
    TScriptedClock clock{{Jan2009}};
    try {
        SaveOnce(clock, Contents("x"));
        FAIL() << "no error";
    } catch (const TAppError& error) {
        EXPECT_EQ(error.Message(),
                  "Cannot create file \"" + Dir.string() + "/090105_080706graf1.bmp\". Is a directory");
    }
    EXPECT_EQ(clock.Calls, 2);
    EXPECT_EQ(Names(), std::set<std::string>{"090105_080706graf1.bmp"});
    EXPECT_TRUE(fs::is_empty("090105_080706graf1.bmp"));

    // A clock that moves on saves in the next second beside it.
    TScriptedClock moving{{Jan2009, At(7)}};
    SaveOnce(moving, Contents("x"));
    std::set<std::string> expected = SetNames("090105_080707", "090105_080707");
    expected.insert("090105_080706graf1.bmp");
    EXPECT_EQ(Names(), expected);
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
        SaveStampedSet(session, Contents("x"));
        return "saved";
    });
    if (report == "cannot drop root") GTEST_SKIP() << "root without the right to become nobody";
    EXPECT_EQ(report, "error: Cannot create file \"" + readOnly.string() +
                          "/090105_080706graf1.bmp\". Permission denied");
    EXPECT_TRUE(Names(readOnly).empty());
}

// Runs a save in a child whose files may not grow beyond `limit` bytes; the
// kernel then refuses the write (SIGXFSZ is ignored so that write fails
// instead of killing the process). Reports the files asked for and the error.
std::string SaveWithFileSizeLimit(const fs::path& dir, rlim_t limit, const std::vector<std::size_t>& bmpSizes)
{
    return InChild([&]() -> std::string {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return "no setrlimit";
        std::string asked;
        TScriptedClock clock{{Jan2009}};
        const TContentOf contents = [&](std::size_t file) {
            asked += std::to_string(file + 1);
            return file < 4 ? Bmp(int(file) + 1, bmpSizes[file]) : std::string("log\r\n");
        };
        TSaveSession session = SessionIn(dir, clock);
        try {
            SaveStampedSet(session, contents);
        } catch (const TAppError& error) {
            return "asked " + asked + ", clock " + std::to_string(clock.Calls) + ", error: " + error.Message();
        }
        return "saved";
    });
}

TEST_F(Save, AFullDiskAtTheThirdFileWritesNoFileAndLeavesNoTemporary)
{
    const std::string report = SaveWithFileSizeLimit(Dir, 4096, {1000, 4096, 10000, 10});
    EXPECT_EQ(report, "asked 123, clock 1, error: Cannot create file \"" + Dir.string() +
                          "/090105_080706graf3.bmp\". File too large");
    EXPECT_TRUE(Names().empty());
}

TEST_F(Save, AFailedSaveInTheSameSecondLeavesTheEarlierCompleteFiles)
{
    TScriptedClock clock{{Jan2009}};
    SaveOnce(clock, Contents("first\r\n", 3000));
    const std::set<std::string> complete = Names();

    // The child's clock stands still: after one wait it replaces the set.
    const std::string report = SaveWithFileSizeLimit(Dir, 4096, {5000, 10, 10, 10});
    EXPECT_EQ(report, "asked 1, clock 2, error: Cannot create file \"" + Dir.string() +
                          "/090105_080706graf1.bmp\". File too large");
    EXPECT_EQ(Names(), complete);
    for (int chart = 1; chart <= 4; ++chart)
        EXPECT_EQ(Read("090105_080706graf" + std::to_string(chart) + ".bmp"), Bmp(chart, 3000));
    EXPECT_EQ(Read("090105_080706.txt"), "first\r\n");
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
            SaveStampedSet(session, Contents(log, std::string(log).size()));
            if (chmod((open / "090105_080706graf3.bmp").c_str(), 0400) != 0) return "no chmod";
        }
        return "saved";
    });
    if (report == "cannot drop root") GTEST_SKIP() << "root without the right to become nobody";
    EXPECT_EQ(report, "error: Cannot create file \"" + open.string() +
                          "/090105_080706graf3.bmp\". Permission denied");
    EXPECT_EQ(Names(open), SetNames("090105_080706", "090105_080706"));
    for (int chart = 1; chart <= 4; ++chart)
        EXPECT_EQ(Read(open / ("090105_080706graf" + std::to_string(chart) + ".bmp")), Bmp(chart, 5));
    EXPECT_EQ(Read(open / "090105_080706.txt"), "first");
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
        Clear();
        TScriptedClock old{{At(5)}};
        SaveOnce(old, Contents("old\r\n", 30));
        const std::set<std::string> oldFiles = Names();

        TScriptedClock clock{{Jan2009}};
        TSaveSession session = Session(clock);
        session.Options.AnonymousTemporaries = anonymous;
        const TWriteFunction working = session.Options.Write;
        session.Options.Write = FailingAtFile(3);
        EXPECT_EQ(SaveError(session, Contents("new\r\n", 40)),
                  "Cannot create file \"" + Dir.string() + "/090105_080706graf3.bmp\". No space left on device");
        EXPECT_EQ(clock.Calls, 1);
        EXPECT_EQ(Names(), oldFiles);
        for (const auto& name : oldFiles) EXPECT_EQ(Read(Dir / name), Saved(name, "old\r\n", 30)) << name;

        // The failed save left nothing under its stamp: saving again within
        // the same second takes it without waiting.
        session.Options.Write = working;
        SaveStampedSet(session, Contents("new\r\n", 40));
        EXPECT_EQ(clock.Waits, 0);
        std::set<std::string> expected = oldFiles;
        expected.merge(SetNames("090105_080706", "090105_080706"));
        EXPECT_EQ(Names(), expected);
        for (const auto& name : oldFiles) EXPECT_EQ(Read(Dir / name), Saved(name, "old\r\n", 30)) << name;
        EXPECT_EQ(Read("090105_080706.txt"), "new\r\n");
    }
}

TEST_F(Save, ASaveKilledBeforeRenamingChangesNoFileAndItsTemporariesGoWithTheNextSave)
{
    for (const bool anonymous : {true, false}) {
        SCOPED_TRACE(anonymous ? "anonymous temporaries" : "named temporaries");
        Clear();
        TScriptedClock old{{Jan2009}};
        SaveOnce(old, Contents("old\r\n", 30));
        const std::set<std::string> oldFiles = Names();

        const std::string report = InChild([&]() -> std::string {
            TScriptedClock clock{{Jan2009}};
            TSaveSession session = Session(clock);
            session.Options.AnonymousTemporaries = anonymous;
            session.Options.Write = KilledAfterTheLastFile();
            SaveStampedSet(session, Contents("new\r\n", 40));
            return "not killed";
        });
        EXPECT_EQ(report, "child died with signal 9");
        for (const auto& name : oldFiles) EXPECT_EQ(Read(Dir / name), Saved(name, "old\r\n", 30)) << name;
        const std::set<std::string> now = Names();
        std::set<std::string> left;
        std::set_difference(now.begin(), now.end(), oldFiles.begin(), oldFiles.end(), std::inserter(left, left.end()));
        // Anonymous files vanish with the process that made them.
        EXPECT_EQ(left.size(), anonymous && AnonymousFilesWork(Dir) ? 0u : 5u);
        for (const auto& name : left) EXPECT_TRUE(IsTemporary(name)) << name;

        TScriptedClock later{{At(7)}};
        SaveOnce(later, Contents("later\r\n"));
        std::set<std::string> expected = oldFiles;
        expected.merge(SetNames("090105_080707", "090105_080707"));
        EXPECT_EQ(Names(), expected);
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
    MoveToMemory();  // some 2,000 flushes
    fs::current_path(Dir);
    const std::set<std::string> set = SetNames("090105_080706", "090105_080706");
    std::set<std::string> withLater = set;
    withLater.merge(SetNames("090105_080707", "090105_080707"));
    for (const bool anonymous : {true, false}) {
        for (const bool kill : {true, false}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(kill ? "killed" : "failing") + " after " + stepNames[int(c.Step)] + " " +
                             std::to_string(c.File + 1) + (anonymous ? ", anonymous" : ", named") + " temporaries");
                Clear();
                TScriptedClock old{{Jan2009}};
                SaveOnce(old, Contents("old\r\n", 30));

                // The save takes the old set's stamp (its clock stands still)
                // and replaces it.
                TScriptedClock clock{{Jan2009, Jan2009, At(7)}};
                TSaveSession session = Session(clock);
                session.Options.AnonymousTemporaries = anonymous;
                session.Options.AfterStep = StopAfter(c.Step, c.File, kill);
                if (kill)
                    EXPECT_EQ(InChild([&] {
                                  SaveStampedSet(session, Contents("new\r\n", 40));
                                  return std::string("not killed");
                              }),
                              "child died with signal 9");
                else
                    EXPECT_EQ(SaveError(session, Contents("new\r\n", 40)), "stopped");

                const int left = kill && !c.Recorded ? (anonymous && AnonymousFilesWork(Dir) ? c.LeftAnonymous : c.LeftNamed)
                                 : c.Recorded        ? c.LeftNamed
                                                     : 0;
                EXPECT_EQ(TemporariesAndMarkers(Names()), std::make_pair(left, c.Recorded ? 1 : 0));
                int index = 0;
                for (const auto& name : {"090105_080706graf1.bmp", "090105_080706graf2.bmp", "090105_080706graf3.bmp",
                                          "090105_080706graf4.bmp", "090105_080706.txt"})
                    EXPECT_EQ(Read(Dir / name), index++ < c.Placed ? Saved(name, "new\r\n", 40) : Saved(name, "old\r\n", 30))
                        << name;

                // The next start (a new session) after a kill, the next save
                // of the same session after a failure.
                TScriptedClock later{{At(7)}};
                TSaveSession next = kill ? Session(later) : std::move(session);
                next.Options.AfterStep = nullptr;
                if (kill) {
                    EXPECT_EQ(Names(), set) << "finished or removed at the start";
                }
                SaveStampedSet(next, Contents("later\r\n", 50));
                EXPECT_EQ(Names(), withLater);
                for (const auto& name : set)
                    EXPECT_EQ(Read(Dir / name), c.Recorded ? Saved(name, "new\r\n", 40) : Saved(name, "old\r\n", 30))
                        << name;
            }
        }
    }
}

TEST_F(Save, ARecordedSetThatCannotBeFinishedYetKeepsItsTemporariesUntilItCan)
{
    // Killed once its set is recorded; then something else takes one of its
    // names (a directory, which no file can replace).
    EXPECT_EQ(InChild([&] {
                  TScriptedClock clock{{Jan2009}};
                  TSaveSession session = Session(clock);
                  session.Options.AfterStep = StopAfter(TWriteStep::Recorded, 0, true);
                  SaveStampedSet(session, Contents("new\r\n", 40));
                  return std::string("not killed");
              }),
              "child died with signal 9");
    fs::create_directory(Dir / "090105_080706graf2.bmp");

    TScriptedClock clock{{At(7)}};
    TSaveSession session = Session(clock);  // the next start finishes what it can
    std::set<std::string> names = Names();
    EXPECT_EQ(TemporariesAndMarkers(names), std::make_pair(1, 1));
    EXPECT_EQ(Read(Dir / "090105_080706.txt"), "new\r\n");
    EXPECT_TRUE(fs::is_directory(Dir / "090105_080706graf2.bmp"));

    fs::remove(Dir / "090105_080706graf2.bmp");
    SaveStampedSet(session, Contents("later\r\n"));  // the next save finishes the rest
    std::set<std::string> expected = SetNames("090105_080706", "090105_080706");
    expected.merge(SetNames("090105_080707", "090105_080707"));
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Read(Dir / "090105_080706graf2.bmp"), Bmp(2, 40));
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
        session.Options.AfterStep = [&](TWriteStep step, std::size_t file) {
            if (step != TWriteStep::Written || file != 0) return;
            if (write(started[1], "!", 1) != 1) _exit(2);
            usleep(300'000);
        };
        try {
            SaveStampedSet(session, Contents("first\r\n", 50));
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
    SaveOnce(clock, Contents("second\r\n", 70));
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(clock.Waits, 1);
    std::set<std::string> both = SetNames("090105_080706", "090105_080706");
    both.merge(SetNames("090105_080707", "090105_080707"));
    EXPECT_EQ(Names(), both);
    for (const auto& name : SetNames("090105_080706", "090105_080706"))
        EXPECT_EQ(Read(Dir / name), Saved(name, "first\r\n", 50)) << name;
    for (const auto& name : SetNames("090105_080707", "090105_080707"))
        EXPECT_EQ(Read(Dir / name), Saved(name, "second\r\n", 70)) << name;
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
    SaveOnce(clock, Contents("x"));
    close(liveFd);

    std::set<std::string> expected = SetNames("090105_080709", "090105_080709");
    expected.insert(std::begin(others), std::end(others));
    expected.insert({live, ".oscilator-01234567.tmp", ".oscilator-89abcdee.tmp", "sub"});
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Names(Dir / "sub"), std::set<std::string>{stale[0]});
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
    EXPECT_EQ(SaveError(session, Contents("x")),
              "Cannot create file \"" + session.Directory + "/090105_080706graf1.bmp\". No such file or directory");
    fs::create_directory(start);
    EXPECT_EQ(SaveError(session, Contents("x")), "");
    EXPECT_EQ(clock.Waits, 0);
    EXPECT_EQ(Names(start), SetNames("090105_080706", "090105_080706"));
}

}  // namespace
