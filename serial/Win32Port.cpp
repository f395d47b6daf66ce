// Win32 backend: CreateFile on the port, one small function per line setting over a DCB,
// and reads and writes bounded by the port's time-outs that notice a vanished device.
#include "Win32Port.h"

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
    const HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failure = systemFailure(path, ::GetLastError());
        ::CloseHandle(lock);
        return nullptr;
    }
    std::unique_ptr<Win32Port> port(new Win32Port(handle, lock, path));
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
        if (!read(into, withReadAtOnce(m_timeouts), got, whyGone))
            return IoStatus::Gone;
        if (got > 0) {
            count = got;
            return IoStatus::Done;
        }
        if (!isThere(whyGone))
            return IoStatus::Gone;
        const DWORD waitMs = remainingMs(deadline);
        if (waitMs == 0)
            return IoStatus::TimedOut;
        if (!read(into.first(1), withReadWait(m_timeouts, std::min(waitMs, kReadSliceMs)), got, whyGone))
            return IoStatus::Gone;
        if (got == 1) {
            DWORD more = 0;
            if (!read(into.subspan(1), withReadAtOnce(m_timeouts), more, whyGone))
                return IoStatus::Gone;
            count = 1 + size_t(more);
            return IoStatus::Done;
        }
    }
}

bool Win32Port::read(std::span<unsigned char> into, const COMMTIMEOUTS &timeouts, DWORD &got,
                     std::string &whyGone)
{
    got = 0;
    if (into.empty())
        return true;
    const DWORD wanted = DWORD(std::min<size_t>(into.size(), MAXDWORD));
    if (!useTimeouts(timeouts) || !::ReadFile(m_handle, into.data(), wanted, &got, nullptr)) {
        whyGone = win32ErrorText(::GetLastError());
        return false;
    }
    return true;
}

Win32Port::IoStatus Win32Port::writeByte(unsigned char byte, Clock::time_point deadline,
                                         std::string &whyGone)
{
    for (;;) {
        DWORD put = 0;
        if (!useTimeouts(withWriteWait(m_timeouts, remainingMs(deadline)))
            || !::WriteFile(m_handle, &byte, 1, &put, nullptr)) {
            whyGone = win32ErrorText(::GetLastError());
            return IoStatus::Gone;
        }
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
