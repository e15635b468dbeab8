// What any all-or-none writer must cope with: failures named with their
// reason, another writer's lock, what a killed writer left, names of up to
// 255 bytes and directories deeper than one system call takes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "error_of.h"
#include "files/all_or_none_files.h"
#include "files/stamped_set.h"
#include "files/start_directory.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

using AllOrNoneFiles = TempDirTest;

// A save of five files into `dir`, its clock standing at 2009-01-05 08:07:06.
TSaveSession FiveFileSession(const std::string& dir)
{
    TSaveSession session(dir, {"graf1.bmp", "graf2.bmp", "graf3.bmp", "graf4.bmp", ".txt"});
    session.Clock = [] { return TClockReading{2009, 1, 5, 8, 7, 6}; };
    return session;
}

TEST_F(AllOrNoneFiles, AFailureNamesThePathWithTheSystemsReasonAndLeavesNoFile)
{
    fs::create_directory(Dir / "graf.png");
    const std::pair<fs::path, const char*> cases[] = {
        {Dir / "graf.png", "Is a directory"},
        {Dir / "missing" / "graf.png", "No such file or directory"},
    };
    for (const auto& [path, reason] : cases)
        EXPECT_EQ(ErrorOf([&] { WriteFileAllOrNone(path.string(), "bytes"); }),
                  "Cannot create file \"" + path.string() + "\". " + reason);
    EXPECT_EQ(Names(), std::set<std::string>{"graf.png"});
    EXPECT_TRUE(fs::is_empty(Dir / "graf.png"));

    // Removed while a writer (that waited for another) has it open: the
    // anonymous temporary's EPERM is no reason to show.
    fs::create_directory(Dir / "gone");
    const std::string gone = (Dir / "gone").string();
    const int dirFd = open(gone.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirFd, 0);
    TAllOrNoneFiles files(dirFd, gone);
    fs::remove(gone);
    EXPECT_EQ(ErrorOf([&] { files.Add("graf.png", "bytes"); }),
              "Cannot create file \"" + gone + "/graf.png\". No such file or directory");
    close(dirFd);
}

TEST_F(AllOrNoneFiles, AWriterThatMayNotWaitForAnothersLockGivesUpHavingWrittenNothing)
{
    // Another writer (another open file description) holds the directory.
    const int other = open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    std::vector<long> asked;  // ms waited, at each question
    TWriteOptions options;
    options.WhileLocked = [&](std::chrono::milliseconds waited) {
        asked.push_back(long(waited.count()));
        return waited < std::chrono::milliseconds(50);
    };
    bool abandoned = false;
    try {
        WriteFileAllOrNone((Dir / "graf.png").string(), "new", options);
    } catch (const TWaitAbandoned&) {
        abandoned = true;
    }
    EXPECT_TRUE(abandoned);
    EXPECT_TRUE(Names().empty());
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked.front(), 0) << "asked at once";
    EXPECT_GE(asked.back(), 50);
    EXPECT_LT(asked.back(), 1000);

    // Once the other lets go, the writer goes on.
    options.WhileLocked = [&](std::chrono::milliseconds waited) {
        if (waited >= std::chrono::milliseconds(30)) flock(other, LOCK_UN);
        return true;
    };
    WriteFileAllOrNone((Dir / "graf.png").string(), "new", options);
    EXPECT_EQ(Read(Dir / "graf.png"), "new");
    close(other);
}

// In a child process: a tmpfs of 16 KB over `dir`, in a mount namespace of
// the child's own, which needs no privilege where user namespaces are allowed.
bool MountSmallTmpfs(const fs::path& dir)
{
    const std::string uid = std::to_string(geteuid()), gid = std::to_string(getegid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const auto put = [](const char* file, const std::string& text) { return bool(std::ofstream(file) << text); };
    return put("/proc/self/setgroups", "deny") && put("/proc/self/uid_map", "0 " + uid + " 1") &&
           put("/proc/self/gid_map", "0 " + gid + " 1") && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k") == 0;
}

// The number (from 1) of the file a writer is at, counted by its descriptors in turn.
struct TFileCounter {
    int File = 0, LastFd = -1;
    int Of(int fd)
    {
        if (fd != LastFd) ++File, LastFd = fd;
        return File;
    }
};

// write(2) and fsync(2) failing with `error` from the file numbered `failAt` on.
TWriteOptions FailingFromFile(int failAt, int error, bool inFlush)
{
    TWriteOptions options;
    if (inFlush)
        options.Flush = [=, counter = TFileCounter()](int fd) mutable {
            if (counter.Of(fd) < failAt) return fsync(fd);
            errno = error;
            return -1;
        };
    else
        options.Write = [=, counter = TFileCounter()](int fd, const void* data, std::size_t size) mutable -> ssize_t {
            if (counter.Of(fd) < failAt) return write(fd, data, size);
            errno = error;
            return -1;
        };
    return options;
}

TEST_F(AllOrNoneFiles, AFailedWriteOrFlushNamesThePathAndTheSystemsReasonAndKeepsTheOldFileWhole)
{
    const fs::path full = Dir / "full";
    fs::create_directory(full);
    // An export over an old file, and a set of five whose second file does not fit.
    const auto exportTo = [](const fs::path& dir, const TWriteOptions& options) {
        WriteFileAllOrNone((dir / "graf.png").string(), std::string(100000, 'n'), options);
    };
    const auto saveTo = [](const fs::path& dir, const TWriteOptions& options) {
        TSaveSession session = FiveFileSession(dir.string());
        session.Options = options;
        const std::string big(100000, 'n');
        SaveStampedSet(session, {std::string(1000, 'n'), big, big, big, big});
    };
    const struct {
        const char* Name;
        std::function<void(const fs::path&, const TWriteOptions&)> Write;
        const char* File;  // that does not fit
        int Number;        // of that file in the writer's order
    } writes[] = {{"export", exportTo, "graf.png", 1}, {"save", saveTo, "090105_080706graf2.bmp", 2}};
    for (const auto& write : writes) {
        SCOPED_TRACE(write.Name);
        const std::string path = (full / write.File).string();
        Make("full/graf.png", "old");
        // A full tmpfs, a write refused by the file size limit, and a full disk
        // and a failing flush as the kernel reports them, injected.
        const std::string onTmpfs = InChild([&]() -> std::string {
            if (!MountSmallTmpfs(full)) return "no tmpfs";
            Make("full/graf.png", "old");
            try {
                write.Write(full, {});
            } catch (const TAppError& error) {
                return error.Message() + ", left: " + std::to_string(Names(full).size()) + " " + Read(full / "graf.png");
            }
            return "written";
        });
        if (onTmpfs == "no tmpfs")
            std::cout << "[ note     ] no user namespace for a tmpfs; the full disk is injected only\n";
        else
            EXPECT_EQ(onTmpfs, "Cannot create file \"" + path + "\". No space left on device, left: 1 old");
        EXPECT_EQ(InChild([&]() -> std::string {
                      signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing the child
                      const rlimit limit{4096, 4096};
                      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no setrlimit";
                      write.Write(full, {});
                      return "written";
                  }),
                  "error: Cannot create file \"" + path + "\". File too large");
        EXPECT_EQ(ErrorOf([&] { write.Write(full, FailingFromFile(write.Number, ENOSPC, false)); }),
                  "Cannot create file \"" + path + "\". No space left on device");
        EXPECT_EQ(ErrorOf([&] { write.Write(full, FailingFromFile(write.Number, EIO, true)); }),
                  "Cannot create file \"" + path + "\". Input/output error");
        EXPECT_EQ(Names(full), std::set<std::string>{"graf.png"});
        EXPECT_EQ(Read(full / "graf.png"), "old");
    }
}

TEST_F(AllOrNoneFiles, ADirectoryWithoutWritePermissionGetsNoFile)
{
    fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string path = (Dir / "graf.pdf").string();
    const std::string report = InChild([&]() -> std::string {
        // Permissions do not stop root: become "nobody" first.
        if (!DropRoot())
            return "cannot drop root";
        WriteFileAllOrNone(path, "bytes");
        return "written";
    });
    if (report == "cannot drop root") GTEST_SKIP() << "root without the right to become nobody";
    EXPECT_EQ(report, "error: Cannot create file \"" + path + "\". Permission denied");
    EXPECT_TRUE(Names().empty());
}

TEST_F(AllOrNoneFiles, WhatAKilledExportLeftGoesWithTheNextExportOrSaveThere)
{
    for (const bool nextIsASave : {false, true}) {
        SCOPED_TRACE(nextIsASave ? "next: a save" : "next: an export");
        Clear();
        // Killed once its bytes are written, under a named temporary.
        const std::string report = InChild([&] {
            TWriteOptions options;
            options.AnonymousTemporaries = false;
            options.AfterStep = [](TWriteStep step, std::size_t) {
                if (step == TWriteStep::Written) raise(SIGKILL);
            };
            WriteFileAllOrNone((Dir / "graf.png").string(), "killed", options);
            return std::string("not killed");
        });
        EXPECT_EQ(report, "child died with signal 9");
        const std::set<std::string> killed = Names();
        ASSERT_EQ(killed.size(), 1u);
        EXPECT_TRUE(killed.begin()->starts_with(".oscilator-")) << *killed.begin();

        // As earlier versions named an export's temporaries; another
        // instance's export in progress holds its temporary.
        Make("graf.png.0123abcd.tmp");
        Make("body.csv.0123abcd.tmp");
        Make(".oscilator-89abcdef.tmp");
        const int live = open((Dir / ".oscilator-89abcdef.tmp").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(flock(live, LOCK_EX), 0);

        if (nextIsASave) {
            TSaveSession session = FiveFileSession(Dir.string());
            SaveStampedSet(session, {"bmp", "bmp", "bmp", "bmp", "log"});
            EXPECT_EQ(Names(), (std::set<std::string>{".oscilator-89abcdef.tmp", "body.csv.0123abcd.tmp",
                                                      "graf.png.0123abcd.tmp", "090105_080706graf1.bmp",
                                                      "090105_080706graf2.bmp", "090105_080706graf3.bmp",
                                                      "090105_080706graf4.bmp", "090105_080706.txt"}));
        } else {
            WriteFileAllOrNone((Dir / "graf.png").string(), "next");
            EXPECT_EQ(Names(), (std::set<std::string>{".oscilator-89abcdef.tmp", "body.csv.0123abcd.tmp", "graf.png"}));
        }
        close(live);
    }
}

TEST_F(AllOrNoneFiles, NamesOfUpTo255BytesAreWrittenLongerOnesNamedInTheMessage)
{
    for (const bool anonymous : {true, false}) {
        SCOPED_TRACE(anonymous ? "anonymous temporaries" : "named temporaries");
        TWriteOptions options;
        options.AnonymousTemporaries = anonymous;
        for (const std::size_t length : {243, 250, 254, 255}) {
            const std::string name = std::string(length - 4, 'n') + ".png";
            WriteFileAllOrNone((Dir / name).string(), "first", options);
            WriteFileAllOrNone((Dir / name).string(), "second", options);
            EXPECT_EQ(ReadAt(DirFd, name), "second") << length;
            fs::remove(Dir / name);
        }
        const std::string tooLong = (Dir / (std::string(252, 'n') + ".png")).string();
        EXPECT_EQ(ErrorOf([&] { WriteFileAllOrNone(tooLong, "bytes", options); }),
                  "Cannot create file \"" + tooLong + "\". File name too long");
        EXPECT_TRUE(Names().empty());
    }
}

// 23 directories of 200-byte names below `fd`: a path of over 4,600 bytes,
// where one system call takes at most 4,096.
constexpr int DeepLevels = 23;
const std::string DeepName(200, 'd');

// The deepest directory's parent, opened.
int MakeDeep(int fd)
{
    fd = dup(fd);
    for (int level = 0; level < DeepLevels - 1; ++level) {
        mkdirat(fd, DeepName.c_str(), 0700);
        const int next = openat(fd, DeepName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = next;
    }
    mkdirat(fd, DeepName.c_str(), 0700);
    return fd;
}

std::string DeepPath(const fs::path& base)
{
    std::string path = base.string();
    for (int level = 0; level < DeepLevels; ++level) path += "/" + DeepName;
    return path;
}

TEST_F(AllOrNoneFiles, ADeepDirectoryTakesExportsAndSavesAndIsUsedAgainWhenCreatedAgain)
{
    const int parent = MakeDeep(DirFd);
    ASSERT_GE(parent, 0);
    const std::string deep = DeepPath(Dir);
    ASSERT_GT(deep.size(), 4096u);
    const auto deepFd = [&] { return openat(parent, DeepName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); };

    WriteFileAllOrNone(deep + "/graf.png", "export");
    int fd = deepFd();
    EXPECT_EQ(ReadAt(fd, "graf.png"), "export");
    close(fd);

    // Started in the deep directory.
    const fs::path previous = fs::current_path();
    fd = deepFd();
    ASSERT_EQ(fchdir(fd), 0);
    close(fd);
    const std::string start = StartDirectory();
    fs::current_path(previous);
    EXPECT_EQ(start, fs::canonical(Dir).string() + deep.substr(Dir.string().size()));

    TSaveSession session = FiveFileSession(start);
    int seconds = 6;
    session.WaitForNextSecond = [&] {
        ++seconds;
        session.Clock = [=] { return TClockReading{2009, 1, 5, 8, 7, seconds}; };
    };
    const std::vector<std::string> contents{"b", "bb", "bbb", "bbbb", "log"};
    SaveStampedSet(session, contents);
    fd = deepFd();
    EXPECT_EQ(NamesAt(fd), (std::set<std::string>{"graf.png", "090105_080706graf1.bmp", "090105_080706graf2.bmp",
                                                   "090105_080706graf3.bmp", "090105_080706graf4.bmp",
                                                   "090105_080706.txt"}));
    EXPECT_EQ(ReadAt(fd, "090105_080706graf3.bmp"), "bbb");
    close(fd);

    // Removed: the message names the whole path. Created again: used again.
    RemoveTree(parent, DeepName);
    EXPECT_EQ(ErrorOf([&] { SaveStampedSet(session, contents); }),
              "Cannot create file \"" + start + "/090105_080706graf1.bmp\". No such file or directory");
    ASSERT_EQ(mkdirat(parent, DeepName.c_str(), 0700), 0);
    SaveStampedSet(session, contents);
    fd = deepFd();
    EXPECT_EQ(NamesAt(fd), (std::set<std::string>{"090105_080707graf1.bmp", "090105_080707graf2.bmp",
                                                   "090105_080707graf3.bmp", "090105_080707graf4.bmp",
                                                   "090105_080707.txt"}));
    close(fd);
    close(parent);
}

}  // namespace
