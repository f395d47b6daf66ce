// Pseudo-terminal pair with a raw master end, driven by blocking writes and polled reads.
#include "serial/testing/PtyPair.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        throw std::runtime_error("posix_openpt failed");
    termios settings{};
    const char *slave = nullptr;
    // The slave can be opened only after grantpt and unlockpt, so they come first. On failure the
    // master is closed here because a throwing constructor never runs the destructor.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || !(slave = ::ptsname(m_master))
        || ::tcgetattr(m_master, &settings) != 0) {
        ::close(m_master);
        throw std::runtime_error("cannot set up the pseudo-terminal");
    }
    // ptsname may reuse its buffer on the next call, so the path is copied at once.
    m_slavePath = slave;
    ::cfmakeraw(&settings);
    ::tcsetattr(m_master, TCSANOW, &settings);
}

PtyPair::~PtyPair()
{
    closeMaster();
}

void PtyPair::writeFromBoard(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(m_master, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throw std::runtime_error("write to the pseudo-terminal master failed");
        // A write may take only part of the bytes; the rest goes out on the next turn.
        bytes.remove_prefix(size_t(put));
    }
}

std::string PtyPair::readAtBoard(size_t count, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string received;
    while (received.size() < count) {
        // Rounded up so that a last 0.3 ms still polls for 1 ms instead of counting as expired.
        // The check for left <= 0 also keeps a negative value from poll, which would wait without
        // limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd request{m_master, POLLIN, 0};
        if (left <= 0 || ::poll(&request, 1, int(left)) <= 0 || !(request.revents & POLLIN))
            break;
        char chunk[256];
        // Capped at what is still wanted, so bytes beyond count stay queued for the next call.
        const ssize_t got = ::read(m_master, chunk, std::min(sizeof chunk, count - received.size()));
        if (got <= 0)
            break;
        received.append(chunk, size_t(got));
    }
    return received;
}

void PtyPair::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    // Makes a second close harmless: the destructor calls this again after a test has unplugged
    // the board.
    m_master = -1;
}
