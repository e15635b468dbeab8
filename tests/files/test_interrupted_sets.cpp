// Sets of files named by the clock, killed or failing at any step of their
// writing: what is left, what the next start or save finishes, and what it
// removes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <regex>

#include "child_process.h"
#include "stamped_set_fixture.h"

namespace {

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


TEST_F(Save, ASaveKilledBeforeItsFilesHaveNamesChangesNoFileAndItsTemporariesGoWithTheNextSave)
{
    for (const bool anonymous : {true, false}) {
        SCOPED_TRACE(anonymous ? "anonymous temporaries" : "named temporaries");
        Clear();
        TScriptedClock old{{Jan2009}};
        SaveOnce(old, Contents("old\r\n", 30));
        const std::set<std::string> oldFiles = Names();

        const std::string report = InChild([&]() -> std::string {
            TScriptedClock clock{{At(7)}};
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

        TScriptedClock later{{At(8)}};
        SaveOnce(later, Contents("later\r\n"));
        std::set<std::string> expected = oldFiles;
        expected.merge(SetNames("090105_080708", "090105_080708"));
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

TEST_F(Save, AStopOrFailureAfterAnyStepWritesAllOrNoneAndTheNextStartFinishesARecordedSet)
{
    using enum TWriteStep;
    // After the step: how many files have their names (the first ones), the
    // temporaries a killed save leaves with anonymous and with named
    // temporaries, and whether the set was recorded complete. A failing save
    // takes back every name it gave and removes its temporaries.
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
        {Placed, 0, 1, 4, 4, true},   {Placed, 1, 2, 3, 3, true},   {Placed, 2, 3, 2, 2, true},
        {Placed, 3, 4, 1, 1, true},   {Placed, 4, 5, 0, 0, true},
    };
    const char* const stepNames[] = {"written", "flushed", "named", "recorded", "placed"};
    MoveToMemory();  // some 2,000 flushes
    fs::current_path(Dir);
    const std::set<std::string> old = SetNames("090105_080706", "090105_080706");
    const std::set<std::string> stopped = SetNames("090105_080707", "090105_080707");
    for (const bool anonymous : {true, false}) {
        for (const bool kill : {true, false}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(kill ? "killed" : "failing") + " after " + stepNames[int(c.Step)] + " " +
                             std::to_string(c.File + 1) + (anonymous ? ", anonymous" : ", named") + " temporaries");
                Clear();
                TScriptedClock first{{Jan2009}};
                SaveOnce(first, Contents("old\r\n", 30));

                // The save finds its second taken and writes into the next.
                TScriptedClock clock{{Jan2009, At(7)}};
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

                const int left = !kill ? 0 : anonymous && AnonymousFilesWork(Dir) ? c.LeftAnonymous : c.LeftNamed;
                EXPECT_EQ(TemporariesAndMarkers(Names()), std::make_pair(left, kill && c.Recorded ? 1 : 0));
                std::set<std::string> placed;
                for (int file = 0; kill && file < c.Placed; ++file)  // the bitmaps, then the log
                    placed.insert(file < 4 ? "090105_080707graf" + std::to_string(file + 1) + ".bmp" : "090105_080707.txt");
                for (const auto& name : old) EXPECT_EQ(Read(Dir / name), Saved(name, "old\r\n", 30)) << name;
                for (const auto& name : placed) EXPECT_EQ(Read(Dir / name), Saved(name, "new\r\n", 40)) << name;

                // The next start (a new session) after a kill, the next save
                // of the same session after a failure.
                TScriptedClock later{{At(8)}};
                TSaveSession next = kill ? Session(later) : std::move(session);
                next.Clock = later.AsClock();
                next.Options.AfterStep = nullptr;
                std::set<std::string> expected = old;
                if (kill && c.Recorded) expected.merge(std::set(stopped));
                if (kill) {
                    EXPECT_EQ(Names(), expected) << "finished or removed at the start";
                }
                SaveStampedSet(next, Contents("later\r\n", 50));
                expected.merge(SetNames("090105_080708", "090105_080708"));
                EXPECT_EQ(Names(), expected);
                for (const auto& name : stopped) {
                    if (expected.contains(name)) {
                        EXPECT_EQ(Read(Dir / name), Saved(name, "new\r\n", 40)) << name;
                    }
                }
            }
        }
    }
}

TEST_F(Save, AnInterruptedSetIsFinishedAtTheNextStartOnlyWhereItsOtherFilesAreStillThereAsWritten)
{
    // Killed once two of the five files have their names; before the next
    // start the user removes or replaces one of them, or of the temporaries.
    const struct {
        const char* Name;
        std::function<void(const fs::path& dir)> Meanwhile;
        bool Finished;
    } cases[] = {
        {"nothing touched", [](const fs::path&) {}, true},
        {"a placed file removed", [](const fs::path& dir) { fs::remove(dir / "090105_080706graf1.bmp"); }, false},
        {"the last placed file removed", [](const fs::path& dir) { fs::remove(dir / "090105_080706graf2.bmp"); }, false},
        {"a placed file replaced",
         [](const fs::path& dir) {
             fs::remove(dir / "090105_080706graf2.bmp");
             std::ofstream(dir / "090105_080706graf2.bmp") << "the user's";
         },
         false},
        {"a name still to come taken", [](const fs::path& dir) { std::ofstream(dir / "090105_080706.txt") << "the user's"; },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Clear();
        ASSERT_EQ(InChild([&] {
                      TScriptedClock clock{{Jan2009}};
                      TSaveSession session = Session(clock);
                      session.Options.AnonymousTemporaries = false;
                      session.Options.AfterStep = StopAfter(TWriteStep::Placed, 1, true);
                      SaveStampedSet(session, Contents("new\r\n", 40));
                      return std::string("not killed");
                  }),
                  "child died with signal 9");
        c.Meanwhile(Dir);
        std::set<std::string> before;
        for (const std::string& name : Names())
            if (name.starts_with("0901")) before.insert(name);

        TScriptedClock later{{At(7)}};
        Session(later);  // the next start
        if (c.Finished) {
            EXPECT_EQ(Names(), SetNames("090105_080706", "090105_080706"));
            for (const std::string& name : Names()) EXPECT_EQ(Read(Dir / name), Saved(name, "new\r\n", 40)) << name;
        } else {
            EXPECT_EQ(Names(), before) << "temporaries and marker removed, the user's files as they were";
            for (const std::string& name : before) {
                if (Read(Dir / name) != "the user's") {
                    EXPECT_EQ(Read(Dir / name), Saved(name, "new\r\n", 40)) << name;
                }
            }
        }
    }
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

}  // namespace
