// Captures through a real ser2net on 127.0.0.1 serving the simulated board's pseudo-
// terminal: the record is the one a local port brings, and a server that goes away in the
// middle of a capture costs no more than the read time-out, after which the port opens again.
#include "serial/ForwardingLine.h"
#include "serial/SerialPort.h"
#include "serial/testing/Ser2net.h"
#include "simulator/BoardServer.h"
#include "simulator/Models.h"
#include "tarnel/core/Capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace {

using namespace tarnel;
using Clock = std::chrono::steady_clock;
using Protocol = Ser2net::Protocol;

constexpr const char *kMode = "COM1,38400,N,8,1";
constexpr int kBoardBaud = 38400;

struct Capture {
    CaptureResult result;
    Record record;
};

Capture captureThrough(const std::string &device)
{
    ::setenv("SERIAL_COM1", device.c_str(), 1);
    std::ostringstream diagnostics;
    SerialPort port(diagnostics);
    Capture capture;
    EXPECT_EQ(port.OPENCOM(kMode), 1) << diagnostics.str();
    framing::FramedLine framed(port);
    capture.result = Aufnahme(framed, CaptureSettings{}, capture.record);
    EXPECT_EQ(diagnostics.str(), "");
    return capture;
}

class NetworkCaptureTest : public ::testing::TestWithParam<Protocol> {};

TEST_P(NetworkCaptureTest, RecordIsTheOneALocalPortBrings)
{
    std::ostringstream printed;
    BoardServer local(makeBoardModel("tarnel", printed), {.fast = true});
    const Capture expected = captureThrough(local.devicePath());
    ASSERT_TRUE(expected.result.reply.complete());

    BoardServer served(makeBoardModel("tarnel", printed), {.fast = true});
    Ser2net server(served.devicePath(), GetParam(), kBoardBaud);
    const Capture got = captureThrough(server.portName());
    EXPECT_EQ(got.result.reply.received, expected.result.reply.received);
    EXPECT_EQ(got.result.reply.expected, expected.result.reply.expected);
    EXPECT_EQ(got.result.threshold, expected.result.threshold);
    EXPECT_EQ(got.record.WerteA, expected.record.WerteA);
    EXPECT_EQ(got.record.WerteB, expected.record.WerteB);
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, NetworkCaptureTest,
                         ::testing::Values(Protocol::Rfc2217, Protocol::RawTcp),
                         [](const auto &info) {
                             return info.param == Protocol::Rfc2217 ? "Rfc2217" : "Tcp";
                         });

// A serial line that runs an action just before its n-th READBYTE, to break the connection
// at a known point of the reply.
class ActionAtRead : public ForwardingLine {
public:
    ActionAtRead(SerialLine &line, int readNumber, std::function<void()> action)
        : ForwardingLine(line), m_readNumber(readNumber), m_action(std::move(action))
    {
    }
    int READBYTE() override
    {
        if (++m_reads == m_readNumber)
            m_action();
        return ForwardingLine::READBYTE();
    }

private:
    int m_readNumber;
    std::function<void()> m_action;
    int m_reads = 0;
};

TEST(NetworkCaptureLoss, ServerStoppedDuringACaptureLosesThePortAndTheNextOpenConnectsAgain)
{
    // At line rate, so that most of the reply is still to come when the server stops.
    std::ostringstream printed;
    BoardServer board(makeBoardModel("tarnel", printed));
    Ser2net server(board.devicePath(), Protocol::Rfc2217, kBoardBaud);
    ::setenv("SERIAL_COM1", server.portName().c_str(), 1);
    std::ostringstream diagnostics;
    SerialPort port(diagnostics);
    ASSERT_EQ(port.OPENCOM(kMode), 1) << diagnostics.str();

    ActionAtRead breaking(port, 200, [&] { server.stop(); });
    Record record;
    const auto start = Clock::now();
    framing::FramedLine breakingFramed(breaking);
    const CaptureResult broken = Aufnahme(breakingFramed, CaptureSettings{}, record);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_GE(broken.reply.received, 199);
    EXPECT_LT(broken.reply.received, broken.reply.expected);
    EXPECT_LT(took.count(), SerialPort::kDefaultTimeoutMs);
    EXPECT_FALSE(port.isOpen());
    EXPECT_NE(diagnostics.str().find("serial: " + server.portName() + " went away ("),
              std::string::npos)
        << diagnostics.str();

    // The program's next port choice opens the port again once the server is back.
    EXPECT_EQ(port.OPENCOM(kMode), 0);
    server.start();
    ASSERT_EQ(port.OPENCOM(kMode), 1) << diagnostics.str();
    // Let the board finish the broken reply before the next request.
    port.TIMEOUTS(500);
    const auto quietBy = Clock::now() + std::chrono::seconds(20);
    do
        port.CLEARBUFFER();
    while (port.READBYTE() != SerialLine::kNoData && Clock::now() < quietBy);
    port.TIMEOUTS(SerialPort::kDefaultTimeoutMs);

    framing::FramedLine framed(port);
    const CaptureResult again = Aufnahme(framed, CaptureSettings{}, record);
    EXPECT_TRUE(again.reply.complete()) << again.reply.received << " of " << again.reply.expected;
}

} // namespace
