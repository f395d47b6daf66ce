// The board server: one thread per simulated board that reads the host's bytes from the
// master side of a pseudo-terminal, hands them to the model one at a time and sends the
// model's replies back, paced at the board's line rate unless running fast.
#include "simulator/BoardServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Bits on the wire per byte: start bit, eight data bits, stop bit.
constexpr int kBitsPerByte = 10;
// Host bytes taken from the pseudo-terminal per read.
constexpr std::size_t kReadChunkBytes = 256;

[[noreturn]] void throwSystemError(const char *what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

std::chrono::nanoseconds byteTimeAt(int baud)
{
    return std::chrono::nanoseconds(std::chrono::seconds(kBitsPerByte)) / baud;
}

// Time left until `due` as ppoll takes it; zero once it has passed.
timespec timeLeftUntil(Clock::time_point due)
{
    const auto left = std::max(Clock::duration::zero(), due - Clock::now());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

} // namespace

struct BoardServer::Impl {
    Impl(std::unique_ptr<BoardModel> model, BoardServerOptions options);
    ~Impl();

    void run();
    // Reads what the host sent and queues the model's replies. False when the line broke.
    bool receiveAvailable();
    void enqueue(BoardReply reply);
    // Makes the front reply the one going out: its first byte is due after the board's
    // working delay, counted from when the line fell free, plus that byte's time on the wire.
    void startFrontReply(Clock::time_point lineFreeAt);
    // Writes every byte that is due. False when the line broke.
    bool sendDue();

    std::unique_ptr<BoardModel> m_model;
    BoardServerOptions m_options;
    std::chrono::nanoseconds m_byteTime;
    UniqueFd m_master;
    // Held open for the server's life: when the host closes its own slave descriptor the
    // master then sees no hang-up, and the host can open the device again.
    UniqueFd m_slave;
    UniqueFd m_wake;
    std::string m_devicePath;

    std::deque<BoardReply> m_replies;   // front is the one going out
    std::size_t m_sentOfFront = 0;
    Clock::time_point m_nextByteDue;    // when the next byte of the front reply may go
    bool m_waitingWritable = false;     // the pseudo-terminal's buffer was full
    std::atomic<Clock::rep> m_lastByteSentAt{0};   // ticks of Clock

    std::thread m_thread;
};

BoardServer::Impl::Impl(std::unique_ptr<BoardModel> model, BoardServerOptions options)
    : m_model(std::move(model)), m_options(options), m_byteTime(byteTimeAt(m_model->baud()))
{
    m_master.reset(::posix_openpt(O_RDWR | O_NOCTTY));
    if (m_master.get() < 0)
        throwSystemError("posix_openpt");
    if (::grantpt(m_master.get()) != 0)
        throwSystemError("grantpt");
    if (::unlockpt(m_master.get()) != 0)
        throwSystemError("unlockpt");
    const int flags = ::fcntl(m_master.get(), F_GETFL);
    if (flags < 0 || ::fcntl(m_master.get(), F_SETFL, flags | O_NONBLOCK) != 0
        || ::fcntl(m_master.get(), F_SETFD, FD_CLOEXEC) != 0)
        throwSystemError("fcntl");

    char name[128];
    if (::ptsname_r(m_master.get(), name, sizeof name) != 0)
        throwSystemError("ptsname_r");
    m_devicePath = name;

    // Raw both ways: no echo, no line editing, no newline translation. The settings belong
    // to the pair, so a host that opens the slave without configuring it gets raw bytes too.
    termios tio{};
    if (::tcgetattr(m_master.get(), &tio) != 0)
        throwSystemError("tcgetattr");
    ::cfmakeraw(&tio);
    if (::tcsetattr(m_master.get(), TCSANOW, &tio) != 0)
        throwSystemError("tcsetattr");

    m_slave.reset(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (m_slave.get() < 0)
        throwSystemError("open slave");
    m_wake.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (m_wake.get() < 0)
        throwSystemError("eventfd");

    m_thread = std::thread(&Impl::run, this);
}

BoardServer::Impl::~Impl()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake.get(), &one, sizeof one);
    m_thread.join();
}

void BoardServer::Impl::run()
{
    for (;;) {
        if (!m_waitingWritable && !sendDue())
            return;

        pollfd fds[2] = {
            {m_wake.get(), POLLIN, 0},
            {m_master.get(), static_cast<short>(POLLIN | (m_waitingWritable ? POLLOUT : 0)), 0},
        };
        // Sleep until the next byte is due; with nothing to send (or the buffer full) only
        // a host byte, room to write or the stop can wake the thread.
        const bool byteWaits = !m_replies.empty() && !m_waitingWritable;
        const timespec untilDue = byteWaits ? timeLeftUntil(m_nextByteDue) : timespec{};
        if (::ppoll(fds, 2, byteWaits ? &untilDue : nullptr, nullptr) < 0) {
            if (errno == EINTR)
                continue;
            std::perror("board server: ppoll");
            return;
        }
        if (fds[0].revents)
            return;
        if (fds[1].revents & POLLOUT) {
            m_waitingWritable = false;
            // Resume at line rate rather than bursting out what piled up while blocked.
            if (!m_options.fast)
                m_nextByteDue = std::max(m_nextByteDue, Clock::now());
        }
        if ((fds[1].revents & POLLIN) && !receiveAvailable())
            return;
        if ((fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) && !(fds[1].revents & POLLIN)) {
            std::fprintf(stderr, "board server: pseudo-terminal %s failed\n", m_devicePath.c_str());
            return;
        }
    }
}

bool BoardServer::Impl::receiveAvailable()
{
    std::uint8_t buffer[kReadChunkBytes];
    const ssize_t count = ::read(m_master.get(), buffer, sizeof buffer);
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    if (count <= 0) {
        std::fprintf(stderr, "board server: reading %s failed: %s\n", m_devicePath.c_str(),
                     count < 0 ? std::strerror(errno) : "end of file");
        return false;
    }
    for (ssize_t i = 0; i < count; ++i) {
        if (m_options.verbose)
            std::fprintf(stderr, "rx 0x%02X\n", buffer[i]);
        enqueue(m_model->receive(buffer[i]));
    }
    return true;
}

void BoardServer::Impl::enqueue(BoardReply reply)
{
    // A reply without bytes puts nothing on the line, so its delay holds nothing up.
    if (reply.bytes.empty())
        return;
    m_replies.push_back(std::move(reply));
    if (m_replies.size() == 1)
        startFrontReply(Clock::now());
}

void BoardServer::Impl::startFrontReply(Clock::time_point lineFreeAt)
{
    m_sentOfFront = 0;
    m_nextByteDue = m_options.fast ? lineFreeAt : lineFreeAt + m_replies.front().delay + m_byteTime;
}

bool BoardServer::Impl::sendDue()
{
    while (!m_replies.empty()) {
        const auto now = Clock::now();
        if (now < m_nextByteDue)
            return true;
        const auto &bytes = m_replies.front().bytes;
        const std::size_t left = bytes.size() - m_sentOfFront;
        // A byte counts as due once its last bit would have left the board's UART; bytes
        // that fell due together (the thread woke late) go out as one write.
        const std::size_t due = m_options.fast
            ? left
            : std::min<std::size_t>(left, 1 + (now - m_nextByteDue) / m_byteTime);
        const ssize_t written = ::write(m_master.get(), bytes.data() + m_sentOfFront, due);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                m_waitingWritable = true;
                return true;
            }
            std::fprintf(stderr, "board server: writing %s failed: %s\n", m_devicePath.c_str(),
                         std::strerror(errno));
            return false;
        }
        m_sentOfFront += static_cast<std::size_t>(written);
        m_lastByteSentAt = Clock::now().time_since_epoch().count();
        if (!m_options.fast)
            m_nextByteDue += written * m_byteTime;
        if (static_cast<std::size_t>(written) < due) {
            m_waitingWritable = true;
            return true;
        }
        if (m_sentOfFront == bytes.size()) {
            m_replies.pop_front();
            // The next reply follows on the line's own schedule, not on when the thread
            // woke, so that back-to-back replies keep the line rate.
            if (!m_replies.empty())
                startFrontReply(m_options.fast ? now : m_nextByteDue - m_byteTime);
        }
    }
    return true;
}

BoardServer::BoardServer(std::unique_ptr<BoardModel> model, BoardServerOptions options)
    : m_impl(std::make_unique<Impl>(std::move(model), options))
{
}

BoardServer::~BoardServer() = default;

const std::string &BoardServer::devicePath() const
{
    return m_impl->m_devicePath;
}

std::chrono::steady_clock::time_point BoardServer::lastByteSentAt() const
{
    return Clock::time_point(Clock::duration(m_impl->m_lastByteSentAt.load()));
}
