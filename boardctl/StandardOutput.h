// Standard output as boardctl's data goes there. Each write is flushed and checked, and
// so is the close at the end, so that data lost to a full disk, a failing pipe or a
// closed descriptor ends the program with a file error instead of passing for success.
#pragma once

#include <string_view>
#include <system_error>

namespace boardctl {

// Writes `text` and flushes it; throws files::FileError without a path (standard output)
// when not all of it went out.
void writeStandardOutput(std::string_view text);

// Flushes standard output and closes its descriptor, at the end of the program. Gives the
// error when something written there was lost and no write has reported it yet; else an
// empty code.
std::error_code closeStandardOutput();

} // namespace boardctl
