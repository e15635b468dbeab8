#include "files/set_marker.h"

#include <unistd.h>

#include "files/own_names.h"

std::string MarkerText(const TRecordedSet& set)
{
    std::string text;
    for (const auto& [temporary, name] : set) text += temporary + '\0' + name + '\0';
    return text;
}

std::optional<TRecordedSet> ReadMarker(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 && text.size() < 65536) text.append(buffer, std::size_t(got));
    if (got != 0 || text.empty() || text.back() != '\0') return std::nullopt;
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\0', at);
        parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (parts.size() % 2 != 0) return std::nullopt;
    TRecordedSet set;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        const std::string& name = parts[i + 1];
        if (!IsTemporaryName(parts[i]) || name.empty() || name == "." || name == ".." ||
            name.find('/') != std::string::npos || IsTemporaryName(name) || IsMarkerName(name))
            return std::nullopt;
        set.emplace_back(parts[i], name);
    }
    return set;
}
