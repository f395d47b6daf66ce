// The platform interface on Windows: the console's control handler, the console check,
// binary standard streams.
#include "Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace boardctl::platform {
namespace {

std::atomic<bool> g_interrupted{false};

WakeEvent &interruptWaker()
{
    static WakeEvent event;
    return event;
}

// How long the console's close button waits for the program to end by itself: Windows
// ends the process as soon as the handler returns from that event.
constexpr DWORD kCloseGraceMs = 2000;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        g_interrupted = true;
        interruptWaker().set();
        // The main thread now ends the process; this thread waits for that rather than
        // ending itself at the same moment (under Wine that race at times took the whole
        // process down with SIGKILL, exit 137 instead of 130: 4 of 20 runs).
        ::Sleep(INFINITE);
        return TRUE;
    case CTRL_CLOSE_EVENT:
        g_interrupted = true;
        interruptWaker().set();
        ::Sleep(kCloseGraceMs);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void installInterruptHandlers()
{
    interruptWaker();
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

bool interrupted()
{
    return g_interrupted;
}

const WakeEvent &interruptEvent()
{
    return interruptWaker();
}

// Only a console takes the progress line: a file, a pipe or NUL does not (the C runtime's
// _isatty says yes to NUL too).
bool standardErrorIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void makeStandardStreamsBinary()
{
    std::fflush(stdout);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stdin), _O_BINARY);
}

} // namespace boardctl::platform
