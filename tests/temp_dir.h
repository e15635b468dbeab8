#pragma once
// The one fixture of the tests that write files: a fresh directory of its
// own for each test, removed afterwards with everything below it.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

// The names in the directory `dirFd`, without "." and "..".
inline std::set<std::string> NamesAt(int dirFd)
{
    std::set<std::string> names;
    DIR* const dir = fdopendir(openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return names;
    while (const dirent* entry = readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.insert(entry->d_name);
    closedir(dir);
    return names;
}

// The bytes of `name` in the directory `dirFd`; "(missing)" when it cannot be read.
inline std::string ReadAt(int dirFd, const std::string& name)
{
    const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "(missing)";
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, std::size_t(got));
    close(fd);
    return bytes;
}

// Removes `name` in `dirFd` and all below it, by descriptors: paths deeper
// than one system call takes cannot be removed by path. Directories a test
// made read-only are made writable first.
inline void RemoveTree(int dirFd, const std::string& name)
{
    const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        fchmod(fd, 0700);
        for (const std::string& entry : NamesAt(fd)) RemoveTree(fd, entry);
        close(fd);
        unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
    } else {
        unlinkat(dirFd, name.c_str(), 0);
    }
}

class TempDirTest : public testing::Test {
protected:
    void SetUp() override { MakeDirectory(std::filesystem::temp_directory_path()); }
    void TearDown() override { RemoveDirectory(); }

    // Moves the test to a directory in memory where there is a tmpfs: many
    // flushes cost nothing there.
    void MoveToMemory()
    {
        if (!std::filesystem::is_directory("/dev/shm")) return;
        RemoveDirectory();
        MakeDirectory("/dev/shm");
    }

    std::set<std::string> Names() const { return NamesAt(DirFd); }
    std::set<std::string> Names(const std::filesystem::path& dir) const
    {
        const int fd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        std::set<std::string> names = NamesAt(fd);
        if (fd >= 0) close(fd);
        return names;
    }
    // Removes every file the test made so far.
    void Clear() const
    {
        for (const std::string& name : Names()) RemoveTree(DirFd, name);
    }
    void Make(const std::string& name, const std::string& bytes = "x") const { std::ofstream(Dir / name) << bytes; }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path Dir;
    int DirFd = -1;

private:
    void MakeDirectory(const std::filesystem::path& base)
    {
        std::string pattern = (base / "oscilator-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
        DirFd = open(Dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // A child that became "nobody" works by path below it.
        chmod(Dir.c_str(), 0711);
    }
    void RemoveDirectory()
    {
        close(DirFd);
        const int parent = open(Dir.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        RemoveTree(parent, Dir.filename().string());
        close(parent);
    }
};
