// The platform interface on POSIX systems: signal handlers, isatty and the environment.
#include "Platform.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace boardctl::platform {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int)
{
    g_interrupted = 1;
}

} // namespace

void installInterruptHandlers()
{
    // Without SA_RESTART a wait of this thread returns early; the exchange runs on a
    // worker thread anyway, and the main thread only polls the flag.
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

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

// Line ends are written as they are here anyway.
void makeStandardOutputBinary() {}

} // namespace boardctl::platform
