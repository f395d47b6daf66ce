// Polls of the VARO board through a real ser2net on 127.0.0.1 serving the simulated board's
// pseudo-terminal: the same readings reach the panel, and the same outputs the board, as
// over a local port.
#include "pendra/core/Panel.h"
#include "pendra/core/VaroOperations.h"
#include "serial/SerialPort.h"
#include "serial/testing/Ser2net.h"
#include "simulator/BoardServer.h"
#include "simulator/VaroBoard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <vector>

namespace {

using Protocol = Ser2net::Protocol;

// What the board prints, written from the server's thread and read from the test's.
class SharedText : public std::streambuf {
public:
    std::string text() const
    {
        std::lock_guard lock(m_mutex);
        return m_text;
    }

protected:
    int overflow(int c) override
    {
        if (c != traits_type::eof()) {
            std::lock_guard lock(m_mutex);
            m_text += char(c);
        }
        return c;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

// A board whose inputs stand still, so that two boards answer alike.
std::unique_ptr<VaroBoard> stillBoard(std::ostream &out)
{
    return std::make_unique<VaroBoard>(out, [] { return std::chrono::milliseconds(12345); });
}

struct Session {
    std::vector<pendra::PollReadings> readings;
    std::vector<int> otherReads;   // ReadDin after each poll, then the one-byte analog reads
    std::string printed;                  // what the board reported
};

// The panel's start, a few polls with changing outputs, and the analog outputs set.
Session pollThrough(const std::string &device, SharedText &printed)
{
    ::setenv("SERIAL_COM1", device.c_str(), 1);
    ::setenv("SERIAL_COM2", "/nonexistent/COM2", 1);
    std::ostringstream diagnostics;
    SerialPort port(diagnostics);
    Session session;
    const pendra::StartOutcome start = pendra::openAtStart(port);
    EXPECT_TRUE(start.opened) << diagnostics.str();
    framing::FramedLine framed(port);
    for (int output : {0x00, 0x05, 0xFF, 0x80}) {
        session.readings.push_back(pendra::pollBoard(framed, output));
        session.otherReads.push_back(pendra::ReadDin(port));
    }
    pendra::WriteAout(port, pendra::VaroCommand::kWriteAoutA, 255);
    pendra::WriteAout(port, pendra::VaroCommand::kWriteAoutB, 1);
    for (int command = pendra::VaroCommand::kReadAinByteFirst;
         command < pendra::VaroCommand::kReadAinByteFirst + 4; ++command)
        session.otherReads.push_back(pendra::ReadAinByte(port, command));
    port.CLOSECOM();
    EXPECT_EQ(diagnostics.str(), "");
    session.printed = printed.text();
    return session;
}

class NetworkPollTest : public ::testing::TestWithParam<Protocol> {};

TEST_P(NetworkPollTest, ReadingsAndOutputsAreTheOnesALocalPortBrings)
{
    SharedText localText;
    std::ostream localOut(&localText);
    BoardServer local(stillBoard(localOut), {.fast = true});
    const Session expected = pollThrough(local.devicePath(), localText);
    ASSERT_NE(expected.printed.find("Dout 00000101"), std::string::npos) << expected.printed;

    SharedText servedText;
    std::ostream servedOut(&servedText);
    BoardServer served(stillBoard(servedOut), {.fast = true});
    Ser2net server(served.devicePath(), GetParam(), VaroBoard::kBaud);
    const Session got = pollThrough(server.portName(), servedText);
    ASSERT_EQ(got.readings.size(), expected.readings.size());
    for (size_t i = 0; i < got.readings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.readings[i].words, expected.readings[i].words);
        EXPECT_EQ(got.readings[i].digitalInputs, expected.readings[i].digitalInputs);
    }
    EXPECT_EQ(got.otherReads, expected.otherReads);
    EXPECT_EQ(got.printed, expected.printed);
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, NetworkPollTest,
                         ::testing::Values(Protocol::Rfc2217, Protocol::RawTcp),
                         [](const auto &info) {
                             return info.param == Protocol::Rfc2217 ? "Rfc2217" : "Tcp";
                         });

} // namespace
