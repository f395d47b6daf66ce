// The platform interface on POSIX systems: signal handlers, isatty, the descriptors of
// the standard streams.
#include "boardctl/Platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <csignal>
#include <cstdlib>

namespace boardctl::platform {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

// Made before the handlers are installed; raising it is async-signal-safe.
WakeEvent &interruptWaker()
{
    static WakeEvent event;
    return event;
}

extern "C" void onInterrupt(int)
{
    g_interrupted = 1;
    interruptWaker().set();
}

} // namespace

void installInterruptHandlers()
{
    // The handler raises the interrupt event, which ends the main thread's waits; the
    // exchange runs on a worker thread anyway.
    interruptWaker();
    struct sigaction action{};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A closed terminal or a dropped SSH session: a run ends as on Ctrl-C.
    ::sigaction(SIGHUP, &action, nullptr);
}

bool interrupted()
{
    return g_interrupted != 0;
}

const WakeEvent &interruptEvent()
{
    return interruptWaker();
}

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

bool standardOutputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

// Line ends are read and written as they are here anyway.
void makeStandardStreamsBinary() {}

int closeStandardOutputDescriptor()
{
    return ::close(STDOUT_FILENO) == 0 ? 0 : errno;
}

bool standardInputIs(const std::filesystem::path &path)
{
    struct stat input {};
    struct stat file {};
    return ::fstat(STDIN_FILENO, &input) == 0 && ::stat(path.c_str(), &file) == 0 && input.st_dev == file.st_dev
           && input.st_ino == file.st_ino;
}

} // namespace boardctl::platform
