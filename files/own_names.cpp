/*
 * Makes and recognizes the program's own temporary and marker names, each a fixed prefix, eight
 * lower-case hex digits and a suffix, with the digits drawn from getrandom. Recognition checks
 * exact length, prefix, suffix and digits, so a user's file with a similar name does not match.
 * IsTemporaryOf matches another form, built on a final name.
 */
#include "files/own_names.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::string_view OwnPrefix = ".oscilator-";
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::string_view MarkerSuffix = ".ready";

bool IsHex(std::string_view digits)
{
    // Upper-case digits fail, which matches the %08x that OwnName prints.
    return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsOwnName(std::string_view name, std::string_view suffix)
{
    return name.size() == OwnPrefix.size() + 8 + suffix.size() && name.starts_with(OwnPrefix) &&
           name.ends_with(suffix) && IsHex(name.substr(OwnPrefix.size(), 8));
}

// From the kernel each time: processes forked from one another must not draw
// the same names.
std::string OwnName(std::string_view suffix)
{
    unsigned random = 0;
    // GRND_NONBLOCK fails when the kernel's pool is not ready, and then a value from the process
    // id and the clock is used instead.
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random)
        random = unsigned(getpid()) * 2654435761u ^ unsigned(clock());
    char name[32];
    std::snprintf(name, sizeof name, ".oscilator-%08x", random);
    return name + std::string(suffix);
}

}  // namespace

std::string NewTemporaryName() { return OwnName(TemporarySuffix); }
std::string NewMarkerName() { return OwnName(MarkerSuffix); }

bool IsTemporaryName(std::string_view name) { return IsOwnName(name, TemporarySuffix); }
bool IsMarkerName(std::string_view name) { return IsOwnName(name, MarkerSuffix); }

bool IsTemporaryOf(std::string_view temporary, std::string_view name)
{
    // For name "a.png" a match is "a.png.0123abcd.tmp": 18 bytes, that is 5 + 13.
    constexpr std::size_t randomPart = 1 + 8 + 4;  // ".xxxxxxxx.tmp"
    return temporary.size() == name.size() + randomPart && temporary.starts_with(name) &&
           temporary.ends_with(".tmp") && temporary[name.size()] == '.' && IsHex(temporary.substr(name.size() + 1, 8));
}
