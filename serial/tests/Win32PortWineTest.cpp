// The Win32 port under Wine on COM ports that scripts/test-windows sets up before the run:
//   COM1  a pseudo-terminal with the loopback board (boardsim loopback) on its far end;
//   COM2  mapped to a path where nothing is;
//   SERIAL_TEST_HANGUP  a file path: creating the file asks for COM1's far end to hang up;
//         the file is removed once a new loopback board is on COM1.
#include "serial/SerialPort.h"
#include "serial/testing/Waiting.h"
#include "serial/Win32Port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char *kMode = "COM1,38400,N,8,1";
// Bound for anything that should happen at once; far below the time-outs it tells apart.
constexpr long long kPromptMs = 3000;

// Long enough for anything that should happen at once on a loaded machine.
constexpr int kWaitMs = 10000;

class Win32PortUnderWine : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *hangup = std::getenv("SERIAL_TEST_HANGUP");
        ASSERT_TRUE(hangup && *hangup) << "SERIAL_TEST_HANGUP is not set: run these tests through scripts/test-windows";
        m_hangupRequest = hangup;
        ASSERT_EQ(std::getenv("SERIAL_COM1"), nullptr) << "COM1 must be the system's own port here";
        ASSERT_EQ(std::getenv("SERIAL_COM2"), nullptr) << "COM2 must be the system's own port here";
    }

    void openPort(SerialPort &port, const std::string &mode = kMode)
    {
        ASSERT_NE(port.OPENCOM(mode) & 0xFFFF, 0) << m_diagnostics.str();
    }
    // One byte to the loopback board and back.
    void expectEcho(SerialPort &port, unsigned char byte)
    {
        port.TIMEOUTS(5000);
        port.SENDBYTE(byte);
        EXPECT_EQ(port.READBYTE(), byte);
    }
    // Asks for COM1's far end to hang up; returns at once.
    void requestHangUp() { std::ofstream(m_hangupRequest) << "hang up\n"; }
    // Whether a new loopback board is on COM1 after a hang-up.
    bool waitForNewBoard() { return waitUntil([&] { return !fs::exists(m_hangupRequest); }, kWaitMs); }

    std::string m_hangupRequest;
    std::ostringstream m_diagnostics;
    SerialPort m_port{m_diagnostics};
};

TEST_F(Win32PortUnderWine, PassesEveryByteUnchangedBothWays)
{
    openPort(m_port);
    m_port.TIMEOUTS(300);
    EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData) << "nothing from before the open is left";
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        expectEcho(m_port, static_cast<unsigned char>(byte));
    }
    m_port.TIMEOUTS(5000);
    m_port.SENDBYTE(0x141); // only the low 8 bits go out
    EXPECT_EQ(m_port.READBYTE(), 0x41);
    EXPECT_EQ(m_diagnostics.str(), "");
}

TEST_F(Win32PortUnderWine, ReadReturnsWithTheFirstByteAndTimesOutWithinItsBound)
{
    openPort(m_port, "COM1:19200,N,8,1");
    m_port.TIMEOUTS(300);
    Stopwatch silent;
    EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
    EXPECT_GE(silent.ms(), 300);
    EXPECT_LT(silent.ms(), 300 + kPromptMs);

    m_port.TIMEOUTS(20000);
    Stopwatch echoed;
    m_port.SENDBYTE('q');
    EXPECT_EQ(m_port.READBYTE(), 'q');
    EXPECT_LT(echoed.ms(), kPromptMs) << "the read waited out its time-out although a byte came";

    // Many bytes arrive in one piece and are read from the buffer.
    const std::string burst = "0123456789abcdefghij";
    for (char byte : burst)
        m_port.SENDBYTE(static_cast<unsigned char>(byte));
    std::string read;
    for (size_t i = 0; i < burst.size(); ++i)
        read.push_back(char(m_port.READBYTE()));
    EXPECT_EQ(read, burst);
}

// A read that waits out a long time-out ends at once when another thread abandons the
// waits, and the port works on once they are resumed.
TEST_F(Win32PortUnderWine, AbandonedReadEndsAtOnce)
{
    openPort(m_port);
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
    ASSERT_TRUE(waitUntil([&] { return reading.load(); }, kWaitMs));
    m_port.setWaitsAbandoned(true);
    reader.join();
    EXPECT_EQ(value, SerialLine::kNoData);
    EXPECT_LT(waitedMs, kPromptMs) << "the 30 s time-out was waited out";

    m_port.setWaitsAbandoned(false);
    expectEcho(m_port, 'w');
    EXPECT_EQ(m_diagnostics.str(), "");
}

TEST_F(Win32PortUnderWine, ClearBufferDropsReceivedBytes)
{
    OpenFailure failure;
    std::unique_ptr<Win32Port> port = Win32Port::open("\\\\.\\COM1", *parseModeString(kMode), failure);
    ASSERT_TRUE(port) << failure.text();
    std::string whyGone;
    const auto soon = [] { return Clock::now() + std::chrono::seconds(5); };
    for (unsigned char byte : {'a', 'b', 'c'})
        ASSERT_EQ(port->writeByte(byte, soon(), whyGone), PortBackend::IoStatus::Done) << whyGone;
    ASSERT_TRUE(waitUntil([&] { return port->queuedInput() == 3; }, kWaitMs)) << port->queuedInput();
    port->dropInput();
    EXPECT_EQ(port->queuedInput(), 0u);

    ASSERT_EQ(port->writeByte('d', soon(), whyGone), PortBackend::IoStatus::Done) << whyGone;
    std::array<unsigned char, 16> buffer{};
    size_t count = 0;
    ASSERT_EQ(port->readSome(buffer, soon(), count, whyGone), PortBackend::IoStatus::Done) << whyGone;
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + count), "d");
    port.reset();

    // Through SerialPort, CLEARBUFFER drops what the port holds as well.
    SerialPort line(m_diagnostics);
    openPort(line);
    line.TIMEOUTS(5000);
    line.SENDBYTE('x');
    line.SENDBYTE('y');
    EXPECT_EQ(line.READBYTE(), 'x');
    // 'y' must be back, in the line's buffer or the port's, before it can be dropped.
    ASSERT_TRUE(line.byteWithin(20000)) << "'y' did not come back";
    line.CLEARBUFFER();
    line.TIMEOUTS(300);
    EXPECT_EQ(line.READBYTE(), SerialLine::kNoData) << "'y' survived CLEARBUFFER";
}

TEST_F(Win32PortUnderWine, SecondOpenOfTheSamePortIsRefused)
{
    openPort(m_port);
    for (const char *mode : {"COM1,38400,N,8,1", "com1:19200,N,8,1"}) {
        SCOPED_TRACE(mode);
        std::ostringstream secondDiagnostics;
        SerialPort second(secondDiagnostics);
        EXPECT_EQ(second.OPENCOM(mode), 0);
        EXPECT_EQ(second.lastOpenFailure().kind, OpenFailure::Kind::Busy);
        EXPECT_NE(secondDiagnostics.str().find("\\\\.\\COM1: in use"), std::string::npos) << secondDiagnostics.str();
        EXPECT_EQ(lineCount(secondDiagnostics), 1);
    }
    expectEcho(m_port, 'k');

    m_port.CLOSECOM();
    SerialPort after(m_diagnostics);
    openPort(after);
    expectEcho(after, 'j');
}

TEST_F(Win32PortUnderWine, PortThatLeadsNowhereIsRefusedAndTheOpenOneStays)
{
    // Each with the system's own reason: what Wine's GetCommState says of a device that is
    // not there, and what CreateFile says of a port that does not exist.
    struct Refusal {
        const char *mode;
        const char *device;
        OpenFailure::Kind kind;
        DWORD error;
    };
    const Refusal refusals[] = {
        {"COM2,38400,N,8,1", "\\\\.\\COM2", OpenFailure::Kind::NotATerminal, ERROR_INVALID_FUNCTION},
        {"COM99,38400,N,8,1", "\\\\.\\COM99", OpenFailure::Kind::NotFound, ERROR_FILE_NOT_FOUND},
    };
    openPort(m_port);
    for (const Refusal &row : refusals) {
        SCOPED_TRACE(row.mode);
        m_diagnostics.str("");
        EXPECT_EQ(m_port.OPENCOM(row.mode), 0);
        EXPECT_EQ(lineCount(m_diagnostics), 1);
        const OpenFailure &failure = m_port.lastOpenFailure();
        EXPECT_EQ(failure.kind, row.kind);
        EXPECT_EQ(failure.device, row.device);
        EXPECT_EQ(failure.reason, win32ErrorText(row.error));
        EXPECT_NE(m_diagnostics.str().find(failure.text()), std::string::npos) << m_diagnostics.str();
        expectEcho(m_port, 'o');
    }
}

TEST_F(Win32PortUnderWine, FarEndClosingClosesThePortOnceAndItOpensAnew)
{
    struct Loss {
        const char *what;
        bool noticedBySend;
    };
    for (const Loss row : {Loss{"noticed by a waiting read", false}, Loss{"noticed by a send", true}}) {
        SCOPED_TRACE(row.what);
        m_diagnostics.str("");
        openPort(m_port);
        expectEcho(m_port, 'e');
        m_port.TIMEOUTS(30000);
        requestHangUp();
        Stopwatch noticed;
        if (row.noticedBySend) {
            ASSERT_TRUE(waitForNewBoard());
            m_port.SENDBYTE('x');
        }
        EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
        EXPECT_LT(noticed.ms(), 10000);
        EXPECT_FALSE(m_port.isOpen());
        EXPECT_EQ(lineCount(m_diagnostics), 1);
        EXPECT_NE(m_diagnostics.str().find("\\\\.\\COM1 went away ("), std::string::npos) << m_diagnostics.str();

        // Closed by the user, the lost port is not opened again, and a closed port is
        // harmless.
        m_port.CLOSECOM();
        m_port.SENDBYTE('x');
        m_port.CLEARBUFFER();
        EXPECT_EQ(m_port.READBYTE(), SerialLine::kNoData);
        EXPECT_FALSE(m_port.isOpen());
        EXPECT_EQ(lineCount(m_diagnostics), 1) << "the loss is told once";

        ASSERT_TRUE(waitForNewBoard());
        openPort(m_port);
        expectEcho(m_port, 'n');
        m_port.CLOSECOM();
    }
}

} // namespace
