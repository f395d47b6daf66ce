// The file a log goes to for the name chosen in its dialog.
#pragma once

#include <filesystem>

namespace pendra {

// `chosen` as it stands when something of that name exists (a device such as /dev/full,
// a FIFO, a log to continue, even a dangling link) or when its name has a suffix; a new
// plain name gets ".csv".
std::filesystem::path logFilePath(const std::filesystem::path &chosen);

} // namespace pendra
