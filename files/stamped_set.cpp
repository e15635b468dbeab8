#include "files/stamped_set.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "files/directory.h"
#include "files/file_errors.h"
#include "files/interrupted_writes.h"
#include "files/own_names.h"

namespace {

std::string NameOf(const TSaveSession& session, const TClockReading& reading, std::size_t file)
{
    return FileStamp(reading) + session.Suffixes[file];
}

// A temporary of one of the set's files under any stamp, as earlier versions
// of the program named them, which a killed save may have left.
TStaleNameTest IsEarlierSaveTemporary(const std::vector<std::string>& suffixes)
{
    return [suffixes](std::string_view name) {
        constexpr std::size_t stamp = 13;  // "yymmdd_hhmmss"
        const auto digits = [](std::string_view s) {
            return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (name.size() < stamp || !digits(name.substr(0, 6)) || name[6] != '_' || !digits(name.substr(7, 6)))
            return false;
        return std::any_of(suffixes.begin(), suffixes.end(), [name](const std::string& suffix) {
            return IsTemporaryOf(name, std::string(name.substr(0, stamp)) + suffix);
        });
    };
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

TSaveSession::TSaveSession(std::string directory, std::vector<std::string> suffixes)
    : Directory(std::move(directory)), Suffixes(std::move(suffixes)), Opened(OpenDirectory(Directory))
{
    if (Opened.Get() >= 0) FinishInterruptedWrites(Opened.Get(), IsEarlierSaveTemporary(Suffixes));
}

void SaveStampedSet(TSaveSession& session, const TContentOf& contentOf)
{
    const int dirFd = DirectoryOf(session);
    if (dirFd < 0) {
        const int error = errno;
        RaiseCannotCreate(JoinPath(session.Directory, NameOf(session, session.Clock(), 0)), error);
    }
    TAllOrNoneFiles files(dirFd, session.Directory, session.Options);
    files.FinishInterrupted(IsEarlierSaveTemporary(session.Suffixes));

    // Date and time from one reading, so that a name never pairs one day's
    // date with the next day's time, and all names from the same one.
    TClockReading reading = session.Clock();
    const auto taken = [&] {
        const std::string stamp = FileStamp(reading);
        return stamp == session.LastStamp ||
               std::any_of(session.Suffixes.begin(), session.Suffixes.end(),
                           [&](const std::string& suffix) { return files.Exists(stamp + suffix); });
    };
    if (taken()) {
        // Once only: every stamp is a true reading, and a clock that was set
        // back may show this second again for a long time.
        session.WaitForNextSecond();
        reading = session.Clock();
    }
    for (std::size_t file = 0; file < session.Suffixes.size(); ++file)
        files.Add(NameOf(session, reading, file), contentOf(file));
    session.LastStamp = FileStamp(reading);
    files.Place();
}
