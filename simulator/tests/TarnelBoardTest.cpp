// The simulated Tarnel board, fed byte by byte as the server does.
#include "simulator/Models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

constexpr int kSamples = 2050;
constexpr int kThreshold = 128;

class TarnelBoardTest : public ::testing::Test {
protected:
    // Sends 0xAA and `control`; returns the board's answer to the control byte.
    BoardReply request(std::uint8_t control)
    {
        EXPECT_TRUE(board->receive(0xAA).bytes.empty());
        return board->receive(control);
    }

    std::ostringstream out;
    std::unique_ptr<BoardModel> board = makeBoardModel("tarnel", out);
};

TEST_F(TarnelBoardTest, RepliesWithThresholdAndOneOrTwoChannels)
{
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->baud(), 38400);
    const std::pair<std::uint8_t, std::size_t> controlToLength[] = {
        {0x01, 4101}, {0x00, 2051}, {0xBD, 4101}, {0xBA, 2051}, {0x55, 4101}};
    for (const auto &[control, length] : controlToLength) {
        const BoardReply reply = request(control);
        EXPECT_EQ(reply.bytes.size(), length) << int(control);
        ASSERT_FALSE(reply.bytes.empty());
        EXPECT_EQ(reply.bytes[0], kThreshold);
    }
}

TEST_F(TarnelBoardTest, WaitsTheRecordDurationOfTheTimebase)
{
    using std::chrono::milliseconds;
    const std::pair<int, milliseconds> timebaseToDelay[] = {
        {0, milliseconds(3)},      // 2050 x 1 us, rounded up
        {4, milliseconds(52)},     // 2050 x 25 us
        {7, milliseconds(641)},    // 2050 x 312.5 us
        {11, milliseconds(6407)},  // 2050 x 3.125 ms
    };
    for (const auto &[timebase, delay] : timebaseToDelay)
        EXPECT_EQ(request(std::uint8_t(timebase << 4)).delay, delay) << timebase;
}

TEST_F(TarnelBoardTest, IgnoresNoiseAndInvalidControlBytes)
{
    for (std::uint8_t noise : {0x00, 0x01, 0x55, 0xFF})
        EXPECT_TRUE(board->receive(noise).bytes.empty());
    EXPECT_TRUE(request(0x06).bytes.empty());   // source bits 3: no such source
    EXPECT_TRUE(request(0xC1).bytes.empty());   // timebase 12
    EXPECT_EQ(request(0x01).bytes.size(), 4101u);
    // The control byte may itself be 0xAA (channel B, falling, timebase 10).
    EXPECT_EQ(request(0xAA).bytes.size(), 2051u);
}

struct TriggerCase {
    const char *name;
    std::uint8_t control;
    int channel;   // 0 A, 1 B: where the crossing must lie
    bool falling;
};

TEST_F(TarnelBoardTest, TriggerChannelCrossesThresholdOnTheChosenEdgeNearTheStart)
{
    const TriggerCase cases[] = {
        {"A rising", 0x01, 0, false},     {"A falling", 0x09, 0, true},
        {"B rising", 0x03, 1, false},     {"B falling", 0x0B, 1, true},
        {"ext rising", 0x05, 0, false},   {"ext falling", 0x0D, 0, true},
        {"A falling 75ms", 0xB9, 0, true},
    };
    for (int round = 0; round < 2; ++round) {   // the free channel moves on between records
        for (const TriggerCase &c : cases) {
            SCOPED_TRACE(c.name);
            const BoardReply reply = request(c.control);
            ASSERT_EQ(reply.bytes.size(), 4101u);
            const auto first = reply.bytes.begin() + 1 + c.channel * kSamples;
            const std::vector<int> samples(first, first + kSamples);
            // Before the crossing the trace stays on the side it comes from.
            const auto before = [&](int s) { return c.falling ? s > kThreshold : s < kThreshold; };
            const auto crossing = std::find_if_not(samples.begin(), samples.end(), before);
            const int at = int(crossing - samples.begin());
            EXPECT_GE(at, 1);
            EXPECT_LE(at, 50);
        }
    }
}

TEST_F(TarnelBoardTest, ChannelASineAndChannelBSquareShowPeriodsInEveryWindow)
{
    const BoardReply reply = request(0x01);
    const std::vector<int> a(reply.bytes.begin() + 1, reply.bytes.begin() + 1 + kSamples);
    const std::vector<int> b(reply.bytes.begin() + 1 + kSamples, reply.bytes.end());
    EXPECT_EQ(std::set<int>(b.begin(), b.end()).size(), 2u);
    EXPECT_GT(std::set<int>(a.begin(), a.end()).size(), 100u);
    // Rising crossings per window of 500 samples: a few, and not the same count for both.
    const auto risesIn = [](const std::vector<int> &s, int start) {
        int rises = 0;
        for (int i = start + 1; i < start + 500; ++i)
            rises += s[i - 1] < kThreshold && s[i] >= kThreshold;
        return rises;
    };
    for (int start : {0, 777, 1549}) {
        EXPECT_GE(risesIn(a, start), 3) << start;
        EXPECT_GE(risesIn(b, start), 2) << start;
        EXPECT_NE(risesIn(a, start), risesIn(b, start)) << start;
    }
}

} // namespace
