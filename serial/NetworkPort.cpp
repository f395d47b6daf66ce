// The network backend over libgensio, driven without threads: an OS-functions object per
// port (used by one thread at a time, so it needs no wake-up signal) whose event loop runs
// only inside this backend's waits, each bounded by a deadline. Received bytes are taken
// only while a read or a wait for the server's answer runs; otherwise the library holds
// them back and TCP's flow control holds back the server.
#include "serial/NetworkPort.h"

#include "serial/HostLookup.h"

#include <gensio/gensio.h>
#include <gensio/gensio_control.h>
#include <gensio/gensio_os_funcs.h>
#include <gensio/gensio_unix.h>
#include <gensio/sergensio.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <set>
#include <sys/socket.h>
#include <vector>

namespace {

using Clock = PortBackend::Clock;

// How long a close may take to reach the server before the connection is simply dropped.
constexpr std::chrono::milliseconds kCloseWait{1000};

gensio_time timeUntil(Clock::time_point deadline)
{
    const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return {ns / 1'000'000'000, int32_t(ns % 1'000'000'000)};
}

// The library's words for an error, as one lower-case line like the system's own.
std::string errorText(int error)
{
    switch (error) {
    case GE_CONNREFUSE: return "connection refused";
    case GE_TIMEDOUT: return "timed out";
    case GE_REMCLOSE: return "connection closed by the server";
    case GE_HOSTDOWN: return "host unreachable";
    default: break;
    }
    std::string text = gensio_err_to_str(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = char(text[0] - 'A' + 'a');
    return text;
}

// The looked-up addresses with the port, as the library's address list.
gensio_addr *libraryAddresses(gensio_os_funcs *os, const std::vector<sockaddr_storage> &found,
                              int port)
{
    gensio_addr *all = nullptr;
    for (const sockaddr_storage &address : found) {
        gensio_addr *one = nullptr;
        int error = GE_INVAL;
        if (address.ss_family == AF_INET) {
            const auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
            error = gensio_addr_create(os, GENSIO_NETTYPE_IPV4, &v4.sin_addr, sizeof v4.sin_addr,
                                       unsigned(port), &one);
        } else if (address.ss_family == AF_INET6) {
            // The whole sockaddr_in6 carries the scope of a link-local address along.
            const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
            error = gensio_addr_create(os, GENSIO_NETTYPE_IPV6, &v6, sizeof v6, unsigned(port), &one);
        }
        if (error)
            continue;
        if (!all) {
            all = one;
            continue;
        }
        gensio_addr *joined = gensio_addr_cat(all, one);
        gensio_addr_free(all);
        gensio_addr_free(one);
        all = joined;
        if (!all)
            return nullptr;
    }
    return all;
}

// Writing to a connection the server has closed raises SIGPIPE, which would end the
// program; the library does not suppress it. While a guard lives, SIGPIPE is blocked in
// this thread, and one raised meanwhile is taken out of the pending set before the old
// mask comes back. The process's own handling of SIGPIPE stays as it was.
class PipeSignalGuard {
public:
    PipeSignalGuard()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
    }
    ~PipeSignalGuard()
    {
        if (sigismember(&m_old, SIGPIPE))
            return;
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE)) {
            const timespec noWait{0, 0};
            sigtimedwait(&m_pipe, nullptr, &noWait);
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    PipeSignalGuard(const PipeSignalGuard &) = delete;
    PipeSignalGuard &operator=(const PipeSignalGuard &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_old;
};

} // namespace

// libgensio 2.6 frees a line-settings request when the server answers it or when it times
// out on a live connection, but not when the connection ends first: a server that turns a
// second client away closes the connection during the settings, and every request left
// unanswered would stay allocated for the life of the program. So the blocks the library
// allocates inside the settings calls are noted, and those it still holds once the whole
// connection has been freed are freed then.
class NetworkPort::UnansweredRequests {
public:
    explicit UnansweredRequests(gensio_os_funcs *os)
        : m_os(os), m_zalloc(os->zalloc), m_free(os->free)
    {
        gensio_os_funcs_set_data(os, this);
        os->zalloc = &UnansweredRequests::zalloc;
        os->free = &UnansweredRequests::release;
    }
    UnansweredRequests(const UnansweredRequests &) = delete;
    UnansweredRequests &operator=(const UnansweredRequests &) = delete;

    // Runs `call`, noting what the library allocates meanwhile.
    template <typename Call>
    int noting(Call call)
    {
        m_noting = true;
        const int result = call();
        m_noting = false;
        return result;
    }
    // Once the connection is freed: frees what the library left of the noted blocks.
    void freeLeftovers()
    {
        for (void *block : m_noted)
            m_free(m_os, block);
        m_noted.clear();
    }

private:
    static UnansweredRequests &of(gensio_os_funcs *os)
    {
        return *static_cast<UnansweredRequests *>(gensio_os_funcs_get_data(os));
    }
    static void *zalloc(gensio_os_funcs *os, gensiods size)
    {
        UnansweredRequests &self = of(os);
        void *block = self.m_zalloc(os, size);
        if (block && self.m_noting)
            self.m_noted.insert(block);
        return block;
    }
    static void release(gensio_os_funcs *os, void *block)
    {
        UnansweredRequests &self = of(os);
        self.m_noted.erase(block);
        self.m_free(os, block);
    }

    gensio_os_funcs *m_os;
    void *(*m_zalloc)(gensio_os_funcs *, gensiods);
    void (*m_free)(gensio_os_funcs *, void *);
    std::set<void *> m_noted;
    bool m_noting = false;
};

namespace {

unsigned int libraryParity(Parity parity)
{
    switch (parity) {
    case Parity::Even: return SERGENSIO_PARITY_EVEN;
    case Parity::Odd: return SERGENSIO_PARITY_ODD;
    case Parity::None: break;
    }
    return SERGENSIO_PARITY_NONE;
}

} // namespace

NetworkPort::NetworkPort(std::string name, NetworkAddress address)
    : m_name(std::move(name)), m_address(std::move(address))
{
    for (Answer &answer : m_answers)
        answer.port = this;
}

NetworkPort::~NetworkPort()
{
    const PipeSignalGuard noPipeSignal;
    unwatchStopEvent();
    closeConnection();
    if (m_requests)
        m_requests->freeLeftovers();
    if (m_waiter)
        gensio_os_funcs_free_waiter(m_os, m_waiter);
    if (m_os)
        gensio_os_funcs_free(m_os);
}

void NetworkPort::wake()
{
    gensio_os_funcs_wake(m_os, m_waiter);
}

int NetworkPort::onEvent(gensio *, void *data, int event, int error, unsigned char *buf,
                         gensiods *buflen, const char *const *)
{
    auto *port = static_cast<NetworkPort *>(data);
    if (event == GENSIO_EVENT_WRITE_READY) {
        gensio_set_write_callback_enable(port->m_io, false);
        port->m_writable = true;
        port->wake();
        return 0;
    }
    if (event != GENSIO_EVENT_READ) {
        // The server's answers to a purge and its modem and line state reports come in
        // segments of their own; the reply's next piece may wait for their acknowledgement.
        port->acknowledgeAtOnce();
        return GE_NOTSUP;
    }
    if (error) {
        port->m_lostError = error;
        gensio_set_read_callback_enable(port->m_io, false);
        port->wake();
        return 0;
    }
    switch (port->m_intake) {
    case Intake::IntoSpan: {
        const gensiods room = port->m_into.size() - port->m_got;
        const gensiods taken = std::min(*buflen, room);
        std::memcpy(port->m_into.data() + port->m_got, buf, taken);
        port->m_got += taken;
        *buflen = taken;
        break;
    }
    case Intake::Hold:
        port->m_held.append(reinterpret_cast<const char *>(buf), *buflen);
        break;
    case Intake::Discard:
        break;
    case Intake::Off:
        *buflen = 0;
        break;
    }
    port->m_tookBytes = port->m_tookBytes || *buflen > 0;
    port->acknowledgeAtOnce();
    // A read takes what it wanted and leaves the rest with the library.
    const bool satisfied = port->m_intake == Intake::IntoSpan
                           && (port->m_got >= port->m_wanted || port->m_got == port->m_into.size());
    if (port->m_intake == Intake::Off || satisfied)
        gensio_set_read_callback_enable(port->m_io, false);
    port->wake();
    return 0;
}

void NetworkPort::acknowledgeAtOnce()
{
    // A server that sends a reply in several pieces and does not set TCP_NODELAY (ser2net
    // by default) holds each piece back until the one before is acknowledged; a delayed
    // acknowledgement would cost up to 40 ms per piece. The mode does not stick, so it is
    // asked for again after each piece.
#ifdef TCP_QUICKACK
    if (m_socket < 0)
        return;
    const int on = 1;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#endif
}

void NetworkPort::openDone(gensio *, int error, void *data)
{
    auto *port = static_cast<NetworkPort *>(data);
    port->m_opened = true;
    port->m_openError = error;
    port->wake();
}

void NetworkPort::closeDone(gensio *, void *data)
{
    auto *port = static_cast<NetworkPort *>(data);
    port->m_closed = true;
    port->wake();
}

void NetworkPort::answerDone(sergensio *, int error, unsigned int value, void *data)
{
    auto *answer = static_cast<Answer *>(data);
    answer->done = true;
    answer->error = error;
    answer->value = value;
    answer->port->wake();
}

void NetworkPort::stopEventSet(gensio_iod *iod, void *data)
{
    auto *port = static_cast<NetworkPort *>(data);
    // The descriptor stays readable while the event is set: off until the next wait.
    port->m_os->set_read_handler(iod, false);
    port->m_stopHandlerOn = false;
    port->wake();
}

void NetworkPort::stopEventCleared(gensio_iod *, void *data)
{
    auto *port = static_cast<NetworkPort *>(data);
    port->m_stopCleared = true;
    port->wake();
}

void NetworkPort::watchStopEvent()
{
    if (!m_stop || m_stopIod || !m_os)
        return;
    gensio_iod *iod = nullptr;
    if (m_os->add_iod(m_os, GENSIO_IOD_PIPE, m_stop->handle(), &iod) != 0)
        return;
    if (m_os->set_fd_handlers(iod, this, stopEventSet, nullptr, nullptr, stopEventCleared) != 0) {
        m_os->release_iod(iod);
        return;
    }
    m_stopIod = iod;
}

void NetworkPort::unwatchStopEvent()
{
    if (!m_stopIod)
        return;
    m_stopCleared = false;
    m_os->clear_fd_handlers(m_stopIod);
    waitFor(m_stopCleared, Clock::now() + kCloseWait, Intake::Off);
    // Releases the library's record only; the descriptor is the event's own.
    m_os->release_iod(m_stopIod);
    m_stopIod = nullptr;
    m_stopHandlerOn = false;
}

std::unique_ptr<NetworkPort> NetworkPort::open(const std::string &name, const PortConfig &config,
                                               OpenFailure &failure)
{
    const PipeSignalGuard noPipeSignal;
    const auto deadline = Clock::now() + kConnectWait;
    std::string whyNot;
    const std::optional<NetworkAddress> address = parseNetworkAddress(name, &whyNot);
    if (!address) {
        failure = {OpenFailure::Kind::Other, name, whyNot};
        return nullptr;
    }
    std::unique_ptr<NetworkPort> port(new NetworkPort(name, *address));
    if (!port->connect(deadline, failure))
        return nullptr;
    // Bytes the board sent before this open belong to nobody. The server takes the purge
    // before the line settings, so once it has answered those, everything it sent before
    // has arrived and is dropped with what was held back meanwhile.
    port->purgeServer();
    if (!port->applyConfig(config, whyNot)) {
        failure = {port->m_lostError ? OpenFailure::Kind::Other : OpenFailure::Kind::BadSettings,
                   name, whyNot};
        return nullptr;
    }
    port->m_held.clear();
    port->takeArrived(Intake::Discard);
    return port;
}

bool NetworkPort::connect(Clock::time_point deadline, OpenFailure &failure)
{
    const HostLookupResult found = lookUpHost(m_address.host, deadline);
    if (found.outcome != HostLookupResult::Outcome::Found) {
        const bool unknown = found.outcome == HostLookupResult::Outcome::NoSuchHost;
        failure = {unknown ? OpenFailure::Kind::NotFound : OpenFailure::Kind::Other, m_name,
                   found.reason};
        return false;
    }
    int error = gensio_unix_funcs_alloc(nullptr, 0, &m_os);
    if (!error)
        m_requests = std::make_unique<UnansweredRequests>(m_os);
    if (!error) {
        m_waiter = gensio_os_funcs_alloc_waiter(m_os);
        error = m_waiter ? 0 : GE_NOMEM;
    }
    gensio_addr *addresses = error ? nullptr : libraryAddresses(m_os, found.addresses, m_address.port);
    if (!error && !addresses)
        error = GE_NOMEM;
    if (!error) {
        // No delay: the programs send single request bytes and wait for the answer.
        const char *const tcpArgs[] = {"nodelay", nullptr};
        gensio *tcp = nullptr;
        error = gensio_terminal_alloc("tcp", addresses, tcpArgs, m_os, onEvent, this, &tcp);
        gensio_addr_free(addresses);
        if (!error && m_address.scheme == NetworkAddress::Scheme::Rfc2217) {
            const char *const telnetArgs[] = {"rfc2217=true", nullptr};
            error = gensio_filter_alloc("telnet", tcp, telnetArgs, m_os, onEvent, this, &m_io);
            if (error)
                gensio_free(tcp);
            else
                m_serial = gensio_to_sergensio(m_io);
        } else if (!error) {
            m_io = tcp;
        }
    }
    if (error) {
        failure = {OpenFailure::Kind::Other, m_name, errorText(error)};
        return false;
    }

    error = gensio_open(m_io, openDone, this);
    m_openPending = error == 0;
    // What the server says meanwhile is held: a server that turns the client away may say
    // why before it closes the connection.
    if (m_openPending && !waitFor(m_opened, deadline, Intake::Hold)) {
        failure = {OpenFailure::Kind::Other, m_name, "timed out"};
        return false;
    }
    if (!error)
        error = m_openError;
    if (!error && m_address.scheme == NetworkAddress::Scheme::Rfc2217 && !m_serial)
        error = GE_NOTSUP;
    if (error) {
        failure = {error == GE_CONNREFUSE ? OpenFailure::Kind::NotFound : OpenFailure::Kind::Other,
                   m_name, errorText(error) + serverWords()};
        return false;
    }
    m_socket = connectionSocket(m_serial ? 1 : 0);
    acknowledgeAtOnce();
    return true;
}

int NetworkPort::connectionSocket(int tcpDepth) const
{
#if defined(TCP_QUICKACK) && defined(__linux__)
    // The library does not hand out a TCP connection's descriptor, but names both its
    // ends: the socket of this process with the same local port and peer is the one.
    char localPort[16] = {};
    gensiods portSize = sizeof localPort - 1;
    sockaddr_storage peer{};
    gensiods peerSize = sizeof peer;
    if (gensio_control(m_io, tcpDepth, GENSIO_CONTROL_GET, GENSIO_CONTROL_LPORT, localPort, &portSize) != 0
        || gensio_control(m_io, tcpDepth, GENSIO_CONTROL_GET, GENSIO_CONTROL_RADDR_BIN,
                          reinterpret_cast<char *>(&peer), &peerSize) != 0)
        return -1;
    const int port = std::atoi(localPort);
    DIR *descriptors = ::opendir("/proc/self/fd");
    if (!descriptors)
        return -1;
    int found = -1;
    while (const dirent *entry = ::readdir(descriptors)) {
        const int fd = std::atoi(entry->d_name);
        sockaddr_storage local{}, remote{};
        socklen_t localSize = sizeof local, remoteSize = sizeof remote;
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9'
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localSize) != 0
            || ::getpeername(fd, reinterpret_cast<sockaddr *>(&remote), &remoteSize) != 0
            || remoteSize != peerSize || std::memcmp(&remote, &peer, remoteSize) != 0)
            continue;
        const int localPortFound = local.ss_family == AF_INET
                                       ? ntohs(reinterpret_cast<const sockaddr_in &>(local).sin_port)
                                       : ntohs(reinterpret_cast<const sockaddr_in6 &>(local).sin6_port);
        if (localPortFound == port) {
            found = fd;
            break;
        }
    }
    ::closedir(descriptors);
    return found;
#else
    (void)tcpDepth;
    return -1;
#endif
}

bool NetworkPort::waitUntil(const std::function<bool()> &done, Clock::time_point deadline,
                            Intake intake, Stoppable stoppable)
{
    m_intake = intake;
    const bool reading = intake != Intake::Off;
    if (reading && !m_lostError)
        gensio_set_read_callback_enable(m_io, true);
    const bool stoppableNow = stoppable == Stoppable::Yes && m_stop;
    if (stoppableNow) {
        watchStopEvent();
        if (m_stopIod && !m_stopHandlerOn && !stopped()) {
            m_os->set_read_handler(m_stopIod, true);
            m_stopHandlerOn = true;
        }
    }
    bool firstPass = true;
    while (!done() && !(reading && m_lostError) && !(stoppableNow && stopped())
           && (firstPass || Clock::now() < deadline)) {
        firstPass = false;
        gensio_time left = timeUntil(deadline);
        gensio_os_funcs_wait(m_os, m_waiter, 1, &left);
    }
    if (reading)
        gensio_set_read_callback_enable(m_io, false);
    m_intake = Intake::Off;
    return done();
}

bool NetworkPort::waitForAnswers(std::span<Answer> answers, Clock::time_point deadline, Intake intake)
{
    for (Answer &answer : answers) {
        if (!waitFor(answer.done, deadline, intake))
            return false;
    }
    return true;
}

void NetworkPort::takeArrived(Intake intake)
{
    // Each pass takes what one poll of the connection finds; stop once one finds nothing.
    do {
        m_tookBytes = false;
        waitUntil([] { return false; }, Clock::now(), intake);
    } while (m_tookBytes && !m_lostError);
}

void NetworkPort::closeConnection()
{
    if (!m_io)
        return;
    const auto deadline = Clock::now() + kCloseWait;
    m_closePending = gensio_close(m_io, closeDone, this) == 0;
    if (m_closePending)
        waitFor(m_closed, deadline, Intake::Off);
    // A close during a pending open still brings the open's callback, with an error.
    if (m_openPending)
        waitFor(m_opened, deadline, Intake::Off);
    gensio_free(m_io);
    m_io = nullptr;
    m_serial = nullptr;
    m_socket = -1;
}

std::string NetworkPort::serverWords() const
{
    // A server that turns a connection away may say why first, as ser2net does with
    // "Port already in use". Printable text only, one line, not too long to quote.
    constexpr size_t kMostQuoted = 60;
    std::string words;
    for (const char c : m_held) {
        const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        if (blank && !words.empty() && words.back() != ' ')
            words.push_back(' ');
        else if (!blank && c >= 0x21 && c <= 0x7E)
            words.push_back(c);
        if (words.size() == kMostQuoted)
            break;
    }
    while (!words.empty() && words.back() == ' ')
        words.pop_back();
    return words.empty() ? std::string() : ": \"" + words + "\"";
}

bool NetworkPort::isSamePort(const std::string &name) const
{
    const std::optional<NetworkAddress> address = parseNetworkAddress(name);
    return address && *address == m_address;
}

bool NetworkPort::applyConfig(const PortConfig &config, std::string &whyNot)
{
    const PipeSignalGuard noPipeSignal;
    if (!m_serial)
        return true;
    using Send = int (*)(sergensio *, unsigned int, sergensio_done, void *);
    struct Setting {
        const char *what;
        Send send;
        unsigned int wanted;
    };
    const Setting settings[] = {
        {"baud rate", sergensio_baud, unsigned(config.baud)},
        {"data bits", sergensio_datasize, unsigned(config.dataBits)},
        {"parity", sergensio_parity, libraryParity(config.parity)},
        {"stop bits", sergensio_stopbits, unsigned(config.stopBits)},
    };
    static_assert(std::size(settings) <= std::tuple_size_v<decltype(m_answers)>);
    // All four go out at once; the answers come in the same order.
    for (size_t i = 0; i < std::size(settings); ++i) {
        m_answers[i] = {this, false, 0, 0};
        const int error = m_requests->noting(
            [&] { return settings[i].send(m_serial, settings[i].wanted, answerDone, &m_answers[i]); });
        if (error) {
            whyNot = std::string(settings[i].what) + ": " + errorText(error);
            return false;
        }
    }
    const auto deadline = Clock::now() + kServerAnswerWait;
    const bool answered = waitForAnswers(std::span(m_answers.data(), std::size(settings)), deadline,
                                         Intake::Hold);
    for (size_t i = 0; i < std::size(settings); ++i) {
        const Answer &answer = m_answers[i];
        const std::string what = settings[i].what;
        if (!answer.done) {
            whyNot = m_lostError ? errorText(m_lostError) + serverWords()
                                 : "the server did not answer the " + what
                                       + (answered ? "" : " (timed out)");
            return false;
        }
        if (answer.error) {
            whyNot = what + ": " + errorText(answer.error);
            return false;
        }
        // The server answers with the value now in force.
        if (answer.value != settings[i].wanted) {
            whyNot = "the server kept " + what + " " + std::to_string(answer.value) + " instead of "
                     + std::to_string(settings[i].wanted);
            return false;
        }
    }
    return true;
}

NetworkPort::IoStatus NetworkPort::readSome(std::span<unsigned char> into, Clock::time_point deadline,
                                            size_t &count, std::string &whyGone)
{
    return receive(into, 1, deadline, count, whyGone);
}

NetworkPort::IoStatus NetworkPort::gather(std::span<unsigned char> into, size_t wanted,
                                          Clock::time_point deadline, size_t &count,
                                          std::string &whyGone)
{
    return receive(into, std::clamp<size_t>(wanted, 1, into.size()), deadline, count, whyGone);
}

NetworkPort::IoStatus NetworkPort::receive(std::span<unsigned char> into, size_t wanted,
                                           Clock::time_point deadline, size_t &count,
                                           std::string &whyGone)
{
    const PipeSignalGuard noPipeSignal;
    m_got = std::min(into.size(), m_held.size());
    std::memcpy(into.data(), m_held.data(), m_got);
    m_held.erase(0, m_got);
    if (m_got < wanted && !stopped()) {
        m_into = into;
        m_wanted = wanted;
        // onEvent switches reading off once it has taken what was wanted.
        waitUntil([this] { return m_got >= m_wanted; }, deadline, Intake::IntoSpan, Stoppable::Yes);
        m_into = {};
    }
    if (m_got > 0) {
        count = m_got;
        return IoStatus::Done;
    }
    if (m_lostError) {
        whyGone = errorText(m_lostError);
        return IoStatus::Gone;
    }
    return stopped() ? IoStatus::Stopped : IoStatus::TimedOut;
}

NetworkPort::IoStatus NetworkPort::writeByte(unsigned char byte, Clock::time_point deadline,
                                             std::string &whyGone)
{
    const PipeSignalGuard noPipeSignal;
    for (;;) {
        if (m_lostError) {
            whyGone = errorText(m_lostError);
            return IoStatus::Gone;
        }
        gensiods put = 0;
        const int error = gensio_write(m_io, &put, &byte, 1, nullptr);
        if (error) {
            m_lostError = error;
            continue;
        }
        if (put == 1)
            return IoStatus::Done;
        m_writable = false;
        gensio_set_write_callback_enable(m_io, true);
        if (!waitFor(m_writable, deadline, Intake::Off, Stoppable::Yes)) {
            gensio_set_write_callback_enable(m_io, false);
            return stopped() ? IoStatus::Stopped : IoStatus::TimedOut;
        }
    }
}

void NetworkPort::purgeServer()
{
    const PipeSignalGuard noPipeSignal;
    if (m_serial && !m_lostError)
        sergensio_flush(m_serial, SERGENSIO_FLUSH_RCV_BUFFER);
}

void NetworkPort::dropInput()
{
    // The purge goes out ahead of whatever is sent next; nothing waits for its answer, so
    // that an exchange costs no round trip to the server beyond its own.
    purgeServer();
    m_held.clear();
    takeArrived(Intake::Discard);
}
