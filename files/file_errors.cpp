/*
 * Turns a path and an errno value into the program's write-failure error.
 */
#include "files/file_errors.h"

#include <cstring>

#include "model/app_error.h"

void RaiseCannotCreate(const std::string& path, int error)
{
    RaiseError("Cannot create file \"" + path + "\". " + std::strerror(error));
}
