// The look after a reply and the quiet wait before the next request, over a scripted line.
#include "FakeSerialLine.h"
#include "ReplyFraming.h"

#include <gtest/gtest.h>

namespace {

struct FramingCase {
    const char *name;
    int received;
    int queuedAfter;   // bytes still coming after the reads
    bool moreFollowed;
    std::vector<SerialCall> endCalls;
    std::vector<SerialCall> nextBeginCalls;
};

const SerialCall kClear{SerialCall::Clear, 0, {}};
const SerialCall kQuiet{SerialCall::Quiet, framing::kQuietMs, {}};

TEST(ReplyFramingTest, OnlyAReplyOutOfStepMakesTheNextRequestWaitForQuiet)
{
    const FramingCase cases[] = {
        {"whole", 10, 0, false, {{SerialCall::Look, 0, {}}}, {kClear}},
        {"too long", 10, 3, true, {{SerialCall::Look, 1, {}}}, {kQuiet, kClear}},
        {"short", 7, 0, false, {}, {kQuiet, kClear}},
        {"nothing", 0, 0, false, {}, {kQuiet, kClear}},
    };
    for (const FramingCase &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSerialLine line;
        line.answers.assign(c.queuedAfter, 0x55);

        EXPECT_EQ(framing::endExchange(line, c.received, 10), c.moreFollowed);
        EXPECT_EQ(line.calls, c.endCalls);
        EXPECT_EQ(line.answers.size(), std::size_t(c.queuedAfter)) << "the look takes nothing";

        line.calls.clear();
        framing::beginExchange(line);
        EXPECT_EQ(line.calls, c.nextBeginCalls);
        EXPECT_FALSE(line.outOfStep());

        // Back in step: the exchange after that one waits for nothing.
        line.answers.clear();
        line.calls.clear();
        framing::endExchange(line, 10, 10);
        framing::beginExchange(line);
        EXPECT_EQ(line.calls, (std::vector<SerialCall>{{SerialCall::Look, 0, {}}, kClear}));
    }
}

} // namespace
