#include "ui/save_outputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string_view>

#include "model/app_error.h"
#include "frontend/windows1250.h"

namespace {

constexpr std::array<std::string_view, 5> Suffixes{"graf1.bmp", "graf2.bmp", "graf3.bmp", "graf4.bmp", ".txt"};

constexpr long NanosecondsPerSecond = 1'000'000'000L;

std::string NameOf(const TClockReading& reading, std::size_t output)
{
    return FileStamp(reading) + std::string(Suffixes[output]);
}

std::string JoinPath(const std::string& directory, const std::string& name)
{
    return directory.ends_with('/') ? directory + name : directory + '/' + name;
}

[[noreturn]] void RaiseCannotCreate(const std::string& path, int error)
{
    RaiseError("Cannot create file \"" + path + "\". " + std::strerror(error));
}

struct TFd {
    int Fd;
    explicit TFd(int fd) : Fd(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd()
    {
        if (Fd >= 0) close(Fd);
    }
};

// Temporaries are named "<final name>.<8 lower-case hex digits>.tmp".
std::string TemporaryName(const std::string& name)
{
    static std::mt19937 random{std::random_device{}()};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    return name + suffix;
}

bool IsTemporaryName(std::string_view name)
{
    const auto all = [](std::string_view s, std::string_view of) {
        return std::all_of(s.begin(), s.end(), [of](char c) { return of.find(c) != std::string_view::npos; });
    };
    constexpr std::string_view digits = "0123456789", hex = "0123456789abcdef";
    constexpr std::size_t stamp = 13, random = 1 + 8 + 4;  // "yymmdd_hhmmss", ".xxxxxxxx.tmp"
    if (name.size() < stamp + random || !name.ends_with(".tmp")) return false;
    const std::string_view digitsOfRandom = name.substr(name.size() - random + 1, 8);
    if (name[name.size() - random] != '.' || !all(digitsOfRandom, hex)) return false;
    if (!all(name.substr(0, 6), digits) || name[6] != '_' || !all(name.substr(7, 6), digits)) return false;
    const std::string_view suffix = name.substr(stamp, name.size() - stamp - random);
    return std::find(Suffixes.begin(), Suffixes.end(), suffix) != Suffixes.end();
}

// A save holds the lock of each of its temporaries until the file has its
// name, so a temporary whose lock is free was left by a killed save; a live
// save of another instance keeps its own. Nothing else is touched, and a
// temporary that cannot be removed stays.
void RemoveStaleTemporaries(int dirFd)
{
    const int listFd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* const dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        const TFd file(openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status;
        if (file.Fd >= 0 && fstat(file.Fd, &status) == 0 && S_ISREG(status.st_mode) &&
            flock(file.Fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirFd, entry->d_name, 0);
    }
    closedir(dir);
}

// One output on its way to its name: a locked file, anonymous (O_TMPFILE) or
// under a temporary name, removed unless it took its name.
struct TPendingFile {
    int DirFd = -1;
    std::string Name;       // the final name
    std::string Path;       // its full path, for the messages
    std::string Temporary;  // empty while the file is anonymous
    int Fd = -1;
    bool Placed = false;
    ~TPendingFile()
    {
        if (!Placed && !Temporary.empty()) unlinkat(DirFd, Temporary.c_str(), 0);
        if (Fd >= 0) close(Fd);
    }
};

// Mode 0666 less the umask, like any file the program creates.
void CreateTemporary(bool anonymous, TPendingFile& file)
{
    if (anonymous) {
        file.Fd = openat(file.DirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // Without O_TMPFILE in the kernel (EISDIR) or the file system
        // (EOPNOTSUPP) the file gets a temporary name from the start.
        if (file.Fd < 0 && errno != EISDIR && errno != EOPNOTSUPP) RaiseCannotCreate(file.Path, errno);
    }
    for (int attempt = 0; file.Fd < 0; ++attempt) {
        std::string candidate = TemporaryName(file.Name);
        file.Fd = openat(file.DirFd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.Fd >= 0)
            file.Temporary = std::move(candidate);
        else if (errno != EEXIST || attempt == 100)
            RaiseCannotCreate(file.Path, errno);
    }
    // Where locks do not work, no save can take a lock either, and so none
    // removes a temporary.
    flock(file.Fd, LOCK_EX);
}

void WriteTemporary(const TSaveSession& session, TPendingFile& file, std::string_view bytes)
{
    // An existing file that could not be opened for writing (a directory, a
    // file without write permission) cannot be replaced either.
    const int existing = openat(file.DirFd, file.Name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (existing >= 0)
        close(existing);
    else if (errno != ENOENT)
        RaiseCannotCreate(file.Path, errno);

    CreateTemporary(session.AnonymousTemporaries, file);
    while (!bytes.empty()) {
        const ssize_t written = session.Write(file.Fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) RaiseError(MsgStreamWriteError);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // Starts the way to the disk; FlushToDisk waits for it.
    sync_file_range(file.Fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

// On the disk before it takes its name, so that a power cut after the save
// never leaves an empty or partial file under a real name. The five files
// started their way to the disk when written, so that their flushes mostly
// share one journal commit.
void FlushToDisk(const TPendingFile& file)
{
    if (fsync(file.Fd) != 0) RaiseError(MsgStreamWriteError);
}

// linkat with AT_EMPTY_PATH needs a capability that /proc/self/fd does not.
bool LinkAnonymous(int fd, int dirFd, const std::string& name)
{
    if (linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives an anonymous file a temporary name to be renamed from. A named
// temporary must still be there: another instance's save may have removed it
// in the instant between its creation and its lock.
void NameTemporary(TPendingFile& file)
{
    if (!file.Temporary.empty()) {
        struct stat status;
        if (fstat(file.Fd, &status) != 0 || status.st_nlink == 0) RaiseCannotCreate(file.Path, ENOENT);
        return;
    }
    for (int attempt = 0;; ++attempt) {
        std::string candidate = TemporaryName(file.Name);
        if (LinkAnonymous(file.Fd, file.DirFd, candidate)) {
            file.Temporary = std::move(candidate);
            return;
        }
        if (errno != EEXIST || attempt == 100) RaiseCannotCreate(file.Path, errno);
    }
}

}  // namespace

TClockReading ReadLocalClock()
{
    // The clock that SleepUntilNextSecond waits on; time() may lag it by a few
    // milliseconds at a second's boundary.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

void SleepUntilNextSecond()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long left = NanosecondsPerSecond - now.tv_nsec;
    timespec wait{left / NanosecondsPerSecond, left % NanosecondsPerSecond};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

std::string FileStamp(const TClockReading& reading)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d_%02d%02d%02d", (reading.Year % 100 + 100) % 100,
                  reading.Month, reading.Day, reading.Hour, reading.Minute, reading.Second);
    return stamp;
}

std::string StartDirectory()
{
    std::string buffer(256, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            const char* const pwd = std::getenv("PWD");
            return pwd && pwd[0] == '/' ? pwd : ".";
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

void SaveOutputs(TSaveSession& session, const TSaveSources& sources)
{
    TClockReading reading = session.Clock();
    if (FileStamp(reading) == session.LastStamp) {
        // Once only: every stamp is a true reading, and a clock that was set
        // back may show this second again for a long time.
        session.WaitForNextSecond();
        reading = session.Clock();
    }

    // Opened by path at each save: a directory created again under the same
    // path is used again. O_PATH needs no read permission on it.
    const TFd dir(open(session.Directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.Fd < 0) RaiseCannotCreate(JoinPath(session.Directory, NameOf(reading, 0)), errno);
    RemoveStaleTemporaries(dir.Fd);

    // One clock reading per output gives its date and time alike, so a name
    // never pairs one day's date with the next day's time.
    std::array<TPendingFile, Suffixes.size()> files;
    for (std::size_t output = 0; output < files.size(); ++output) {
        if (output > 0) reading = session.Clock();
        TPendingFile& file = files[output];
        file.DirFd = dir.Fd;
        file.Name = NameOf(reading, output);
        file.Path = JoinPath(session.Directory, file.Name);
        const int chart = static_cast<int>(output) + 1;
        WriteTemporary(session, file, chart <= 4 ? sources.ChartBmp(chart) : ToWindows1250(sources.LogText()));
    }
    for (const TPendingFile& file : files) FlushToDisk(file);
    for (TPendingFile& file : files) NameTemporary(file);

    session.LastStamp = FileStamp(reading);
    for (TPendingFile& file : files) {
        if (renameat(dir.Fd, file.Temporary.c_str(), dir.Fd, file.Name.c_str()) != 0)
            RaiseCannotCreate(file.Path, errno);
        file.Placed = true;
    }
    // The new names reach the disk too; the files are complete either way.
    const TFd listing(openat(dir.Fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.Fd >= 0) fsync(listing.Fd);
}
