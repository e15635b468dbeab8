#include "ui/save_outputs.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "files/directory.h"
#include "files/file_errors.h"
#include "files/interrupted_writes.h"
#include "files/own_names.h"
#include "frontend/windows1250.h"

namespace {

constexpr std::array<std::string_view, 5> Suffixes{"graf1.bmp", "graf2.bmp", "graf3.bmp", "graf4.bmp", ".txt"};

std::string NameOf(const TClockReading& reading, std::size_t output)
{
    return FileStamp(reading) + std::string(Suffixes[output]);
}

// A temporary of one of the five outputs under any stamp, as earlier versions
// of the program named them, which a killed save may have left.
bool IsEarlierSaveTemporary(std::string_view name)
{
    constexpr std::size_t stamp = 13;  // "yymmdd_hhmmss"
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (name.size() < stamp || !digits(name.substr(0, 6)) || name[6] != '_' || !digits(name.substr(7, 6)))
        return false;
    return std::any_of(Suffixes.begin(), Suffixes.end(), [name](std::string_view suffix) {
        return IsTemporaryOf(name, std::string(name.substr(0, stamp)) + std::string(suffix));
    });
}

// The directory opened at the start, or the one now under its path once that
// was removed; -1 and errno when there is none.
int DirectoryOf(TSaveSession& session)
{
    if (session.Opened.Get() >= 0 && !IsRemoved(session.Opened.Get())) return session.Opened.Get();
    TFd again(OpenDirectory(session.Directory));
    if (again.Get() < 0) return -1;
    session.Opened = std::move(again);
    return session.Opened.Get();
}

}  // namespace

TSaveSession::TSaveSession(std::string directory)
    : Directory(std::move(directory)), Opened(OpenDirectory(Directory))
{
    if (Opened.Get() >= 0) FinishInterruptedWrites(Opened.Get(), IsEarlierSaveTemporary);
}

void SaveOutputs(TSaveSession& session, const TSaveSources& sources)
{
    const int dirFd = DirectoryOf(session);
    if (dirFd < 0) {
        const int error = errno;
        RaiseCannotCreate(JoinPath(session.Directory, NameOf(session.Clock(), 0)), error);
    }
    TAllOrNoneFiles files(dirFd, session.Directory, {session.Write, session.AnonymousTemporaries, session.AfterStep});
    files.FinishInterrupted(IsEarlierSaveTemporary);

    // Date and time from one reading, so that a name never pairs one day's
    // date with the next day's time, and the five names from the same one.
    TClockReading reading = session.Clock();
    const auto taken = [&] {
        const std::string stamp = FileStamp(reading);
        return stamp == session.LastStamp || std::any_of(Suffixes.begin(), Suffixes.end(), [&](std::string_view suffix) {
                   return files.Exists(stamp + std::string(suffix));
               });
    };
    if (taken()) {
        // Once only: every stamp is a true reading, and a clock that was set
        // back may show this second again for a long time.
        session.WaitForNextSecond();
        reading = session.Clock();
    }
    for (std::size_t output = 0; output < Suffixes.size(); ++output) {
        const int chart = static_cast<int>(output) + 1;
        files.Add(NameOf(reading, output), chart <= 4 ? sources.ChartBmp(chart) : ToWindows1250(sources.LogText()));
    }
    session.LastStamp = FileStamp(reading);
    files.Place();
}
