// The all-or-none writer as the chart exports use it: one chosen file,
// replaced, keeping its permission bits and, as far as the program may set
// it, its owner; a chosen name that is a symbolic link stays one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "error_of.h"
#include "files/all_or_none_files.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

using ReplacedFile = TempDirTest;

mode_t ModeOf(const fs::path& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_F(ReplacedFile, AReplacedFileKeepsItsPermissionBits)
{
    for (const mode_t mode : {0600, 0640, 0604, 0755, 0620}) {
        SCOPED_TRACE(mode);
        const fs::path path = Dir / "graf.png";
        Make("graf.png", "old");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        WriteFileAllOrNone(path.string(), "new bytes");
        EXPECT_EQ(ReadAt(DirFd, "graf.png"), "new bytes");
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(Names(), std::set<std::string>{"graf.png"});
    }
}

TEST_F(ReplacedFile, WritesANewFileAndReplacesAnOldOneLeavingNothingElse)
{
    const std::string path = (Dir / "graf.svg").string();
    WriteFileAllOrNone(path, "first");
    EXPECT_EQ(Read(path), "first");
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~mask));
    WriteFileAllOrNone(path, std::string(100000, 'x'));
    EXPECT_EQ(Read(path), std::string(100000, 'x'));
    EXPECT_EQ(Names(), std::set<std::string>{"graf.svg"});
}

TEST_F(ReplacedFile, AnExportToALinkReplacesTheFileItPointsToAndKeepsTheLink)
{
    const fs::path other = Dir / "other";
    // The links made in the test's directory, each "name -> target"; the file
    // finally reached, relative to the test's directory.
    const struct {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Links;
        const char* Reached;
    } cases[] = {
        {"beside it", {{"graf.png", "target.png"}}, "target.png"},
        {"elsewhere, absolute", {{"graf.png", (other / "target.png").string()}}, "other/target.png"},
        {"elsewhere, relative", {{"graf.png", "other/../other/target.png"}}, "other/target.png"},
        {"a link to a link", {{"graf.png", "other/link.png"}, {"other/link.png", "target.png"}}, "other/target.png"},
        {"to a file not there yet", {{"graf.png", "other/new.png"}}, "other/new.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Clear();
        fs::create_directory(other);
        Make("target.png", "old");
        Make("other/target.png", "old");
        fs::permissions(Dir / "other/target.png", fs::perms(0640));
        for (const auto& [name, target] : c.Links) fs::create_symlink(target, Dir / name);

        WriteFileAllOrNone((Dir / "graf.png").string(), "new");
        for (const auto& [name, target] : c.Links) {
            EXPECT_TRUE(fs::is_symlink(Dir / name)) << name;
            EXPECT_EQ(fs::read_symlink(Dir / name), target) << name;
        }
        EXPECT_EQ(Read(Dir / c.Reached), "new");
        for (const char* untouched : {"target.png", "other/target.png"}) {
            if (untouched != std::string(c.Reached)) {
                EXPECT_EQ(Read(Dir / untouched), "old") << untouched;
            }
        }
        if (c.Reached == std::string("other/target.png")) {
            EXPECT_EQ(fs::status(Dir / c.Reached).permissions(), fs::perms(0640));
        }
        std::set<std::string> expected{"target.png", "other"};
        for (const auto& link : c.Links) expected.insert(link.first.substr(0, link.first.find('/')));
        EXPECT_EQ(Names(), expected) << "no temporary left";
        EXPECT_EQ(Names(other).size(), c.Reached == std::string("other/new.png") ? 2u : 1u + (c.Links.size() - 1));
    }

    // A loop is named in the box, and nothing changes.
    Clear();
    fs::create_symlink("b.png", Dir / "a.png");
    fs::create_symlink("a.png", Dir / "b.png");
    const std::string loop = (Dir / "a.png").string();
    EXPECT_EQ(ErrorOf([&] { WriteFileAllOrNone(loop, "new"); }),
              "Cannot create file \"" + loop + "\". Too many levels of symbolic links");
    EXPECT_EQ(Names(), (std::set<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(fs::is_symlink(Dir / "a.png") && fs::is_symlink(Dir / "b.png"));
}

TEST_F(ReplacedFile, AReplacedFileKeepsItsOwnerWhereTheProgramMaySetIt)
{
    // Root may give a file away: a file of "nobody" stays nobody's. Anyone
    // else keeps a file of theirs, in a group of theirs.
    const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
    const gid_t group = geteuid() == 0 ? 65534 : getegid();
    const fs::path path = Dir / "graf.svg";
    Make("graf.svg", "old");
    ASSERT_EQ(chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    WriteFileAllOrNone(path.string(), "new");
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, owner);
    EXPECT_EQ(status.st_gid, group);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(Read(path), "new");
}

TEST_F(ReplacedFile, AFileThatMayNotBeWrittenIsNotReplaced)
{
    // As "nobody", the anonymous file is linked in through /proc.
    const fs::path open = Dir / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all);
    const std::string path = (open / "graf.png").string();
    const std::string report = InChild([&]() -> std::string {
        if (!DropRoot()) return "cannot drop root";
        WriteFileAllOrNone(path, "first");
        if (chmod(path.c_str(), 0400) != 0) return "no chmod";
        WriteFileAllOrNone(path, "second");
        return "written";
    });
    if (report == "cannot drop root") GTEST_SKIP() << "root without the right to become nobody";
    EXPECT_EQ(report, "error: Cannot create file \"" + path + "\". Permission denied");
    EXPECT_EQ(Names(open), std::set<std::string>{"graf.png"});
    EXPECT_EQ(Read(path), "first");
}

}  // namespace
