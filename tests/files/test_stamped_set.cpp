// Sets of files named by the clock: the stamp, the waits for the next
// second, files in the way, failures and other instances.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_process.h"
#include "files/start_directory.h"
#include "stamped_set_fixture.h"

namespace {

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

TEST_F(Save, FilesOfTheComingSecondsAreKeptTheSaveTakesTheFirstFreeSecondWithinTwo)
{
    // Files already there (copied in, or from a machine whose clock runs
    // ahead), whole sets or single names; the clock's readings in turn.
    const struct {
        const char* Name;
        std::vector<std::string> There;  // a stamp alone stands for its whole set
        std::vector<int> Seconds;
        int Waits;
        const char* Taken;  // the stamp saved under, or the file named in the box
    } cases[] = {
        {"all free", {}, {6}, 0, "090105_080706"},
        {"this second taken", {"090105_080706"}, {6, 7}, 1, "090105_080707"},
        {"this and the next taken", {"090105_080706", "090105_080707"}, {6, 7, 8}, 2, "090105_080708"},
        {"one name of each taken", {"090105_080706.txt", "090105_080707graf3.bmp"}, {6, 7, 8}, 2, "090105_080708"},
        {"a dangling link in the way", {"090105_080706graf4.bmp -> nowhere"}, {6, 7}, 1, "090105_080707"},
        {"three seconds taken", {"090105_080706", "090105_080707", "090105_080708graf2.bmp"}, {6, 7, 8, 9}, 2,
         "090105_080708graf2.bmp"},
        {"a clock standing still", {"090105_080706"}, {6}, 2, "090105_080706graf1.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Clear();
        std::set<std::string> there;
        for (const std::string& name : c.There) {
            if (name.ends_with(" -> nowhere")) {
                there.insert(name.substr(0, 22));
                fs::create_symlink("nowhere", Dir / name.substr(0, 22));
            } else {
                there.merge(name.size() == 13 ? SetNames(name, name) : std::set<std::string>{name});
            }
        }
        for (const std::string& name : there)
            if (!fs::is_symlink(Dir / name)) Make(name, "precious " + name);
        std::vector<TClockReading> readings;
        for (const int second : c.Seconds) readings.push_back(At(second));
        TScriptedClock clock{readings};
        TSaveSession session = Session(clock);
        const std::string error = SaveError(session, Contents("new\r\n", 10));

        EXPECT_EQ(clock.Waits, c.Waits);
        std::set<std::string> expected = there;
        if (std::string(c.Taken).size() == 13) {
            EXPECT_EQ(error, "");
            expected.merge(SetNames(c.Taken, c.Taken));
        } else {
            EXPECT_EQ(error, "Cannot create file \"" + Dir.string() + "/" + c.Taken + "\". File exists");
        }
        EXPECT_EQ(Names(), expected);
        for (const std::string& name : there) {
            if (!fs::is_symlink(Dir / name)) {
                EXPECT_EQ(Read(Dir / name), "precious " + name);
            }
        }
    }
}

TEST_F(Save, ASaveThatMayNotWaitForTheClockGivesUpHavingWrittenNothing)
{
    TScriptedClock first{{Jan2009}};
    SaveOnce(first, Contents("first\r\n"));
    TScriptedClock clock{{Jan2009, Jan2009, At(7)}};
    TSaveSession session = Session(clock);
    TWaitPolicy noWaitForTheClock;
    noWaitForTheClock.ForClock = false;
    EXPECT_THROW(SaveStampedSet(session, Contents("second\r\n"), noWaitForTheClock), TWaitAbandoned);
    EXPECT_EQ(clock.Waits, 0);
    EXPECT_EQ(Names(), SetNames("090105_080706", "090105_080706"));
    SaveStampedSet(session, Contents("second\r\n"));  // it may now
    EXPECT_EQ(clock.Waits, 1);
    EXPECT_EQ(Read(Dir / "090105_080707.txt"), "second\r\n");
}

TEST_F(Save, AFileThatAppearsWhileTheSetIsWrittenIsKeptTheSaveTakesTheNextSecond)
{
    // Another program, which takes no lock, writes one of the names once the
    // set's last file is written; with no second left, the box names it.
    for (const int seconds : {2, 1}) {
        SCOPED_TRACE(seconds == 2 ? "the clock moves on" : "the clock stands still");
        Clear();
        TScriptedClock clock{seconds == 2 ? std::vector{At(6), At(7)} : std::vector{At(6)}};
        TSaveSession session = Session(clock);
        session.Options.AfterStep = [this](TWriteStep step, std::size_t file) {
            if (step == TWriteStep::Written && file == 4) Make("090105_080706.txt", "another program's");
        };
        const std::string error = SaveError(session, Contents("new\r\n", 10));
        std::set<std::string> expected{"090105_080706.txt"};
        if (seconds == 2) {
            EXPECT_EQ(error, "");
            expected.merge(SetNames("090105_080707", "090105_080707"));
        } else {
            EXPECT_EQ(error, "Cannot create file \"" + Dir.string() + "/090105_080706.txt\". File exists");
        }
        EXPECT_EQ(Names(), expected);
        EXPECT_EQ(Read(Dir / "090105_080706.txt"), "another program's");
    }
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
        {"clock standing still, first set removed: its reading after two waits", {At(6)}, true, 2, {"090105_080706"}},
        {"clock standing still: two waits, then the box", {At(6)}, false, 2, {"090105_080706"}},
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
        const std::string error = SaveError(session, Contents("second\r\n", 20));
        EXPECT_EQ(error, c.Files.size() == 2 || c.FirstSetRemoved
                             ? ""
                             : "Cannot create file \"" + Dir.string() + "/090105_080706graf1.bmp\". File exists");

        EXPECT_EQ(clock.Waits, c.Waits);
        EXPECT_EQ(clock.Calls, 2 + c.Waits);
        std::set<std::string> stamps;
        for (const auto& name : Names()) stamps.insert(name.substr(0, 13));
        EXPECT_EQ(stamps, c.Files);
        EXPECT_EQ(Names().size(), 5 * c.Files.size());
        for (const auto& name : firstSave) EXPECT_EQ(Read(Dir / name), Saved(name, "first\r\n", 10)) << name;
    }
}

TEST_F(Save, ADirectoryInTheWayIsKeptAsAFileIs)
{
    // A directory holds the first bitmap's name; this clock stands still.
    fs::create_directory("090105_080706graf1.bmp");
    TScriptedClock clock{{Jan2009}};
    try {
        SaveOnce(clock, Contents("x"));
        FAIL() << "no error";
    } catch (const TAppError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file \"" + Dir.string() + "/090105_080706graf1.bmp\". File exists");
    }
    EXPECT_EQ(clock.Calls, 3);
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
// instead of killing the process). Reports the clock's readings and the error.
std::string SaveWithFileSizeLimit(const fs::path& dir, rlim_t limit, const std::vector<std::size_t>& bmpSizes)
{
    return InChild([&]() -> std::string {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return "no setrlimit";
        TScriptedClock clock{{Jan2009, At(7)}};
        std::vector<std::string> contents;
        for (std::size_t file = 0; file < 4; ++file) contents.push_back(Bmp(int(file) + 1, bmpSizes[file]));
        contents.push_back("log\r\n");
        TSaveSession session = SessionIn(dir, clock);
        try {
            SaveStampedSet(session, contents);
        } catch (const TAppError& error) {
            return "clock " + std::to_string(clock.Calls) + ", error: " + error.Message();
        }
        return "saved";
    });
}

TEST_F(Save, AFullDiskAtTheThirdFileWritesNoFileAndLeavesNoTemporary)
{
    const std::string report = SaveWithFileSizeLimit(Dir, 4096, {1000, 4096, 10000, 10});
    EXPECT_EQ(report, "clock 1, error: Cannot create file \"" + Dir.string() +
                          "/090105_080706graf3.bmp\". File too large");
    EXPECT_TRUE(Names().empty());
}

TEST_F(Save, AFailedSaveLeavesTheEarlierCompleteFilesAndNoneOfItsOwn)
{
    TScriptedClock clock{{Jan2009}};
    SaveOnce(clock, Contents("first\r\n", 3000));
    const std::set<std::string> complete = Names();

    // The child finds this second taken and writes into the next.
    const std::string report = SaveWithFileSizeLimit(Dir, 4096, {5000, 10, 10, 10});
    EXPECT_EQ(report, "clock 2, error: Cannot create file \"" + Dir.string() +
                          "/090105_080707graf1.bmp\". File too large");
    EXPECT_EQ(Names(), complete);
    for (int chart = 1; chart <= 4; ++chart)
        EXPECT_EQ(Read("090105_080706graf" + std::to_string(chart) + ".bmp"), Bmp(chart, 3000));
    EXPECT_EQ(Read("090105_080706.txt"), "first\r\n");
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
