/*
 * Writes and parses the marker text that lists a set's files, each as its temporary name, its
 * final name and its stat identity. MarkerText puts the header first and ends every field with a
 * NUL. ReadMarker reads the whole file, splits it at the NULs, and accepts it only when the header
 * matches, the fields come in threes and each entry passes its name checks. A foreign or truncated
 * marker therefore yields nothing.
 */
#include "files/set_marker.h"

#include <unistd.h>

#include <cstdio>

#include "files/own_names.h"

namespace {

// Earlier versions wrote no header and no identities.
constexpr std::string_view Header = "oscilator set 2";

std::string IdentityText(const TFileIdentity& file)
{
    char text[128];
    std::snprintf(text, sizeof text, "%llu %llu %llu %llu %llu", file.Device, file.Inode, file.Size, file.Seconds,
                  file.Nanoseconds);
    return text;
}

std::optional<TFileIdentity> ReadIdentity(const std::string& text)
{
    TFileIdentity file;
    int end = 0;
    // %n records the bytes consumed, so text after the fifth number rejects the field, as does a
    // field with fewer numbers.
    if (std::sscanf(text.c_str(), "%llu %llu %llu %llu %llu%n", &file.Device, &file.Inode, &file.Size, &file.Seconds,
                    &file.Nanoseconds, &end) != 5 ||
        std::size_t(end) != text.size())
        return std::nullopt;
    return file;
}

}  // namespace

TFileIdentity IdentityOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino, static_cast<unsigned long long>(status.st_size),
            static_cast<unsigned long long>(status.st_mtim.tv_sec), static_cast<unsigned long long>(status.st_mtim.tv_nsec)};
}

std::string MarkerText(const TRecordedSet& set)
{
    std::string text = std::string(Header) + '\0';
    for (const TRecordedFile& file : set) text += file.Temporary + '\0' + file.Name + '\0' + IdentityText(file.Written) + '\0';
    return text;
}

std::optional<TRecordedSet> ReadMarker(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 && text.size() < 65536) text.append(buffer, std::size_t(got));
    // A read error, a file still giving bytes beyond 64 KiB, or a last field without its NUL all
    // give nothing.
    if (got != 0 || text.empty() || text.back() != '\0') return std::nullopt;
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\0', at);
        parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // The header alone is one part and means an empty set; each file adds three parts.
    if (parts.front() != Header || parts.size() % 3 != 1) return std::nullopt;
    TRecordedSet set;
    for (std::size_t i = 1; i < parts.size(); i += 3) {
        const std::string& name = parts[i + 1];
        const std::optional<TFileIdentity> written = ReadIdentity(parts[i + 2]);
        // The final name must be one plain entry of this directory and not one of the program's
        // own names, so finishing a set never links onto a temporary or a marker.
        if (!IsTemporaryName(parts[i]) || name.empty() || name == "." || name == ".." ||
            name.find('/') != std::string::npos || IsTemporaryName(name) || IsMarkerName(name) || !written)
            return std::nullopt;
        set.push_back({parts[i], name, *written});
    }
    return set;
}
