// Test host port over POSIX termios; see HostPort.h.
#include "simulator/testing/HostPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

HostPort::HostPort(const std::string &devicePath)
    : m_fd(::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
{
    if (m_fd < 0)
        throw std::runtime_error("open " + devicePath + ": " + std::strerror(errno));
    // Raw mode turns off the terminal's echo, newline translation and control characters;
    // otherwise a byte such as 3 or 13 would be acted on or changed instead of passed through.
    termios tio{};
    ::tcgetattr(m_fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_fd, TCSANOW, &tio);
}

HostPort::~HostPort()
{
    ::close(m_fd);
}

void HostPort::send(const std::vector<std::uint8_t> &bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error(std::string("write: ") + std::strerror(errno));
        } else {
            // The device's buffer is full or the call was interrupted: wait up to 100 ms for room,
            // then try again. There is no overall deadline.
            pollfd fd{m_fd, POLLOUT, 0};
            ::poll(&fd, 1, 100);
        }
    }
}

std::vector<std::uint8_t> HostPort::receive(std::size_t count, std::chrono::milliseconds deadline)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + deadline;
    std::vector<std::uint8_t> received;
    while (received.size() < count) {
        // Worked out afresh each round, so bytes trickling in do not extend the deadline. Stopping
        // at zero also keeps a negative timeout, which means wait forever, from poll().
        const auto leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (leftMs <= 0)
            break;
        pollfd fd{m_fd, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(leftMs)) <= 0)
            continue;
        std::uint8_t buffer[4096];
        // Never takes more than was asked for, so later bytes stay for the next receive(). For a
        // count of 5000 the first read asks for 4096 and, if filled, the next for 904.
        const std::size_t want = std::min(sizeof buffer, count - received.size());
        const ssize_t n = ::read(m_fd, buffer, want);
        if (n > 0)
            received.insert(received.end(), buffer, buffer + n);
    }
    return received;
}
