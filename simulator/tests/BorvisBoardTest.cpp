// The simulated Borvis board: request framing, reply layout, trigger placement, timebase.
#include "simulator/BorvisBoard.h"
#include "simulator/Models.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The values of one capture request before they are packed into bytes; requestBytes gives the
// order on the line.
struct Request {
    // Bit 0 selects the edge: 0 rising, 1 falling.
    int control;
    int level;
    int delayWord;
};

// Feeds bytes one at a time and returns the replies that came back.
std::vector<BoardReply> feed(BorvisBoard &board, const Bytes &bytes)
{
    std::vector<BoardReply> replies;
    for (std::uint8_t byte : bytes) {
        // An empty reply means that this byte did not complete a request, so only real answers are
        // collected.
        BoardReply reply = board.receive(byte);
        if (!reply.bytes.empty())
            replies.push_back(std::move(reply));
    }
    return replies;
}

Bytes requestBytes(const Request &r)
{
    // The start byte comes first and the delay word goes high byte first: 2200 is sent as 0x08,
    // 0x98.
    return {0xAA, std::uint8_t(r.control), std::uint8_t(r.level), std::uint8_t(r.delayWord >> 8),
            std::uint8_t(r.delayWord & 0xFF)};
}

// Uses a new board for each call, so the result does not depend on earlier captures. Tests that
// need the board's state to carry over call feed on a board of their own.
BoardReply captureOnce(const Request &r)
{
    BorvisBoard board;
    std::vector<BoardReply> replies = feed(board, requestBytes(r));
    // ASSERT macros need a function returning void, so a missing reply is recorded here and an
    // empty one handed back.
    EXPECT_EQ(replies.size(), 1u);
    return replies.empty() ? BoardReply{} : replies.front();
}

std::vector<int> channel(const BoardReply &reply, int index)
{
    // Byte 0 is the trigger flag, then come all samples of channel 0 and then those of channel 1.
    // The reply must be full length, as nothing is checked here.
    const auto first = reply.bytes.begin() + 1 + index * BorvisBoard::kSamples;
    return {first, first + BorvisBoard::kSamples};
}

// Whether the samples pass `level` on the edge between index k - 1 and k.
bool crossesAt(const std::vector<int> &samples, int k, int level, bool rising)
{
    // k must be at least 1. Reaching the level counts as passing it: for a rising 123, the step
    // 122 to 123 is a crossing and 123 to 124 is not.
    return rising ? samples[k - 1] < level && samples[k] >= level
                  : samples[k - 1] > level && samples[k] <= level;
}

TEST(BorvisBoardTest, RegisteredUnderItsNameAtTheScopesLineRate)
{
    std::ostringstream out;
    const auto board = makeBoardModel("borvis", out);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->baud(), 38400);
}

struct TriggerCase {
    const char *name;
    Request request;
    int channel;   // whose samples must cross the level
};

TEST(BorvisBoardTest, ChosenSourceCrossesTheLevelOnTheEdgeAtTheTriggerSample)
{
    const TriggerCase cases[] = {
        {"A rising 123, 50us", {0x00, 123, 0}, 0},
        {"A falling 123, 50us", {0x01, 123, 0}, 0},
        {"B rising 60, 100us", {0x02, 60, 3}, 1},
        {"B falling 180, 50us", {0x03, 180, 0}, 1},
        {"external rising 200 follows A, 500us", {0x04, 200, 25}, 0},
        {"external falling 50 follows A, 1ms", {0x15, 50, 52}, 0},
        {"level 0xAA is data, not a start", {0x00, 0xAA, 0}, 0},
    };
    for (const TriggerCase &c : cases) {
        const BoardReply reply = captureOnce(c.request);
        // Has to be an ASSERT, because channel() below reads at fixed offsets and would run past a
        // short reply.
        ASSERT_EQ(reply.bytes.size(), std::size_t(BorvisBoard::kReplyBytes)) << c.name;
        EXPECT_EQ(reply.bytes[0], 1) << c.name << ": triggered";
        // Control 0x03 has bit 0 set and expects a falling edge; 0x04 has it clear and expects a
        // rising one.
        const bool rising = (c.request.control & 1) == 0;
        EXPECT_TRUE(crossesAt(channel(reply, c.channel), BorvisBoard::kTriggerSample,
                              c.request.level, rising))
            << c.name;
    }
}

struct TimebaseCase {
    int delayWord;
    int divisionUs;
    // The counts grow with the division: 50 us gives 3 and 1, 500 us gives 30 and 10. A negative
    // periodsA skips the counting for that case.
    int periodsA;   // whole periods of each signal within the record
    int periodsB;
};

TEST(BorvisBoardTest, SignalsFollowTheTimebaseAndTheReplyWaitsThirtyDivisions)
{
    const TimebaseCase cases[] = {
        {0, 50, 3, 1},
        {3, 100, 6, 2},
        {9, 200, 12, 4},
        {25, 500, 30, 10},
        {2200, 50000, -1, -1},
        {2000, 50000, -1, -1},   // unknown word: the nearest known one
    };
    for (const TimebaseCase &c : cases) {
        EXPECT_EQ(BorvisBoard::divisionTime(c.delayWord).count(), c.divisionUs) << c.delayWord;
        const BoardReply reply = captureOnce({0x00, 128, c.delayWord});
        // Rounded to the nearest millisecond, ties to even: 30 * 50 us = 1.5 ms becomes 2 ms, and
        // 30 * 100 us is exactly 3 ms.
        EXPECT_EQ(reply.delay, std::chrono::round<std::chrono::milliseconds>(
                                   std::chrono::microseconds(30 * c.divisionUs)))
            << c.delayWord;
        if (c.periodsA < 0)
            continue;
        // Rising passes of the middle of each swing count the periods, give or take one.
        const auto count = [](const std::vector<int> &samples, int middle) {
            int passes = 0;
            for (std::size_t k = 1; k < samples.size(); ++k)
                passes += samples[k - 1] < middle && samples[k] >= middle;
            return passes;
        };
        // The middle differs by channel, 128 for the first and 110 for the second. The tolerance
        // of one covers a record that starts or ends partway through a period.
        EXPECT_NEAR(count(channel(reply, 0), 128), c.periodsA, 1) << c.delayWord;
        EXPECT_NEAR(count(channel(reply, 1), 110), c.periodsB, 1) << c.delayWord;
    }
}

TEST(BorvisBoardTest, LevelOutsideTheSwingFreeRunsAndRolls)
{
    BorvisBoard board;
    Bytes twice = requestBytes({0x00, 250, 0});
    // The copy is needed because a vector must not be given iterators into itself as the range to
    // insert.
    const Bytes again = twice;
    twice.insert(twice.end(), again.begin(), again.end());
    // Both requests go to the same board, since the rolling shows only when the second capture
    // carries on from the first.
    const std::vector<BoardReply> replies = feed(board, twice);
    ASSERT_EQ(replies.size(), 2u);
    // Level 250 is never crossed, so the flag byte is 0, but a record is still sent.
    EXPECT_EQ(replies[0].bytes[0], 0);
    EXPECT_EQ(replies[1].bytes[0], 0);
    EXPECT_NE(channel(replies[0], 0), channel(replies[1], 0));
}

TEST(BorvisBoardTest, FallsBackInStepAtTheNextStartByte)
{
    // Shared by all the cases, so each sequence must leave the board waiting for a start byte
    // again.
    BorvisBoard board;
    // A second 0xAA counts as a new start, not as a control byte, and the refused 0x40 sends the
    // board back to waiting for one. Each sequence thus ends in the same request, level 0x7B = 123
    // with delay word 0.
    const std::vector<std::pair<const char *, Bytes>> cases = {
        {"noise before the start", {0x00, 0x13, 0xFF, 0xAA, 0x00, 0x7B, 0x00, 0x00}},
        {"start again in place of the control byte", {0xAA, 0xAA, 0x00, 0x7B, 0x00, 0x00}},
        {"bad control byte, then a request", {0xAA, 0x40, 0xAA, 0x00, 0x7B, 0x00, 0x00}},
    };
    for (const auto &[name, bytes] : cases) {
        const std::vector<BoardReply> replies = feed(board, bytes);
        ASSERT_EQ(replies.size(), 1u) << name;
        // The record must match a fresh board's in both channels, even though this board has
        // already made captures.
        EXPECT_EQ(replies[0].bytes, captureOnce({0x00, 0x7B, 0}).bytes) << name;
    }
    // A request cut short is not answered.
    EXPECT_TRUE(feed(board, {0xAA, 0x00, 0x7B, 0x00}).empty());
}

} // namespace
