#include "ui/all_or_none_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <system_error>
#include <vector>
#include <random>

#include "model/app_error.h"

namespace {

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

constexpr std::size_t RandomPart = 1 + 8 + 4;  // ".xxxxxxxx.tmp"

std::string TemporaryName(const std::string& name)
{
    static std::mt19937 random{std::random_device{}()};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    return name + suffix;
}

// linkat with AT_EMPTY_PATH needs a capability that /proc/self/fd does not.
bool LinkAnonymous(int fd, int dirFd, const std::string& name)
{
    if (linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

bool IsTemporaryOf(std::string_view temporary, std::string_view name)
{
    if (temporary.size() != name.size() + RandomPart || !temporary.starts_with(name) || !temporary.ends_with(".tmp"))
        return false;
    const std::string_view random = temporary.substr(name.size());
    return random[0] == '.' && std::all_of(random.begin() + 1, random.begin() + 9, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// One file on its way to its name: a locked file, anonymous (O_TMPFILE) or
// under a temporary name, removed unless it took its name.
struct TAllOrNoneFiles::TPending {
    int DirFd = -1;
    std::string Name;       // the final name
    std::string Path;       // its full path, for the messages
    std::string Temporary;  // empty while the file is anonymous
    int Fd = -1;
    bool Placed = false;
    ~TPending()
    {
        if (!Placed && !Temporary.empty()) unlinkat(DirFd, Temporary.c_str(), 0);
        if (Fd >= 0) close(Fd);
    }

    // Mode 0666 less the umask, like any file the program creates.
    void Create(bool anonymous)
    {
        if (anonymous) {
            Fd = openat(DirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            // Without O_TMPFILE in the kernel (EISDIR) or the file system
            // (EOPNOTSUPP) the file gets a temporary name from the start.
            if (Fd < 0 && errno != EISDIR && errno != EOPNOTSUPP) RaiseCannotCreate(Path, errno);
        }
        for (int attempt = 0; Fd < 0; ++attempt) {
            std::string candidate = TemporaryName(Name);
            Fd = openat(DirFd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (Fd >= 0)
                Temporary = std::move(candidate);
            else if (errno != EEXIST || attempt == 100)
                RaiseCannotCreate(Path, errno);
        }
        // Where locks do not work, no writer can take a lock either, and so
        // none removes a temporary.
        flock(Fd, LOCK_EX);
    }

    // Gives an anonymous file a temporary name to be renamed from. A named
    // temporary must still be there: another instance may have removed it in
    // the instant between its creation and its lock.
    void NameTemporary()
    {
        if (!Temporary.empty()) {
            struct stat status;
            if (fstat(Fd, &status) != 0 || status.st_nlink == 0) RaiseCannotCreate(Path, ENOENT);
            return;
        }
        for (int attempt = 0;; ++attempt) {
            std::string candidate = TemporaryName(Name);
            if (LinkAnonymous(Fd, DirFd, candidate)) {
                Temporary = std::move(candidate);
                return;
            }
            if (errno != EEXIST || attempt == 100) RaiseCannotCreate(Path, errno);
        }
    }
};

std::string TAllOrNoneFiles::JoinPath(const std::string& directory, const std::string& name)
{
    return directory.ends_with('/') ? directory + name : directory + '/' + name;
}

TAllOrNoneFiles::TAllOrNoneFiles(std::string directory, const std::string& firstName, TWriteFunction write,
                                 bool anonymousTemporaries)
    : Directory(std::move(directory)), Write(std::move(write)), Anonymous(anonymousTemporaries)
{
    // Opened by path: a directory created again under the same path is used
    // again. O_PATH needs no read permission on it.
    DirFd = open(Directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (DirFd < 0) RaiseCannotCreate(JoinPath(Directory, firstName), errno);
}

TAllOrNoneFiles::~TAllOrNoneFiles()
{
    Files.clear();
    if (DirFd >= 0) close(DirFd);
}

void TAllOrNoneFiles::RemoveStaleTemporaries(const std::function<bool(std::string_view name)>& stale)
{
    const int listFd = openat(DirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* const dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (!stale(entry->d_name)) continue;
        const TFd file(openat(DirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status;
        if (file.Fd >= 0 && fstat(file.Fd, &status) == 0 && S_ISREG(status.st_mode) &&
            flock(file.Fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(DirFd, entry->d_name, 0);
    }
    closedir(dir);
}

void TAllOrNoneFiles::Add(const std::string& name, std::string_view bytes)
{
    auto& file = *Files.emplace_back(std::make_unique<TPending>());
    file.DirFd = DirFd;
    file.Name = name;
    file.Path = JoinPath(Directory, name);
    // An existing file that could not be opened for writing (a directory, a
    // file without write permission) cannot be replaced either.
    const int existing = openat(DirFd, name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (existing >= 0)
        close(existing);
    else if (errno != ENOENT)
        RaiseCannotCreate(file.Path, errno);

    file.Create(Anonymous);
    while (!bytes.empty()) {
        const ssize_t written = Write(file.Fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) RaiseError(MsgStreamWriteError);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // Starts the way to the disk; Place waits for it, so that the flushes of
    // several files mostly share one journal commit.
    sync_file_range(file.Fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

namespace {

// Every file flushed at the same time, each on a thread of its own (the first
// on this one): a journalling file system commits flushes that wait together
// in one commit, where flushes one after another wait for one commit each.
template <class TFiles>
bool FlushAll(const TFiles& files)
{
    const auto flush = [](int fd) { return fsync(fd) == 0; };
    std::vector<std::future<bool>> others;
    for (std::size_t i = 1; i < files.size(); ++i) {
        const int fd = files[i]->Fd;
        try {
            others.push_back(std::async(std::launch::async, flush, fd));
        } catch (const std::system_error&) {  // no thread: flushed here
            std::promise<bool> done;
            done.set_value(flush(fd));
            others.push_back(done.get_future());
        }
    }
    bool flushed = files.empty() || flush(files.front()->Fd);
    for (auto& other : others) flushed = other.get() && flushed;
    return flushed;
}

}  // namespace

void TAllOrNoneFiles::Place()
{
    // On the disk before it takes its name, so that a power cut afterwards
    // never leaves an empty or partial file under a real name.
    if (!FlushAll(Files)) RaiseError(MsgStreamWriteError);
    for (const auto& file : Files) file->NameTemporary();
    for (const auto& file : Files) {
        if (renameat(DirFd, file->Temporary.c_str(), DirFd, file->Name.c_str()) != 0)
            RaiseCannotCreate(file->Path, errno);
        file->Placed = true;
    }
    // The new names reach the disk too; the files are complete either way.
    const TFd listing(openat(DirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.Fd >= 0) fsync(listing.Fd);
}

void WriteFileAllOrNone(const std::string& path, std::string_view bytes)
{
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    TAllOrNoneFiles file(directory, name);
    file.Add(name, bytes);
    file.Place();
}
