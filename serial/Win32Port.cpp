// Win32 backend: CreateFile on the port, one small function per line setting over a DCB,
// and overlapped reads and writes bounded by the port's time-outs that notice a vanished
// device and end at once when the stop event is set.
#include "serial/Win32Port.h"

#include <algorithm>
#include <cctype>

namespace {

// The longest single wait for a byte. Under Wine a ReadFile neither fails nor ends when the
// device hangs up: it just finds nothing. The check that follows each empty read tells.
constexpr DWORD kReadSliceMs = 200;

// No handshake on either line in either direction.
void disableFlowControl(DCB &state)
{
    state.fOutxCtsFlow = FALSE;
    state.fOutxDsrFlow = FALSE;
    state.fDsrSensitivity = FALSE;
    state.fOutX = FALSE;
    state.fInX = FALSE;
    state.fTXContinueOnXoff = TRUE;
}

// DTR and RTS are raised while the port is open and never used for handshakes, as a
// terminal device on the other platforms leaves them.
void raiseModemLines(DCB &state)
{
    state.fDtrControl = DTR_CONTROL_ENABLE;
    state.fRtsControl = RTS_CONTROL_ENABLE;
}

// Every byte passes unchanged: no null stripping, no error character, and a line error
// does not stop further reads and writes until someone clears it.
void passEveryByte(DCB &state)
{
    state.fBinary = TRUE;
    state.fNull = FALSE;
    state.fErrorChar = FALSE;
    state.fAbortOnError = FALSE;
}

void setDataBits(DCB &state, int dataBits)
{
    state.ByteSize = BYTE(dataBits);
}

// Parity is generated on output; received bytes are passed on unchecked.
void setParity(DCB &state, Parity parity)
{
    switch (parity) {
    case Parity::None: state.Parity = NOPARITY; break;
    case Parity::Even: state.Parity = EVENPARITY; break;
    case Parity::Odd: state.Parity = ODDPARITY; break;
    }
    state.fParity = FALSE;
}

void setStopBits(DCB &state, int stopBits)
{
    state.StopBits = stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
}

DWORD remainingMs(PortBackend::Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PortBackend::Clock::now());
    return DWORD(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, MAXDWORD - 1));
}

bool operator==(const COMMTIMEOUTS &a, const COMMTIMEOUTS &b)
{
    return a.ReadIntervalTimeout == b.ReadIntervalTimeout
           && a.ReadTotalTimeoutMultiplier == b.ReadTotalTimeoutMultiplier
           && a.ReadTotalTimeoutConstant == b.ReadTotalTimeoutConstant
           && a.WriteTotalTimeoutMultiplier == b.WriteTotalTimeoutMultiplier
           && a.WriteTotalTimeoutConstant == b.WriteTotalTimeoutConstant;
}

// A ReadFile that returns at once with whatever has arrived.
COMMTIMEOUTS withReadAtOnce(COMMTIMEOUTS timeouts)
{
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    return timeouts;
}

// A ReadFile that returns when all it asked for has arrived or waitMs have passed.
COMMTIMEOUTS withReadWait(COMMTIMEOUTS timeouts, DWORD waitMs)
{
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = std::max<DWORD>(waitMs, 1); // 0 would mean no limit
    return timeouts;
}

// A WriteFile of one byte that gives up after waitMs; 0 would mean no limit at all.
COMMTIMEOUTS withWriteWait(COMMTIMEOUTS timeouts, DWORD waitMs)
{
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = std::max<DWORD>(waitMs, 1);
    return timeouts;
}

// How long an overlapped operation under `timeouts` may take: the constant part of its
// total time-out, which is all that these time-outs use.
DWORD operationTimeoutMs(const COMMTIMEOUTS &timeouts, bool writing)
{
    if (writing)
        return timeouts.WriteTotalTimeoutConstant;
    return timeouts.ReadIntervalTimeout == MAXDWORD && timeouts.ReadTotalTimeoutConstant == 0
               ? 0
               : timeouts.ReadTotalTimeoutConstant;
}

// "COM3" from "\\.\COM3" or "com3", for comparing port names.
std::string portKey(const std::string &path)
{
    std::string key = path.starts_with("\\\\.\\") ? path.substr(4) : path;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return key;
}

// Under Wine a COM port opens any number of times. A named object per port, held while
// the port is open, keeps a second holder through this layer out there as Windows itself
// does. Null when another holder has it or it cannot be made; error tells which.
HANDLE takePortLock(const std::string &path, DWORD &error)
{
    std::string name = "Local\\serial-port-" + portKey(path);
    std::replace(name.begin() + 6, name.end(), '\\', '/'); // no backslash after the prefix
    const HANDLE lock = ::CreateMutexA(nullptr, FALSE, name.c_str());
    error = ::GetLastError();
    if (lock && error == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(lock);
        return nullptr;
    }
    return lock;
}

OpenFailure::Kind failureKind(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_UNIT:
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return OpenFailure::Kind::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_ALREADY_EXISTS:
        return OpenFailure::Kind::Busy;
    default:
        return OpenFailure::Kind::Other;
    }
}

// Windows lets one holder at a time open a COM port and tells the next one "access
// denied": said here as the other platforms say it, and so is a port lock already held.
OpenFailure systemFailure(const std::string &path, DWORD error)
{
    const OpenFailure::Kind kind = failureKind(error);
    return {kind, path, kind == OpenFailure::Kind::Busy ? std::string("in use by another program")
                                                        : win32ErrorText(error)};
}

} // namespace

DCB rawCommState(const DCB &current, const PortConfig &config)
{
    DCB state = current;
    state.DCBlength = sizeof(DCB);
    state.BaudRate = DWORD(config.baud);
    passEveryByte(state);
    disableFlowControl(state);
    raiseModemLines(state);
    setDataBits(state, config.dataBits);
    setParity(state, config.parity);
    setStopBits(state, config.stopBits);
    return state;
}

std::string win32ErrorText(DWORD error)
{
    char text[512] = {};
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (std::isspace(static_cast<unsigned char>(message.back())) || message.back() == '.'))
        message.pop_back();
    std::replace_if(message.begin(), message.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    if (message.empty())
        message = "system error " + std::to_string(error);
    return message;
}

Win32Port::Win32Port(HANDLE handle, HANDLE lock, std::string path)
    : m_handle(handle), m_lock(lock), m_path(std::move(path))
{
}

Win32Port::~Win32Port()
{
    if (m_restoreOnClose) {
        ::SetCommState(m_handle, &m_savedState);
        ::SetCommTimeouts(m_handle, &m_savedTimeouts);
    }
    ::CloseHandle(m_handle);
    ::CloseHandle(m_lock);
    if (m_ioDone)
        ::CloseHandle(m_ioDone);
}

std::unique_ptr<Win32Port> Win32Port::open(const std::string &path, const PortConfig &config,
                                           OpenFailure &failure)
{
    DWORD error = ERROR_SUCCESS;
    const HANDLE lock = takePortLock(path, error);
    if (!lock) {
        failure = systemFailure(path, error);
        return nullptr;
    }
    // No sharing: a second holder, in this program or another, is refused by the system.
    // Overlapped, so that a wait for the port can also wait for the stop event.
    const HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failure = systemFailure(path, ::GetLastError());
        ::CloseHandle(lock);
        return nullptr;
    }
    std::unique_ptr<Win32Port> port(new Win32Port(handle, lock, path));
    port->m_ioDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!port->m_ioDone) {
        failure = systemFailure(path, ::GetLastError());
        return nullptr;
    }
    // Only a communications device answers GetCommState. Under Wine a COM port mapped to a
    // path that does not exist still opens, and only this call tells. The kind says "not a
    // serial port"; the reason is the system's own words.
    port->m_savedState.DCBlength = sizeof(DCB);
    if (!::GetCommState(handle, &port->m_savedState)
        || !::GetCommTimeouts(handle, &port->m_savedTimeouts)) {
        failure = {OpenFailure::Kind::NotATerminal, path, win32ErrorText(::GetLastError())};
        return nullptr;
    }
    port->m_timeouts = port->m_savedTimeouts;
    port->m_restoreOnClose = true;
    std::string whyNot;
    if (!port->applyConfig(config, whyNot)) {
        failure = {OpenFailure::Kind::BadSettings, path, whyNot};
        return nullptr;
    }
    // Bytes that arrived before this open belong to nobody.
    port->dropInput();
    return port;
}

bool Win32Port::isSamePort(const std::string &path) const
{
    return portKey(path) == portKey(m_path);
}

bool Win32Port::applyConfig(const PortConfig &config, std::string &whyNot)
{
    DCB current{};
    current.DCBlength = sizeof(DCB);
    if (!::GetCommState(m_handle, &current)) {
        whyNot = win32ErrorText(::GetLastError());
        return false;
    }
    DCB wanted = rawCommState(current, config);
    if (!::SetCommState(m_handle, &wanted)) {
        whyNot = "line settings refused: " + win32ErrorText(::GetLastError());
        return false;
    }
    return true;
}

bool Win32Port::useTimeouts(const COMMTIMEOUTS &timeouts)
{
    if (timeouts == m_timeouts)
        return true;
    COMMTIMEOUTS wanted = timeouts;
    if (!::SetCommTimeouts(m_handle, &wanted))
        return false;
    m_timeouts = timeouts;
    return true;
}

Win32Port::IoStatus Win32Port::readSome(std::span<unsigned char> into, Clock::time_point deadline,
                                        size_t &count, std::string &whyGone)
{
    // Whatever has arrived, at once; else a wait for the first byte, slice by slice, and
    // then at once whatever came with it. (Windows has one setting for all of it, but
    // Wine waits that one out to its end even when a byte came early.)
    for (;;) {
        DWORD got = 0;
        IoStatus status = transfer(into, withReadAtOnce(m_timeouts), got, whyGone);
        if (status != IoStatus::Done)
            return status;
        if (got > 0) {
            count = got;
            return IoStatus::Done;
        }
        if (!isThere(whyGone))
            return IoStatus::Gone;
        if (stopped())
            return IoStatus::Stopped;
        const DWORD waitMs = remainingMs(deadline);
        if (waitMs == 0)
            return IoStatus::TimedOut;
        status = transfer(into.first(1), withReadWait(m_timeouts, std::min(waitMs, kReadSliceMs)), got, whyGone);
        if (status != IoStatus::Done)
            return status;
        if (got == 1) {
            DWORD more = 0;
            status = transfer(into.subspan(1), withReadAtOnce(m_timeouts), more, whyGone);
            if (status == IoStatus::Gone)
                return status;
            count = 1 + size_t(more);
            return IoStatus::Done;
        }
    }
}

Win32Port::IoStatus Win32Port::transfer(std::span<unsigned char> buffer, const COMMTIMEOUTS &timeouts,
                                        DWORD &done, std::string &whyGone, bool writing)
{
    done = 0;
    if (buffer.empty())
        return IoStatus::Done;
    if (!useTimeouts(timeouts)) {
        whyGone = win32ErrorText(::GetLastError());
        return IoStatus::Gone;
    }
    const DWORD wanted = DWORD(std::min<size_t>(buffer.size(), MAXDWORD));
    OVERLAPPED operation{};
    operation.hEvent = m_ioDone;
    ::ResetEvent(m_ioDone);
    const BOOL finished = writing ? ::WriteFile(m_handle, buffer.data(), wanted, nullptr, &operation)
                                  : ::ReadFile(m_handle, buffer.data(), wanted, nullptr, &operation);
    if (!finished && ::GetLastError() != ERROR_IO_PENDING) {
        whyGone = win32ErrorText(::GetLastError());
        return IoStatus::Gone;
    }
    bool abandoned = false;
    if (!finished) {
        // The port's time-outs should end the operation, but Wine does not keep them for an
        // overlapped one: the wait keeps them itself and then cancels what is left. The
        // stop event ends the wait sooner.
        const HANDLE waits[2] = {m_ioDone, m_stop ? static_cast<HANDLE>(m_stop->handle()) : nullptr};
        const DWORD woken = ::WaitForMultipleObjects(m_stop ? 2 : 1, waits, FALSE,
                                                     operationTimeoutMs(timeouts, writing));
        if (woken != WAIT_OBJECT_0) {
            ::CancelIoEx(m_handle, &operation);
            abandoned = woken == WAIT_OBJECT_0 + 1;
        }
    }
    if (!::GetOverlappedResult(m_handle, &operation, &done, TRUE)) {
        const DWORD error = ::GetLastError();
        // Cancelled by the wait above, or ended by the port's own time-out (as Wine says
        // it): what came, if anything, is in `done`.
        if (error == ERROR_OPERATION_ABORTED || error == ERROR_TIMEOUT || error == ERROR_SEM_TIMEOUT)
            return abandoned && done == 0 ? IoStatus::Stopped : IoStatus::Done;
        whyGone = win32ErrorText(error);
        return IoStatus::Gone;
    }
    return abandoned && done == 0 ? IoStatus::Stopped : IoStatus::Done;
}

Win32Port::IoStatus Win32Port::writeByte(unsigned char byte, Clock::time_point deadline,
                                         std::string &whyGone)
{
    for (;;) {
        DWORD put = 0;
        unsigned char out[1] = {byte};
        const IoStatus status = transfer(out, withWriteWait(m_timeouts, remainingMs(deadline)), put,
                                         whyGone, true);
        if (status != IoStatus::Done)
            return status;
        if (put == 1)
            return IoStatus::Done;
        if (Clock::now() >= deadline)
            return IoStatus::TimedOut;
    }
}

void Win32Port::dropInput()
{
    ::PurgeComm(m_handle, PURGE_RXCLEAR);
}

bool Win32Port::isThere(std::string &whyGone) const
{
    COMSTAT status{};
    DWORD errors = 0;
    if (::ClearCommError(m_handle, &errors, &status))
        return true;
    whyGone = win32ErrorText(::GetLastError());
    return false;
}

size_t Win32Port::queuedInput() const
{
    COMSTAT status{};
    DWORD errors = 0;
    if (!::ClearCommError(m_handle, &errors, &status))
        return 0;
    return status.cbInQue;
}
