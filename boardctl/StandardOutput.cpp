#include "boardctl/StandardOutput.h"

#include "boardctl/Platform.h"
#include "files/FileError.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace boardctl {
namespace {

// Set once a write has failed and thrown: the close then has nothing new to tell.
bool g_failureReported = false;

// What the failed write or flush left in errno; a stream that failed without it (an
// earlier failure remembered by the stream) is an input/output error.
std::error_code writeError()
{
    return errno != 0 ? files::lastError() : std::make_error_code(std::errc::io_error);
}

} // namespace

void writeStandardOutput(std::string_view text)
{
    errno = 0;
    std::cout.write(text.data(), std::streamsize(text.size()));
    std::cout.flush();
    if (!std::cout) {
        g_failureReported = true;
        throw files::FileError({}, files::FileError::Kind::System, writeError());
    }
}

std::error_code closeStandardOutput()
{
    errno = 0;
    std::cout.flush();
    const bool lost = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
    const std::error_code error = lost ? writeError() : std::error_code{};
    // Nothing is written after this; the stream's own flush at exit finds its buffer empty.
    const int closeError = platform::closeStandardOutputDescriptor();
    if (g_failureReported)
        return {};
    if (lost)
        return error;
    // A descriptor closed before the program started, with nothing written to it, is fine.
    if (closeError != 0 && closeError != EBADF)
        return {closeError, std::generic_category()};
    return {};
}

} // namespace boardctl
