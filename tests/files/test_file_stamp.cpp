// The clock stamp of saved files and the directory the program started in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "files/file_stamp.h"
#include "files/start_directory.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr TClockReading Jan2009{2009, 1, 5, 8, 7, 6};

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

TEST(SleepUntilNextSecond, TheLocalClockShowsTheNextSecondAfterwards)
{
    const std::string before = FileStamp(ReadLocalClock());
    SleepUntilNextSecond();
    EXPECT_NE(FileStamp(ReadLocalClock()), before);
}

class TheStartDirectory : public TempDirTest {
protected:
    void TearDown() override
    {
        fs::current_path(Previous);
        TempDirTest::TearDown();
    }
    fs::path Previous = fs::current_path();
};

TEST_F(TheStartDirectory, RemovedBeforeStartUpIsNamedByAnAbsolutePwd)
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
