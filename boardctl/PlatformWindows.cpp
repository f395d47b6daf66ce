// The platform interface on Windows: the console's control handler, the console check,
// binary standard streams, the descriptors of the standard streams.
#include "boardctl/Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cerrno>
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

bool standardOutputIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void makeStandardStreamsBinary()
{
    std::fflush(stdout);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stdin), _O_BINARY);
}

int closeStandardOutputDescriptor()
{
    return ::_close(1) == 0 ? 0 : errno;
}

// A file is the same when its volume and its file index are: what std::filesystem's
// equivalent() compares, here for a handle that has no path.
bool standardInputIs(const std::filesystem::path &path)
{
    BY_HANDLE_FILE_INFORMATION input{};
    BY_HANDLE_FILE_INFORMATION file{};
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    if (in == INVALID_HANDLE_VALUE || in == nullptr || ::GetFileType(in) != FILE_TYPE_DISK
        || !::GetFileInformationByHandle(in, &input))
        return false;
    const HANDLE opened = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    const bool known = ::GetFileInformationByHandle(opened, &file) != 0;
    ::CloseHandle(opened);
    return known && input.dwVolumeSerialNumber == file.dwVolumeSerialNumber
           && input.nFileIndexHigh == file.nFileIndexHigh && input.nFileIndexLow == file.nFileIndexLow;
}

} // namespace boardctl::platform
