// POSIX termios backend: open and lock the device, one small function per line setting,
// and poll()-bounded reads and writes that survive signals and notice a vanished device.
#include "serial/PosixPort.h"

#include "serial/PollUntil.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct BaudCode {
    int baud;
    speed_t code;
};

constexpr BaudCode kBaudCodes[] = {
    {50, B50},       {75, B75},       {110, B110},       {134, B134},     {150, B150},
    {200, B200},     {300, B300},     {600, B600},       {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400},
};

// Every rate the parser accepts has its code here, in the same order.
constexpr bool baudCodesCoverStandardBauds()
{
    if (std::size(kBaudCodes) != std::size(kStandardBauds))
        return false;
    for (size_t i = 0; i < std::size(kBaudCodes); ++i)
        if (kBaudCodes[i].baud != kStandardBauds[i])
            return false;
    return true;
}
static_assert(baudCodesCoverStandardBauds());

std::string systemError(int error)
{
    return std::strerror(error);
}

// No echo, no line editing, no signals from special characters, no CR/LF translation or
// other processing in either direction: every byte passes unchanged.
void makeRaw(termios &settings)
{
    settings.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | INPCK);
    settings.c_oflag &= ~tcflag_t(OPOST);
    settings.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
}

// Ignore the modem lines and switch the receiver on.
void useLocalLine(termios &settings)
{
    settings.c_cflag |= CLOCAL | CREAD;
}

void disableFlowControl(termios &settings)
{
    settings.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
#ifdef CRTSCTS
    settings.c_cflag &= ~tcflag_t(CRTSCTS);
#endif
}

bool setBaud(termios &settings, int baud)
{
    for (const BaudCode &entry : kBaudCodes)
        if (entry.baud == baud)
            return cfsetispeed(&settings, entry.code) == 0 && cfsetospeed(&settings, entry.code) == 0;
    return false;
}

void setDataBits(termios &settings, int dataBits)
{
    constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    settings.c_cflag &= ~tcflag_t(CSIZE);
    settings.c_cflag |= kSizes[dataBits - 5];
}

// Parity is generated on output; received bytes are passed on unchecked.
void setParity(termios &settings, Parity parity)
{
    settings.c_cflag &= ~tcflag_t(PARENB | PARODD);
#ifdef CMSPAR
    settings.c_cflag &= ~tcflag_t(CMSPAR);
#endif
    if (parity != Parity::None)
        settings.c_cflag |= PARENB;
    if (parity == Parity::Odd)
        settings.c_cflag |= PARODD;
}

void setStopBits(termios &settings, int stopBits)
{
    if (stopBits == 2)
        settings.c_cflag |= CSTOPB;
    else
        settings.c_cflag &= ~tcflag_t(CSTOPB);
}

// read() returns at once with what is there; waiting is poll()'s job.
void readReturnsAtOnce(termios &settings)
{
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
}

constexpr short kHangUpEvents = POLLHUP | POLLERR | POLLNVAL;

} // namespace

std::optional<termios> rawLineSettings(const termios &current, const PortConfig &config)
{
    termios settings = current;
    makeRaw(settings);
    useLocalLine(settings);
    disableFlowControl(settings);
    readReturnsAtOnce(settings);
    setDataBits(settings, config.dataBits);
    setParity(settings, config.parity);
    setStopBits(settings, config.stopBits);
    if (!setBaud(settings, config.baud))
        return std::nullopt;
    return settings;
}

PosixPort::PosixPort(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}

PosixPort::~PosixPort()
{
    // TCSANOW: waiting for output to drain could hang on a line nobody reads.
    if (m_restoreOnClose)
        ::tcsetattr(m_fd, TCSANOW, &m_saved);
    if (m_exclusiveSet)
        ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd); // also releases the lock
}

namespace {

OpenFailure::Kind failureKind(int error)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO: // a /dev/ttyS node with no port behind it
        return OpenFailure::Kind::NotFound;
    case EACCES:
    case EPERM:
        return OpenFailure::Kind::PermissionDenied;
    case EBUSY:
        return OpenFailure::Kind::Busy;
    default:
        return OpenFailure::Kind::Other;
    }
}

OpenFailure systemFailure(const std::string &path, int error)
{
    return {failureKind(error), path, error == EBUSY ? std::string("in use") : systemError(error)};
}

} // namespace

std::unique_ptr<PosixPort> PosixPort::open(const std::string &path, const PortConfig &config,
                                           OpenFailure &failure)
{
    // Only character devices are opened at all: opening some other file can have effects.
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0) {
        failure = systemFailure(path, errno);
        return nullptr;
    }
    if (!S_ISCHR(node.st_mode)) {
        failure = {OpenFailure::Kind::NotATerminal, path, "not a terminal device"};
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = systemFailure(path, errno);
        return nullptr;
    }
    std::unique_ptr<PosixPort> port(new PosixPort(fd, path));
    if (::fstat(fd, &node) != 0 || ::tcgetattr(fd, &port->m_saved) != 0) {
        failure = {OpenFailure::Kind::NotATerminal, path, "not a terminal device"};
        return nullptr;
    }
    port->m_device = node.st_rdev;
    // Every holder through this layer takes this lock, so a port that another of our
    // programs holds fails to open here; TIOCEXCL keeps other programs out as far as the
    // system enforces it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        failure = errno == EWOULDBLOCK
                      ? OpenFailure{OpenFailure::Kind::Busy, path, "in use by another program"}
                      : systemFailure(path, errno);
        return nullptr;
    }
    port->m_restoreOnClose = true;
    port->m_exclusiveSet = ::ioctl(fd, TIOCEXCL) == 0;
    std::string whyNot;
    if (!port->applyConfig(config, whyNot)) {
        failure = {OpenFailure::Kind::BadSettings, path, whyNot};
        return nullptr;
    }
    // Bytes that arrived before this open belong to nobody.
    port->dropInput();
    return port;
}

bool PosixPort::isSamePort(const std::string &path) const
{
    struct stat node {};
    return ::stat(path.c_str(), &node) == 0 && S_ISCHR(node.st_mode) && node.st_rdev == m_device;
}

bool PosixPort::applyConfig(const PortConfig &config, std::string &whyNot)
{
    termios current{};
    if (::tcgetattr(m_fd, &current) != 0) {
        whyNot = systemError(errno);
        return false;
    }
    const std::optional<termios> wanted = rawLineSettings(current, config);
    if (!wanted) {
        whyNot = "baud rate " + std::to_string(config.baud) + " not supported";
        return false;
    }
    // Not read back: a pseudo-terminal, for one, keeps 8 bits without parity whatever it
    // is asked, and has no line for the difference to matter on.
    if (::tcsetattr(m_fd, TCSANOW, &*wanted) != 0) {
        whyNot = systemError(errno);
        return false;
    }
    return true;
}

int PosixPort::waitFor(short events, Clock::time_point deadline) const
{
    for (;;) {
        pollfd fds[2] = {{m_fd, events, 0}, {m_stop ? m_stop->handle() : -1, POLLIN, 0}};
        const int ready = pollUntil(fds, m_stop ? 2 : 1, deadline);
        if (ready <= 0)
            return ready;
        if (stopped())
            return kStopped;
        if (fds[0].revents)
            return fds[0].revents;
    }
}

PosixPort::IoStatus PosixPort::readSome(std::span<unsigned char> into, Clock::time_point deadline,
                                        size_t &count, std::string &whyGone)
{
    for (;;) {
        const int events = waitFor(POLLIN, deadline);
        if (events == 0)
            return IoStatus::TimedOut;
        if (events == kStopped)
            return IoStatus::Stopped;
        if (events < 0) {
            whyGone = systemError(errno);
            return IoStatus::Gone;
        }
        const ssize_t got = ::read(m_fd, into.data(), into.size());
        if (got > 0) {
            count = size_t(got);
            return IoStatus::Done;
        }
        // A hung-up terminal reads as 0 or fails with EIO; it also reports POLLHUP, which
        // tells a hang-up from a read that merely found nothing.
        const bool nothingYet = got == 0 || errno == EINTR || errno == EAGAIN;
        if (nothingYet && !(events & kHangUpEvents)) {
            if (Clock::now() >= deadline)
                return IoStatus::TimedOut;
            continue;
        }
        whyGone = nothingYet ? std::string("hung up") : systemError(errno);
        return IoStatus::Gone;
    }
}

PosixPort::IoStatus PosixPort::writeByte(unsigned char byte, Clock::time_point deadline,
                                         std::string &whyGone)
{
    // Only terminals are ever opened, so write() cannot raise SIGPIPE here.
    for (;;) {
        const ssize_t put = ::write(m_fd, &byte, 1);
        if (put == 1)
            return IoStatus::Done;
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno != EAGAIN) {
            whyGone = systemError(errno);
            return IoStatus::Gone;
        }
        const int events = waitFor(POLLOUT, deadline);
        if (events == 0)
            return IoStatus::TimedOut;
        if (events == kStopped)
            return IoStatus::Stopped;
        if (events < 0 || (events & kHangUpEvents)) {
            whyGone = events < 0 ? systemError(errno) : std::string("hung up");
            return IoStatus::Gone;
        }
    }
}

void PosixPort::dropInput()
{
    ::tcflush(m_fd, TCIFLUSH);
}
