#pragma once
// One file of an all-or-none writer on its way to its name: a locked file,
// anonymous (O_TMPFILE) or under a temporary name of the program's own,
// which goes with its owner unless it took its name.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

#include "files/all_or_none_files.h"

struct TPendingFile {
    TPendingFile(int dirFd, std::string name, std::string path);
    ~TPendingFile();  // removes the temporary
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    // Mode 0666 less the umask, as any file the program creates.
    void Create(bool anonymous);
    void Write(const TWriteFunction& write, std::string_view bytes) const;
    // On the disk before it takes its name, so that a power cut afterwards
    // never leaves an empty or partial file under a real name.
    void Flush(const TFlushFunction& flush) const;
    // Gives the file a temporary name to take its name from, if it has none
    // (anonymous, or its temporary name taken away by Link()).
    void NameTemporary();

    // Gives the file its name as a new link, replacing nothing, and takes the
    // temporary name away: false when the name is taken.
    bool Link();
    // Takes the name away, if it is still this file's.
    void RemoveName() const;
    // The file as it is now (see set_marker.h).
    struct stat Status() const;
    // The owner and mode of the file it is to replace, as far as the program
    // may set them.
    void KeepOwnerAndMode(const struct stat& replaced) const;
    // Takes the name over whatever has it.
    void RenameOver();

    int DirFd;
    std::string Name;       // the final name
    std::string Path;       // its full path, for the messages
    std::string Temporary;  // empty while the file is anonymous, and while it has its name
    int Fd = -1;
};
