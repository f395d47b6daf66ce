// Captures in a row over a pseudo-terminal against a board that sends more bytes than the
// reply holds: that capture is flagged, and the next one is aligned.
#include "borvis/core/Capture.h"
#include "serial/ModeString.h"
#include "serial/SerialPort.h"
#include "serial/testing/ScriptedBoard.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Reply number `k`: head byte k, then samples that tell both the reply and the place.
std::string replyNumber(int k)
{
    std::string bytes(1, char(k));
    for (int i = 0; i < 2 * borvis::kSamplesPerChannel; ++i)
        bytes += char((i * 5 + k * 41) % 256);
    return bytes;
}

bool holds(const borvis::Record &record, const std::string &reply)
{
    auto byteAt = [&](int i) { return std::int32_t(static_cast<unsigned char>(reply[i])); };
    for (int i = 0; i < borvis::kSamplesPerChannel; ++i)
        if (record.WerteA[i] != byteAt(1 + i)
            || record.WerteB[i] != byteAt(1 + borvis::kSamplesPerChannel + i))
            return false;
    return true;
}

TEST(ReplyAlignmentTest, BytesBeyondTheReplyAreFlaggedAndTheNextCaptureIsAligned)
{
    PtyPair pty;
    ScriptedBoard board(pty, {
        {5, {{0, replyNumber(1) + "extra"}}},
        {5, {{0, replyNumber(2)}}},
        {5, {{0, replyNumber(3)}}},
    });
    std::ostringstream diagnostics;
    SerialPort port(diagnostics);
    ASSERT_EQ(port.openDevice(pty.slavePath(), PortConfig{}), 1) << diagnostics.str();
    port.TIMEOUTS(2000);

    framing::FramedLine framed(port);
    borvis::Record records[3];
    borvis::AufnahmeResult results[3];
    for (int k = 0; k < 3; ++k)
        results[k] = borvis::capture(framed, {}, 123, records[k]);

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(results[k].reply.received, borvis::kReplyBytes);
        EXPECT_EQ(results[k].reply.moreFollowed, k == 0);
        EXPECT_EQ(results[k].reply.complete(), k != 0);
        EXPECT_EQ(results[k].head, k + 1);
        EXPECT_TRUE(holds(records[k], replyNumber(k + 1)));
    }
    const std::string request{char(0xAA), 0x00, 0x7B, 0x00, 0x00};
    EXPECT_EQ(board.finish(), request + request + request) << "the wire bytes as ever";
}

} // namespace
