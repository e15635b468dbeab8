#include "files/stamped_set.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

#include "files/directory.h"
#include "files/file_errors.h"
#include "files/interrupted_writes.h"
#include "files/own_names.h"

namespace {

std::vector<std::string> NamesOf(const TSaveSession& session, const TClockReading& reading)
{
    std::vector<std::string> names;
    for (const std::string& suffix : session.Suffixes) names.push_back(FileStamp(reading) + suffix);
    return names;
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

void SaveStampedSet(TSaveSession& session, const std::vector<std::string>& contents, const TWaitPolicy& waits)
{
    const int dirFd = DirectoryOf(session);
    if (dirFd < 0) {
        const int error = errno;
        RaiseCannotCreate(JoinPath(session.Directory, NamesOf(session, session.Clock()).front()), error);
    }
    TWriteOptions options = session.Options;
    options.WhileLocked = waits.WhileLocked;
    TAllOrNoneFiles files(dirFd, session.Directory, std::move(options));
    files.FinishInterrupted(IsEarlierSaveTemporary(session.Suffixes));

    // Date and time from one reading, so that a name never pairs one day's
    // date with the next day's time, and all names from the same one. Every
    // stamp is a true reading: a clock that stands still or was set back
    // gets no made-up second.
    TClockReading reading = session.Clock();
    constexpr int MostWaits = 2;
    bool written = false;
    for (int waited = 0;; ++waited) {
        const std::vector<std::string> names = NamesOf(session, reading);
        std::optional<std::string> inTheWay = files.FirstTaken(names);
        // The latest save's stamp again only when no other second came free.
        const bool repeated = FileStamp(reading) == session.LastStamp && waited < MostWaits;
        if (!inTheWay && !repeated) {
            if (written) {
                files.Rename(names);
            } else {
                for (std::size_t file = 0; file < names.size(); ++file) files.Add(names[file], contents[file]);
                written = true;
            }
            inTheWay = files.Claim();
            if (!inTheWay) {
                session.LastStamp = FileStamp(reading);
                return;
            }
        }
        if (waited == MostWaits) RaiseCannotCreate(JoinPath(session.Directory, *inTheWay), EEXIST);
        if (!waits.ForClock) throw TWaitAbandoned{};
        session.WaitForNextSecond();
        reading = session.Clock();
    }
}
