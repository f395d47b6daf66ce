// The framed conversation over a scripted line: the look after a reply, the quiet wait
// before the next request, and one exchange with its verdict.
#include "FakeSerialLine.h"
#include "FramedLine.h"

#include <gtest/gtest.h>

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
    // The short rows expect no look, because end() asks for a further byte only after 10 of 10.
    const FramingCase cases[] = {
        {"whole", 10, 0, false, {{SerialCall::Look, 0, {}}}, {kClear}},
        {"too long", 10, 3, true, {{SerialCall::Look, 1, {}}}, {kQuiet, kClear}},
        {"short", 7, 0, false, {}, {kQuiet, kClear}},
        {"nothing", 0, 0, false, {}, {kQuiet, kClear}},
    };
    for (const FramingCase &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSerialLine line;
        framing::FramedLine framed(line);
        line.answers.assign(c.queuedAfter, 0x55);

        // Nothing is read beforehand: the verdict rests on the counts passed in and on what is
        // still queued.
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
        // With the queue emptied, the look finds nothing, so the flag stays clear and begin() goes
        // straight to the clearing.
        framed.end(10, 10);
        framed.begin();
        EXPECT_EQ(line.calls, (std::vector<SerialCall>{{SerialCall::Look, 0, {}}, kClear}));
    }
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
