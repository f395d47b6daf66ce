// The board server over its real pseudo-terminal: echo, pacing at the line rate, working
// delays, host bytes arriving while a reply goes out, reopening, and a prompt, clean stop.
#include "simulator/BoardServer.h"
#include "simulator/Models.h"
#include "simulator/testing/HostPort.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// When each host byte reached the model; shared between the test and the server's thread.
class ReceiveLog {
public:
    void add(std::uint8_t byte)
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({byte, Clock::now()});
    }
    // Arrival of the first `byte`, if it came.
    std::optional<Clock::time_point> arrivalOf(std::uint8_t byte) const
    {
        std::lock_guard lock(m_mutex);
        for (const auto &entry : m_entries) {
            if (entry.byte == byte)
                return entry.at;
        }
        return std::nullopt;
    }

private:
    struct Entry {
        std::uint8_t byte;
        Clock::time_point at;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

// A model whose answer to each byte the test gives as a function.
class ScriptedBoard : public BoardModel {
public:
    ScriptedBoard(int baud, std::function<BoardReply(std::uint8_t)> answer,
                  std::shared_ptr<ReceiveLog> log = std::make_shared<ReceiveLog>())
        : m_baud(baud), m_answer(std::move(answer)), m_log(std::move(log))
    {
    }
    int baud() const override { return m_baud; }
    BoardReply receive(std::uint8_t byte) override
    {
        m_log->add(byte);
        return m_answer(byte);
    }

private:
    int m_baud;
    std::function<BoardReply(std::uint8_t)> m_answer;
    std::shared_ptr<ReceiveLog> m_log;
};

Bytes countingBytes(std::size_t count)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

std::chrono::nanoseconds lineTime(std::size_t bytes, int baud)
{
    return std::chrono::nanoseconds(std::chrono::seconds(10)) * static_cast<long>(bytes) / baud;
}

std::size_t openDescriptorCount()
{
    std::size_t count = 0;
    if (DIR *dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

TEST(BoardModelsTest, RegistryMakesLoopbackAndSilentAndRefusesUnknownNames)
{
    const auto names = boardModelNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "loopback"), names.end());
    std::ostringstream reports;
    for (const auto &name : names)
        EXPECT_NE(makeBoardModel(name, reports), nullptr) << name;
    EXPECT_EQ(makeBoardModel("nosuchboard", reports), nullptr);
    EXPECT_EQ(makeBoardModel("loopback", reports)->baud(), 38400);
    const auto silent = makeBoardModel("silent", reports);
    ASSERT_NE(silent, nullptr);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_TRUE(silent->receive(std::uint8_t(byte)).bytes.empty()) << byte;
}

class LoopbackTest : public testing::TestWithParam<bool> {};

TEST_P(LoopbackTest, EchoesEveryByteValueOverThePseudoTerminal)
{
    std::ostringstream reports;
    BoardServer server(makeBoardModel("loopback", reports), {.fast = GetParam()});
    EXPECT_TRUE(server.devicePath().starts_with("/dev/pts/")) << server.devicePath();
    HostPort host(server.devicePath());
    const Bytes all = countingBytes(256);
    Bytes sorted = all;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "every value once";

    host.send(all);
    EXPECT_EQ(host.receive(all.size()), all);
}

INSTANTIATE_TEST_SUITE_P(PacedAndFast, LoopbackTest, testing::Bool(),
                         [](const auto &info) { return info.param ? "Fast" : "Paced"; });

TEST(BoardServerTest, HostClosesAndReopensTheDevice)
{
    std::ostringstream reports;
    BoardServer server(makeBoardModel("loopback", reports));
    for (std::uint8_t round = 0; round < 3; ++round) {
        HostPort host(server.devicePath());
        const Bytes bytes{round, 0x55, 0xAA};
        host.send(bytes);
        EXPECT_EQ(host.receive(bytes.size()), bytes) << "round " << int(round);
    }
}

struct PacingCase {
    const char *name;
    bool fast;
    int baud;
    std::size_t replyBytes;
    std::chrono::milliseconds delay;
};

void PrintTo(const PacingCase &c, std::ostream *out) { *out << c.name; }

class PacingTest : public testing::TestWithParam<PacingCase> {};

// The host sends one byte; the board answers with replyBytes bytes after its delay.
// Paced, the whole reply cannot arrive before the delay plus its time on the wire. Fast,
// the delay of an hour is skipped, and a reply far larger than the pseudo-terminal's
// buffer still arrives whole and in order.
TEST_P(PacingTest, ReplyTakesItsDelayAndLineTimeUnlessFast)
{
    const PacingCase &c = GetParam();
    const Bytes reply = countingBytes(c.replyBytes);
    BoardServer server(std::make_unique<ScriptedBoard>(c.baud, [&](std::uint8_t) {
                           return BoardReply{c.delay, reply};
                       }),
                       {.fast = c.fast});
    HostPort host(server.devicePath());

    const auto sentAt = Clock::now();
    host.send({0x01});
    EXPECT_EQ(host.receive(reply.size()), reply);
    const auto elapsed = Clock::now() - sentAt;
    if (!c.fast) {
        EXPECT_GE(elapsed, c.delay + lineTime(c.replyBytes, c.baud));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacingTest,
    testing::Values(PacingCase{"PacedAt9600", false, 9600, 96, 0ms},
                    PacingCase{"PacedWithDelay", false, 38400, 8, 150ms},
                    PacingCase{"FastSkipsDelay", true, 38400, 100000, std::chrono::hours(1)}),
    [](const auto &info) { return std::string(info.param.name); });

// The board answers byte n with n copies of n. The host sends 100, and once the first
// byte of that long reply is in, sends 2 and 3: the board must take them while the reply
// is still going out, and their answers must follow it in order.
TEST(BoardServerTest, HostBytesDuringAPacedReplyAreTakenAndAnsweredInOrder)
{
    constexpr int kBaud = 1200;  // 8.3 ms a byte: the reply to 100 lasts most of a second
    auto log = std::make_shared<ReceiveLog>();
    BoardServer server(std::make_unique<ScriptedBoard>(
        kBaud, [](std::uint8_t n) { return BoardReply{0ms, Bytes(n, n)}; }, log));
    HostPort host(server.devicePath());

    host.send({100});
    Bytes received = host.receive(1);
    ASSERT_EQ(received, Bytes{100});
    host.send({2, 3});
    // Halfway through the long reply the board has long since taken the 2.
    const Bytes firstHalf = host.receive(49);
    const auto halfwayAt = Clock::now();
    const auto twoAt = log->arrivalOf(2);
    ASSERT_TRUE(twoAt.has_value()) << "byte 2 not taken while the reply to 100 went out";
    EXPECT_LT(*twoAt, halfwayAt);

    received.insert(received.end(), firstHalf.begin(), firstHalf.end());
    const Bytes rest = host.receive(50 + 2 + 3);
    received.insert(received.end(), rest.begin(), rest.end());
    Bytes expected(100, 100);
    expected.insert(expected.end(), {2, 2, 3, 3, 3});
    EXPECT_EQ(received, expected);
}

struct StopCase {
    const char *name;
    int baud;
    std::size_t replyBytes;
    std::chrono::milliseconds delay;
};

void PrintTo(const StopCase &c, std::ostream *out) { *out << c.name; }

class StopTest : public testing::TestWithParam<StopCase> {};

// Destroying the server while a reply waits out its delay or is half sent returns at once
// and closes every descriptor it opened.
TEST_P(StopTest, DestructionWithAReplyInFlightIsPromptAndClean)
{
    const StopCase &c = GetParam();
    const std::size_t descriptorsBefore = openDescriptorCount();
    auto server = std::make_unique<BoardServer>(std::make_unique<ScriptedBoard>(
        c.baud, [&](std::uint8_t) { return BoardReply{c.delay, countingBytes(c.replyBytes)}; }));
    {
        HostPort host(server->devicePath());
        host.send({0x01});
        if (c.delay == 0ms) {
            ASSERT_EQ(host.receive(1).size(), 1u) << "reply under way";
        }
    }

    auto stopped = std::async(std::launch::async, [&] { server.reset(); });
    if (stopped.wait_for(10s) != std::future_status::ready) {
        std::fprintf(stderr, "BoardServer destructor did not return within 10 s\n");
        std::_Exit(1);  // the pending future would block forever in its destructor
    }
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopTest,
    testing::Values(StopCase{"DuringDelay", 38400, 4, std::chrono::hours(1)},
                    StopCase{"DuringLongReply", 300, 100000, 0ms}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
