// SerialPort on network ports against a real ser2net on 127.0.0.1 serving a pseudo-terminal
// on which the test plays the board: bytes both ways, line settings reaching the device,
// the purge, failed opens and a server that goes away and comes back.
#include "serial/NetworkPort.h"
#include "serial/SerialPort.h"
#include "serial/testing/PtyPair.h"
#include "serial/testing/Ser2net.h"
#include "serial/testing/Waiting.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Protocol = Ser2net::Protocol;

// Bound for anything that should happen at once; far below the time-outs it tells apart.
constexpr long long kPromptMs = 10000;
// The server's own line settings, which tcp:// leaves alone.
constexpr int kServerBaud = 38400;

std::string allByteValues()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(char(value));
    return bytes;
}

PortConfig configAt(int baud)
{
    PortConfig config;
    config.baud = baud;
    return config;
}

// A board on a pseudo-terminal served by ser2net. The watching descriptor on the slave is
// opened before ser2net so that the test can read the line settings ser2net applies.
class ServedBoard {
public:
    explicit ServedBoard(Protocol protocol)
    {
        m_watch = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_watch < 0)
            throw std::runtime_error("cannot watch " + pty.slavePath());
        server = std::make_unique<Ser2net>(pty.slavePath(), protocol, kServerBaud);
    }
    ~ServedBoard() { ::close(m_watch); }

    speed_t lineSpeed() const
    {
        termios now{};
        ::tcgetattr(m_watch, &now);
        return cfgetospeed(&now);
    }

    PtyPair pty;
    std::unique_ptr<Ser2net> server;

private:
    int m_watch = -1;
};

class NetworkPortTest : public ::testing::TestWithParam<Protocol> {
protected:
    void SetUp() override { m_board = std::make_unique<ServedBoard>(GetParam()); }

    void openPort(int baud = kServerBaud)
    {
        ASSERT_EQ(m_port.openDevice(m_board->server->portName(), configAt(baud)), 1)
            << m_diagnostics.str();
    }
    void expectExchange(char toBoard, char fromBoard)
    {
        m_port.SENDBYTE(toBoard);
        EXPECT_EQ(m_board->pty.readAtBoard(1, 5000), std::string(1, toBoard));
        m_board->pty.writeFromBoard(std::string(1, fromBoard));
        EXPECT_EQ(m_port.READBYTE(), static_cast<unsigned char>(fromBoard));
    }

    std::unique_ptr<ServedBoard> m_board;
    std::ostringstream m_diagnostics;
    SerialPort m_port{m_diagnostics};
};

// Every value, telnet's escape byte 0xFF and the CR NUL and CR LF pairs of its text mode
// included, crosses unchanged.
TEST_P(NetworkPortTest, PassesEveryByteUnchangedBothWays)
{
    openPort();
    m_port.TIMEOUTS(5000);
    const std::string bytes = allByteValues() + "\r\n\r\0\r\xff\xff\r";
    for (char byte : bytes)
        m_port.SENDBYTE(byte);
    EXPECT_EQ(m_board->pty.readAtBoard(bytes.size(), 5000), bytes);

    m_board->pty.writeFromBoard(bytes);
    std::string received;
    for (size_t i = 0; i < bytes.size(); ++i)
        received.push_back(char(m_port.READBYTE()));
    EXPECT_EQ(received, bytes);
    EXPECT_EQ(m_diagnostics.str(), "");
}

TEST_P(NetworkPortTest, ReadTimesOutAndThenTakesOnlyWhatHasArrived)
{
    openPort();
    m_port.TIMEOUTS(300);
    Stopwatch firstWait;
    EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
    EXPECT_GE(firstWait.ms(), 300);

    m_port.TIMEOUTS(30000);
    Stopwatch latched;
    EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
    EXPECT_LT(latched.ms(), kPromptMs);

    m_port.TIMEOUTS(5000);
    expectExchange('q', 'r');
}

// ser2net opens the device at its configured rate; rfc2217:// sends the mode's baud rate
// at the open and again when the same port is asked for with other settings, tcp:// never.
TEST_P(NetworkPortTest, BaudRateReachesTheDeviceOnlyOverRfc2217)
{
    const bool sendsSettings = GetParam() == Protocol::Rfc2217;
    ::setenv("SERIAL_COM1", m_board->server->portName().c_str(), 1);
    ASSERT_EQ(m_port.OPENCOM("COM1:19200,N,8,1"), 1) << m_diagnostics.str();
    EXPECT_EQ(m_board->lineSpeed(), sendsSettings ? B19200 : B38400);

    ASSERT_EQ(m_port.OPENCOM("COM1,115200,N,8,1"), 1) << m_diagnostics.str();
    EXPECT_EQ(m_board->lineSpeed(), sendsSettings ? B115200 : B38400);
    m_port.TIMEOUTS(5000);
    expectExchange('b', 'c');
}

// A read that waits for a silent board ends at once when the waits are abandoned from
// another thread, and the port works on once they are resumed.
TEST_P(NetworkPortTest, AbandonedReadEndsAtOnce)
{
    openPort();
    m_port.TIMEOUTS(30000);
    std::atomic<bool> reading{false};
    int value = 0;
    long long waitedMs = 0;
    std::thread reader([&] {
        reading = true;
        Stopwatch wait;
        value = m_port.READBYTE();
        waitedMs = wait.ms();
    });
    ASSERT_TRUE(waitUntil([&] { return reading.load(); }, 5000));
    m_port.setWaitsAbandoned(true);
    reader.join();
    EXPECT_EQ(value, SerialLine::kNoData);
    EXPECT_LT(waitedMs, kPromptMs) << "the 30 s time-out was waited out";

    m_port.setWaitsAbandoned(false);
    m_port.TIMEOUTS(5000);
    expectExchange('x', 'y');
}

// The bytes of an announced reply that are already there end the wait for them: at 600
// baud the 999 bytes after the first would take 17 s on a line.
TEST_P(NetworkPortTest, AnnouncedReplyIsTakenAsSoonAsItsBytesAreThere)
{
    openPort(600);
    m_port.TIMEOUTS(60000);
    std::string reply;
    while (reply.size() < 1000)
        reply += allByteValues();
    reply.resize(1000);
    m_port.expectBytes(int(reply.size()));
    m_board->pty.writeFromBoard(reply.substr(0, 1));
    Stopwatch whole;
    std::string received(1, char(m_port.READBYTE()));
    m_board->pty.writeFromBoard(reply.substr(1));
    while (received.size() < reply.size())
        received.push_back(char(m_port.READBYTE()));
    EXPECT_EQ(received, reply);
    EXPECT_LT(whole.ms(), kPromptMs);
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, NetworkPortTest,
                         ::testing::Values(Protocol::Rfc2217, Protocol::RawTcp),
                         [](const auto &info) {
                             return info.param == Protocol::Rfc2217 ? "Rfc2217" : "Tcp";
                         });

// CLEARBUFFER drops what has reached this side and asks the server to purge what it holds,
// but waits for no answer of the server: a frozen server costs it nothing, and the
// exchanges after it line up once the server goes on.
TEST(NetworkPortPurge, ClearBufferDropsWhatArrivedWithoutWaitingForTheServer)
{
    ServedBoard board(Protocol::Rfc2217);
    std::ostringstream diagnostics;
    SerialPort port(diagnostics);
    ASSERT_EQ(port.openDevice(board.server->portName(), configAt(kServerBaud)), 1) << diagnostics.str();
    port.TIMEOUTS(5000);
    // As in an exchange, the board answers a request that follows the purge: the server
    // takes the two in order, so the purge cannot drop the answer.
    const auto exchangeAfterPurge = [&] {
        port.CLEARBUFFER();
        port.SENDBYTE('?');
        EXPECT_EQ(board.pty.readAtBoard(1, 5000), "?");
        board.pty.writeFromBoard("N");
        EXPECT_EQ(port.READBYTE(), 'N');
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        board.pty.writeFromBoard("s");
        ASSERT_TRUE(port.byteWithin(20000));   // it has reached this side
        exchangeAfterPurge();
    }

    board.server->freeze();
    Stopwatch purge;
    port.CLEARBUFFER();
    EXPECT_LT(purge.ms(), NetworkPort::kServerAnswerWait.count());
    board.server->thaw();
    EXPECT_TRUE(port.isOpen());
    exchangeAfterPurge();
    EXPECT_EQ(diagnostics.str(), "");
}

// A second program on a port that one already uses is turned away by the server; the
// first keeps the board.
TEST(NetworkPortOpen, SecondClientIsTurnedAwayAndTheFirstKeepsTheBoard)
{
    ServedBoard board(Protocol::Rfc2217);
    std::ostringstream firstDiagnostics, secondDiagnostics;
    SerialPort first(firstDiagnostics), second(secondDiagnostics);
    const std::string name = board.server->portName();
    ASSERT_EQ(first.openDevice(name, configAt(kServerBaud)), 1) << firstDiagnostics.str();

    EXPECT_EQ(second.openDevice(name, configAt(kServerBaud)), 0);
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(second.lastOpenFailure().kind, OpenFailure::Kind::Other);
    // The server's words come along when they arrive before the connection's end is seen.
    const std::string reason = second.lastOpenFailure().reason;
    EXPECT_TRUE(reason == "connection closed by the server"
                || reason == "connection closed by the server: \"Port already in use\"")
        << reason;

    first.TIMEOUTS(5000);
    first.SENDBYTE('a');
    EXPECT_EQ(board.pty.readAtBoard(1, 5000), "a");
    board.pty.writeFromBoard("b");
    EXPECT_EQ(first.READBYTE(), 'b');
    EXPECT_EQ(firstDiagnostics.str(), "");
}

// A listener whose queue of pending connections is full: further connection attempts get
// no answer at all, as from a host that is down.
class SilentListener {
public:
    SilentListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("cannot listen");
        port = ntohs(address.sin_port);
        // Fill the queue; these are never accepted.
        for (int &filler : m_fillers) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
    }
    ~SilentListener()
    {
        for (int filler : m_fillers)
            ::close(filler);
        ::close(m_listener);
    }
    int port = 0;

private:
    int m_listener = -1;
    int m_fillers[2] = {-1, -1};
};

TEST(NetworkPortOpen, FailsWithTheReasonWithinTheConnectWait)
{
    SilentListener silent;
    struct Case {
        std::string name;
        const char *reason;
        OpenFailure::Kind kind;
    };
    const Case cases[] = {
        {"rfc2217://127.0.0.1:" + std::to_string(freeLocalPort()), "connection refused",
         OpenFailure::Kind::NotFound},
        {"tcp://127.0.0.1:" + std::to_string(freeLocalPort()), "connection refused",
         OpenFailure::Kind::NotFound},
        {"rfc2217://no-such-host.invalid:2217", "no such host", OpenFailure::Kind::NotFound},
        {"rfc2217://127.0.0.1:" + std::to_string(silent.port), "timed out", OpenFailure::Kind::Other},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::ostringstream diagnostics;
        SerialPort port(diagnostics);
        Stopwatch open;
        EXPECT_EQ(port.openDevice(row.name, configAt(kServerBaud)), 0);
        EXPECT_LT(open.ms(), NetworkPort::kConnectWait.count() + 2000);
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(port.lastOpenFailure().kind, row.kind);
        EXPECT_EQ(port.lastOpenFailure().reason, row.reason);
        EXPECT_EQ(diagnostics.str(), "serial: cannot open " + row.name + ": " + row.reason + "\n");
    }
}

// The server going away is a port that went away: told once, the port closed, no wait
// beyond the read; once the server is back, the next open connects again.
TEST(NetworkPortLoss, StoppedServerClosesThePortAndTheNextOpenConnectsAgain)
{
    ServedBoard board(Protocol::Rfc2217);
    std::ostringstream diagnostics;
    SerialPort port(diagnostics);
    const std::string name = board.server->portName();
    for (bool noticedBySend : {false, true}) {
        SCOPED_TRACE(noticedBySend ? "noticed by a send" : "noticed by a read");
        diagnostics.str("");
        ASSERT_EQ(port.openDevice(name, configAt(kServerBaud)), 1) << diagnostics.str();
        port.TIMEOUTS(30000);
        board.pty.writeFromBoard("a");
        EXPECT_EQ(port.READBYTE(), 'a');

        board.server->stop();
        Stopwatch noticed;
        if (noticedBySend) {
            // The first byte may still be taken by the system before the reset comes back.
            for (int i = 0; i < 50 && port.isOpen(); ++i)
                port.SENDBYTE('x');
        }
        EXPECT_EQ(port.READBYTE(), SerialLine::kNoData);
        EXPECT_LT(noticed.ms(), kPromptMs);
        EXPECT_FALSE(port.isOpen());
        EXPECT_NE(diagnostics.str().find("serial: " + name + " went away ("), std::string::npos)
            << diagnostics.str();

        EXPECT_EQ(port.openDevice(name, configAt(kServerBaud)), 0);
        EXPECT_EQ(port.lastOpenFailure().reason, "connection refused");

        board.server->start();
        ASSERT_EQ(port.openDevice(name, configAt(kServerBaud)), 1) << diagnostics.str();
        port.SENDBYTE('n');
        EXPECT_EQ(board.pty.readAtBoard(1, 5000), "n");
        board.pty.writeFromBoard("m");
        EXPECT_EQ(port.READBYTE(), 'm');
        port.CLOSECOM();
    }
}

} // namespace
