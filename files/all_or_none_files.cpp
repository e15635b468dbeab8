#include "files/all_or_none_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "files/directory.h"
#include "files/directory_lock.h"
#include "files/fd.h"
#include "files/file_errors.h"
#include "files/own_names.h"
#include "files/pending_file.h"
#include "files/set_marker.h"

TAllOrNoneFiles::TAllOrNoneFiles(int dirFd, std::string directory, TWriteOptions options)
    : Directory(std::move(directory)), DirFd(dirFd), Options(std::move(options))
{
    // Without read permission on the directory, or without locks on its file
    // system, the writer goes on unlocked, as the program always did.
    LockFd = openat(DirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (LockFd < 0) return;
    try {
        LockDirectory(LockFd, Options.WhileLocked);
    } catch (...) {
        close(LockFd);
        throw;
    }
}

TAllOrNoneFiles::~TAllOrNoneFiles()
{
    Files.clear();
    Marker.reset();
    if (LockFd >= 0) close(LockFd);
}

void TAllOrNoneFiles::FinishInterrupted(const TStaleNameTest& alsoStale)
{
    if (LockFd >= 0) TidyDirectory(DirFd, LockFd, alsoStale);
}

std::optional<std::string> TAllOrNoneFiles::FirstTaken(const std::vector<std::string>& names) const
{
    for (const std::string& name : names) {
        struct stat status;
        if (fstatat(DirFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return name;
    }
    return std::nullopt;
}

void TAllOrNoneFiles::Step(TWriteStep step, std::size_t file) const
{
    if (Options.AfterStep) Options.AfterStep(step, file);
}

void TAllOrNoneFiles::Add(const std::string& name, std::string_view bytes)
{
    auto& file = *Files.emplace_back(std::make_unique<TPendingFile>(DirFd, name, JoinPath(Directory, name)));
    file.Create(Options.AnonymousTemporaries);
    file.Write(Options.Write, bytes);
    Step(TWriteStep::Written, Files.size() - 1);
}

void TAllOrNoneFiles::Rename(const std::vector<std::string>& names)
{
    for (std::size_t i = 0; i < Files.size() && i < names.size(); ++i) {
        Files[i]->Name = names[i];
        Files[i]->Path = JoinPath(Directory, names[i]);
    }
}

void TAllOrNoneFiles::FlushAndName()
{
    if (Flushed) return;
    // Every file on its way to the disk before the first flush waits, so that the flushes find
    // their data written (interleaved A/B: "Ulož" 15 % faster on ext4).
    for (const auto& file : Files) sync_file_range(file->Fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    for (std::size_t i = 0; i < Files.size(); ++i) {
        Files[i]->Flush(Options.Flush);
        Step(TWriteStep::Flushed, i);
    }
    for (std::size_t i = 0; i < Files.size(); ++i) {
        Files[i]->NameTemporary();
        Step(TWriteStep::Named, i);
    }
    Flushed = true;
}

// The marker takes its name only when it is complete and on the disk; from
// then on a kill leaves the set to whoever finishes it.
void TAllOrNoneFiles::RecordSet()
{
    const std::string name = NewMarkerName();
    Marker = std::make_unique<TPendingFile>(DirFd, name, JoinPath(Directory, name));
    Marker->Create(Options.AnonymousTemporaries);
    TRecordedSet set;
    for (const auto& file : Files) set.push_back({file->Temporary, file->Name, IdentityOf(file->Status())});
    Marker->Write(Options.Write, MarkerText(set));
    Marker->Flush(Options.Flush);
    Marker->NameTemporary();
    for (int attempt = 0; !Marker->Link(); ++attempt) {
        if (attempt == 100) RaiseCannotCreate(Marker->Path, EEXIST);
        Marker->Name = NewMarkerName();
        Marker->Path = JoinPath(Directory, Marker->Name);
    }
    Step(TWriteStep::Recorded, 0);
}

// Takes back every name the files were given, and then the record; `again`:
// each file keeps a temporary name for another Claim().
void TAllOrNoneFiles::Unclaim(bool again)
{
    for (const auto& file : Files) {
        if (again) file->NameTemporary();
        file->RemoveName();
    }
    if (Marker) Marker->RemoveName();
    Marker.reset();
}

std::optional<std::string> TAllOrNoneFiles::Claim()
{
    FlushAndName();
    try {
        // One file takes its name in one step and needs no record.
        if (Files.size() > 1) RecordSet();
        for (std::size_t i = 0; i < Files.size(); ++i) {
            if (!Files[i]->Link()) {
                Unclaim(true);
                return Files[i]->Name;
            }
            Step(TWriteStep::Placed, i);
        }
    } catch (...) {
        Unclaim(false);
        throw;
    }
    // Complete: a kill from here on leaves a record that nothing is left to do.
    if (Marker) Marker->RemoveName();
    Marker.reset();
    LetGo();
    return std::nullopt;
}

void TAllOrNoneFiles::Replace()
{
    if (Files.size() != 1) throw std::logic_error("Replace() places one file");
    TPendingFile& file = *Files.front();
    // An existing file that could not be opened for writing (a directory, a
    // file without write permission) cannot be replaced either.
    const TFd existing(openat(DirFd, file.Name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat replaced;
    if (existing.Get() >= 0 && fstat(existing.Get(), &replaced) == 0)
        file.KeepOwnerAndMode(replaced);
    else if (existing.Get() < 0 && errno != ENOENT)
        RaiseCannotCreate(file.Path, errno);
    FlushAndName();
    file.RenameOver();
    Step(TWriteStep::Placed, 0);
    LetGo();
}

// The new names reach the disk too; the files are complete either way.
void TAllOrNoneFiles::LetGo()
{
    if (LockFd < 0) return;
    fsync(LockFd);
    close(LockFd);
    LockFd = -1;
}

void WriteFileAllOrNone(const std::string& path, std::string_view bytes, const TWriteOptions& options)
{
    const std::string target = FollowLinks(path);
    const auto [directory, name] = SplitPath(target);
    const TFd dir(OpenDirectory(directory));
    if (dir.Get() < 0) RaiseCannotCreate(target, errno);
    TAllOrNoneFiles file(dir.Get(), directory, options);
    file.FinishInterrupted([&name](std::string_view entry) { return IsTemporaryOf(entry, name); });
    file.Add(name, bytes);
    file.Replace();
}
