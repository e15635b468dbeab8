/*
 * Returns the working directory from getcwd, doubling a 256-byte buffer on ERANGE; on any other
 * failure it falls back to an absolute $PWD, or else ".".
 */
#include "files/start_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
    // getcwd ends the path with a NUL inside the larger buffer; this drops the padding.
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}
