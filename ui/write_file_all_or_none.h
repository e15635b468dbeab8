#pragma once
// Saving one file chosen in a file dialog so that a failure leaves nothing
// half-written: whatever stood under the name before stays, or the new file
// stands complete.
#include <string>
#include <string_view>

// Writes `bytes` into a temporary file in the directory of `path`, flushes it
// to the disk and renames it over `path`, replacing an existing file. Throws
// TAppError with "Cannot create file "<path>". <reason>" (the operating
// system's reason) or "Stream write error"; the temporary file is removed then.
void WriteFileAllOrNone(const std::string& path, std::string_view bytes);
