// A port served over the network (NetworkAddress.h), through libgensio: a TCP connection,
// with telnet and its COM-port control option on top for rfc2217://. The backend only
// ever connects, and only to the addresses of the host it was given.
#pragma once

#include "serial/ModeString.h"
#include "serial/NetworkAddress.h"
#include "serial/PortBackend.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

struct gensio;
struct gensio_iod;
struct gensio_os_funcs;
struct gensio_waiter;
struct sergensio;

class NetworkPort : public PortBackend {
public:
    // How long the connection may take, host lookup included.
    static constexpr std::chrono::milliseconds kConnectWait{3000};
    // How long the server may take to answer the line settings or a purge.
    static constexpr std::chrono::milliseconds kServerAnswerWait{3000};

    // Connects to the port `name` names and, for rfc2217://, sends config's line settings.
    // On failure returns nothing and the reason ("connection refused", "no such host",
    // "timed out", ...) in failure.
    static std::unique_ptr<NetworkPort> open(const std::string &name, const PortConfig &config,
                                             OpenFailure &failure);
    ~NetworkPort() override;
    NetworkPort(const NetworkPort &) = delete;
    NetworkPort &operator=(const NetworkPort &) = delete;

    const std::string &name() const override { return m_name; }
    // The same scheme, host and port.
    bool isSamePort(const std::string &name) const override;
    // rfc2217://: sends baud rate, data bits, parity and stop bits and checks the server's
    // answers. tcp://: nothing to do, the server keeps its own settings.
    bool applyConfig(const PortConfig &config, std::string &whyNot) override;
    IoStatus readSome(std::span<unsigned char> into, Clock::time_point deadline, size_t &count,
                      std::string &whyGone) override;
    // Returns as soon as `wanted` bytes have come: the library sees each piece arrive.
    IoStatus gather(std::span<unsigned char> into, size_t wanted, Clock::time_point deadline,
                    size_t &count, std::string &whyGone) override;
    IoStatus writeByte(unsigned char byte, Clock::time_point deadline,
                       std::string &whyGone) override;
    // rfc2217://: asks the server to purge its receive buffer, without waiting for it;
    // then, for both schemes, drops what has reached this side. Bytes still on their way
    // are not told apart, as a local port cannot tell bytes still on the wire.
    void dropInput() override;

private:
    // Where received bytes go. The library holds them back while no one takes them.
    enum class Intake { Off, IntoSpan, Hold, Discard };
    // Whether the stop event ends the wait: for reads and writes, not for the open, the
    // line settings or the close, which must finish or fail on their own.
    enum class Stoppable { No, Yes };
    // One answer of the server to a line setting or a question.
    struct Answer {
        NetworkPort *port = nullptr;
        bool done = false;
        int error = 0;
        unsigned int value = 0;
    };

    class UnansweredRequests;

    NetworkPort(std::string name, NetworkAddress address);
    bool connect(Clock::time_point deadline, OpenFailure &failure);
    // Runs the library's event loop until done() or the deadline, taking received bytes as
    // `intake` says; false on time-out or when the connection ended while reading. One pass
    // is made even when the deadline has passed.
    bool waitUntil(const std::function<bool()> &done, Clock::time_point deadline, Intake intake,
                   Stoppable stoppable = Stoppable::No);
    bool waitFor(const bool &flag, Clock::time_point deadline, Intake intake,
                 Stoppable stoppable = Stoppable::No)
    {
        return waitUntil([&flag] { return flag; }, deadline, intake, stoppable);
    }
    // Waits until every answer in `answers` has come; false on time-out.
    bool waitForAnswers(std::span<Answer> answers, Clock::time_point deadline, Intake intake);
    // Takes what has arrived, as `intake` says, without waiting.
    void takeArrived(Intake intake);
    // rfc2217://: asks the server to purge its receive buffer; does not wait.
    void purgeServer();
    // Reads into `into` until `wanted` bytes have come (at least one when the deadline
    // passes), bytes held back first.
    IoStatus receive(std::span<unsigned char> into, size_t wanted, Clock::time_point deadline,
                     size_t &count, std::string &whyGone);
    // Lets the stop event that SerialPort gives end the library's waits: its descriptor
    // joins the library's event loop.
    void watchStopEvent();
    void unwatchStopEvent();
    // The server's own words that came before it closed the connection, quoted, or empty.
    std::string serverWords() const;
    void closeConnection();

    static int onEvent(gensio *io, void *port, int event, int error, unsigned char *buf,
                       unsigned long *buflen, const char *const *auxdata);
    static void openDone(gensio *io, int error, void *port);
    static void closeDone(gensio *io, void *port);
    static void answerDone(sergensio *sio, int error, unsigned int value, void *answer);
    // The descriptor of the connection's TCP socket (the library's layer `tcpDepth` from
    // the top), or -1 when it cannot be told.
    int connectionSocket(int tcpDepth) const;
    // Asks the system to acknowledge received data at once rather than after a delay.
    void acknowledgeAtOnce();
    static void stopEventSet(gensio_iod *iod, void *port);
    static void stopEventCleared(gensio_iod *iod, void *port);
    void wake();

    std::string m_name;
    NetworkAddress m_address;
    gensio_os_funcs *m_os = nullptr;
    std::unique_ptr<UnansweredRequests> m_requests;
    gensio_waiter *m_waiter = nullptr;
    gensio *m_io = nullptr;
    sergensio *m_serial = nullptr;   // rfc2217:// only
    int m_socket = -1;               // the connection's, while it is open

    // State the library's callbacks write; members, because a callback may come during any
    // later wait, up to the free.
    bool m_openPending = false;
    bool m_opened = false;
    int m_openError = 0;
    bool m_closePending = false;
    bool m_closed = false;
    std::array<Answer, 4> m_answers{};
    Intake m_intake = Intake::Off;
    std::span<unsigned char> m_into;
    size_t m_got = 0;
    size_t m_wanted = 0;
    // The stop event's descriptor in the library's event loop, and whether its handler is on.
    gensio_iod *m_stopIod = nullptr;
    const WakeEvent *m_stopWatched = nullptr;
    bool m_stopHandlerOn = false;
    bool m_stopCleared = false;
    bool m_tookBytes = false;
    bool m_writable = false;
    int m_lostError = 0;              // the connection's end, once it came
    // Bytes that came while the port waited for an answer of the server, read first.
    std::string m_held;
};
