// Captures in a row over a pseudo-terminal against a board that sends part of a reply on
// time and the rest after the read time-out: at most one record is out of line, and it is
// flagged; the one after it is aligned again.
#include "serial/ModeString.h"
#include "serial/SerialPort.h"
#include "serial/testing/ScriptedBoard.h"
#include "tarnel/core/Capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using namespace tarnel;

constexpr int kTimeoutMs = 1000;

// Reply number `k` of a two-channel capture: threshold 10k, then samples that tell both
// the reply and the place within it.
std::string replyNumber(int k)
{
    std::string bytes(1, char(10 * k));
    for (int i = 0; i < 2 * kSamplesPerChannel; ++i)
        bytes += char((i * 7 + k * 31) % 256);
    return bytes;
}

bool holds(const Record &record, const std::string &reply)
{
    auto byteAt = [&](int i) { return std::int32_t(static_cast<unsigned char>(reply[i])); };
    for (int i = 0; i < kSamplesPerChannel; ++i)
        if (record.WerteA[i] != byteAt(1 + i) || record.WerteB[i] != byteAt(1 + kSamplesPerChannel + i))
            return false;
    return true;
}

TEST(ReplyAlignmentTest, ALateTailShiftsAtMostOneRecordAndThatOneIsFlagged)
{
    PtyPair pty;
    const std::string first = replyNumber(1);
    ScriptedBoard board(pty, {
        // 100 bytes on time, the rest half a second after the host's read time-out.
        {2, {{0, first.substr(0, 100)}, {kTimeoutMs + 500, first.substr(100)}}},
        {2, {{0, replyNumber(2)}}},
        {2, {{0, replyNumber(3)}}},
        {2, {{0, replyNumber(4)}}},
    });
    std::ostringstream diagnostics;
    SerialPort port(diagnostics);
    ASSERT_EQ(port.openDevice(pty.slavePath(), PortConfig{}), 1) << diagnostics.str();
    port.TIMEOUTS(kTimeoutMs);

    // The continuous cycle: one capture after the other.
    framing::FramedLine framed(port);
    std::vector<CaptureResult> results;
    std::vector<Record> records(4);
    for (Record &record : records)
        results.push_back(Aufnahme(framed, {}, record));

    EXPECT_EQ(results[0].reply.received, 100);
    EXPECT_FALSE(results[0].reply.complete());
    EXPECT_EQ(results[0].threshold, 10);

    // The late tail and the start of its own reply: the whole count, then more.
    EXPECT_EQ(results[1].reply.received, results[1].reply.expected);
    EXPECT_TRUE(results[1].reply.moreFollowed);
    EXPECT_FALSE(results[1].reply.complete());
    EXPECT_FALSE(holds(records[1], replyNumber(2)));

    for (int k : {2, 3}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(results[k].reply.complete());
        EXPECT_FALSE(results[k].reply.moreFollowed);
        EXPECT_EQ(results[k].threshold, 10 * (k + 1));
        EXPECT_TRUE(holds(records[k], replyNumber(k + 1)));
    }
    const std::string request{char(0xAA), char(0x01)};
    EXPECT_EQ(board.finish(), request + request + request + request) << "the wire bytes as ever";
}

} // namespace
