// The framed conversation over a scripted line: the look after a reply, the quiet wait
// before the next request and before the first on a new port, and one exchange with its
// verdict.
#include "framing/FramedLine.h"
#include "serial/testing/FakeSerialLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// One reply of which 10 bytes are expected. The two lists are the calls the scripted line must
// have logged after end() and after the begin() that follows.
struct FramingCase {
    const char *name;
    int received;
    int queuedAfter;   // bytes still coming after the reads
    bool moreFollowed;
    std::vector<SerialCall> endCalls;
    std::vector<SerialCall> nextBeginCalls;
};

const SerialCall kClear{SerialCall::Clear, 0, {}};
// The middle value is the argument or result of the call: milliseconds for a quiet wait, and 1 or
// 0 for a look that did or didn't find a byte.
const SerialCall kQuiet{SerialCall::Quiet, framing::kQuietMs, {}};

TEST(FramedLineTest, OnlyAReplyOutOfStepMakesTheNextRequestWaitForQuiet)
{
    const FramingCase cases[] = {
        {"whole", 10, 0, false, {{SerialCall::Look, 0, {}}}, {kClear}},
        {"too long", 10, 3, true, {{SerialCall::Look, 1, {}}}, {kClear, kQuiet}},
        {"short", 7, 0, false, {}, {kClear, kQuiet}},
        {"nothing", 0, 0, false, {}, {kClear, kQuiet}},
    };
    for (const FramingCase &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSerialLine line;
        framing::FramedLine framed(line);
        line.answers.assign(c.queuedAfter, 0x55);

        const framing::ReplyVerdict verdict = framed.end(c.received, 10);
        EXPECT_EQ(verdict, (framing::ReplyVerdict{c.received, 10, c.moreFollowed}));
        EXPECT_EQ(line.calls, c.endCalls);
        EXPECT_EQ(line.answers.size(), std::size_t(c.queuedAfter)) << "the look takes nothing";

        line.calls.clear();
        framed.begin();
        EXPECT_EQ(line.calls, c.nextBeginCalls);
        EXPECT_FALSE(framed.outOfStep());

        // Back in step: the exchange after that one waits for nothing.
        line.answers.clear();
        line.calls.clear();
        framed.end(10, 10);
        framed.begin();
        EXPECT_EQ(line.calls, (std::vector<SerialCall>{{SerialCall::Look, 0, {}}, kClear}));
    }
}

TEST(FramedLineTest, TheFirstRequestOnAPortNewToTheConversationWaitsForQuiet)
{
    FakeSerialLine line;
    line.availablePorts = {"COM1", "COM2"};
    framing::FramedLine framed(line);
    const std::array<std::uint8_t, 2> request{0xAA, 0x01};
    std::array<std::int32_t, 2> reply{};
    // One whole exchange; gives the calls before its first byte went out.
    const auto callsBeforeRequest = [&] {
        line.calls.clear();
        line.answers = {1, 2};
        EXPECT_TRUE(framed.exchange(request, {reply}).complete());
        const auto send = std::find_if(line.calls.begin(), line.calls.end(),
                                       [](const SerialCall &call) { return call.kind == SerialCall::Send; });
        return std::vector<SerialCall>(line.calls.begin(), send);
    };

    // No port open: nothing to wait for.
    EXPECT_EQ(callsBeforeRequest(), std::vector<SerialCall>{kClear});
    line.OPENCOM("COM1,38400,N,8,1");
    EXPECT_EQ(callsBeforeRequest(), (std::vector<SerialCall>{kClear, kQuiet})) << "the first on COM1";
    EXPECT_EQ(callsBeforeRequest(), std::vector<SerialCall>{kClear}) << "the second on COM1";
    line.OPENCOM("COM2,38400,N,8,1");
    EXPECT_EQ(callsBeforeRequest(), (std::vector<SerialCall>{kClear, kQuiet})) << "the first on COM2";
    EXPECT_EQ(callsBeforeRequest(), std::vector<SerialCall>{kClear});

    // The port goes away after a whole reply and is there again at the next exchange: the
    // same device, but a port new to the conversation.
    line.answers = {1, 2};
    framed.begin();
    line.READBYTE();
    line.READBYTE();
    line.CLOSECOM();
    EXPECT_TRUE(framed.end(2, 2).complete());
    line.OPENCOM("COM2,38400,N,8,1");
    EXPECT_EQ(callsBeforeRequest(), (std::vector<SerialCall>{kClear, kQuiet}));
    EXPECT_EQ(callsBeforeRequest(), std::vector<SerialCall>{kClear});

    // A new conversation knows nothing of the line: its first request waits.
    framing::FramedLine fresh(line);
    line.calls.clear();
    fresh.begin();
    EXPECT_EQ(line.calls, (std::vector<SerialCall>{kClear, kQuiet}));
}

TEST(FramedLineTest, ExchangeSendsTheRequestAndReadsEveryPlaceInOrder)
{
    FakeSerialLine line;
    framing::FramedLine framed(line);
    // The first read and then two channels of three; one no-data value among them.
    line.answers = {7, 1, 2, 3, 4, SerialLine::kNoData, 6};
    std::int32_t first = 0;
    std::array<std::int32_t, 3> a{}, b{};
    const std::array<std::uint8_t, 2> request{0xAA, 0x01};

    // The places ask for 1 + 3 + 3 = 7 reads, one for each scripted answer.
    const framing::ReplyVerdict verdict = framed.exchange(request, {{&first, 1}, a, b});

    EXPECT_EQ(line.sentBytes(), (std::vector<int>{0xAA, 0x01}));
    EXPECT_EQ(line.calls.front(), kClear);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(a, (std::array<std::int32_t, 3>{1, 2, 3}));
    // The missing value keeps its place instead of being skipped, so the 6 after it still lands in
    // the last element.
    EXPECT_EQ(b, (std::array<std::int32_t, 3>{4, SerialLine::kNoData, 6}));
    // Six of the seven reads gave a byte, so the reply counts as short.
    EXPECT_EQ(verdict, (framing::ReplyVerdict{6, 7, false}));
    EXPECT_FALSE(verdict.complete());
    EXPECT_TRUE(framed.outOfStep());
}

TEST(ReplyVerdictTest, CompleteMeansEveryByteAndNothingAfter)
{
    EXPECT_TRUE((framing::ReplyVerdict{903, 903, false}).complete());
    // The counts agree here; the flag alone makes the reply incomplete.
    EXPECT_FALSE((framing::ReplyVerdict{903, 903, true}).complete());
    EXPECT_FALSE((framing::ReplyVerdict{902, 903, false}).complete());
    EXPECT_EQ(framing::describe({2051, 4101, false}), "2051 of 4101 bytes");
    EXPECT_EQ(framing::describe({4101, 4101, true}), "4101 of 4101 bytes, more followed");
}

} // namespace
