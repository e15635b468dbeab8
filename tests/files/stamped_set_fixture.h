#pragma once
// Sets of files named by the clock, as "Ulož" names its five, in a test
// directory of their own: a scripted clock, the set's contents, and what the
// program's own names look like.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "files/stamped_set.h"
#include "model/app_error.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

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
inline TSaveSession SessionIn(const std::filesystem::path& dir, TScriptedClock& clock)
{
    TSaveSession session(dir.string(), {"graf1.bmp", "graf2.bmp", "graf3.bmp", "graf4.bmp", ".txt"});
    session.Clock = clock.AsClock();
    session.WaitForNextSecond = [&clock] { ++clock.Waits; };
    return session;
}

inline TClockReading At(int second) { return {2009, 1, 5, 8, 7, second}; }

constexpr TClockReading Jan2009{2009, 1, 5, 8, 7, 6};

inline std::string Bmp(int chart, std::size_t size) { return std::string(size, char('A' + chart - 1)); }

// The four "bitmaps" of `bmpSize` bytes each and the log.
inline std::vector<std::string> Contents(std::string log, std::size_t bmpSize = 100)
{
    return {Bmp(1, bmpSize), Bmp(2, bmpSize), Bmp(3, bmpSize), Bmp(4, bmpSize), log};
}

// What Contents(log, bmpSize) saves under `name`.
inline std::string Saved(const std::string& name, const std::string& log, std::size_t bmpSize)
{
    return name.ends_with(".txt") ? log : Bmp(name[17] - '0', bmpSize);
}

// The message of the TAppError a save raises, or "" when it succeeds.
inline std::string SaveError(TSaveSession& session, const std::vector<std::string>& contents)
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
    void SaveOnce(TScriptedClock& clock, const std::vector<std::string>& contents) const
    {
        TSaveSession session = Session(clock);
        SaveStampedSet(session, contents);
    }

    fs::path Previous;
};

inline std::set<std::string> SetNames(const std::string& first, const std::string& last)
{
    return {first + "graf1.bmp", first + "graf2.bmp", last + "graf3.bmp", last + "graf4.bmp", last + ".txt"};
}
inline bool AnonymousFilesWork(const fs::path& dir)
{
    const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

inline bool IsTemporary(const std::string& name)
{
    static const std::regex pattern(R"(\.oscilator-[0-9a-f]{8}\.tmp)");
    return std::regex_match(name, pattern);
}

