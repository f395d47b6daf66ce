// The control byte and the exchange with the board over a scripted serial line.
#include "serial/testing/FakeSerialLine.h"
#include "tarnel/core/Capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace tarnel;

struct ControlByteCase {
    std::uint8_t source, edge;
    std::int32_t timebase;
    std::uint8_t twoChannels;
    int expected;
};

// The expected bytes are plain sums: source B, falling, timebase 11 and one channel give 2 + 8 +
// 176 + 0 = 186, which is 0xBA.
TEST(SteuerbyteTest, EncodesSourceEdgeTimebaseAndChannelMode)
{
    const ControlByteCase cases[] = {
        {kSourceA, kEdgeRising, 0, 1, 0x01},
        {kSourceB, kEdgeFalling, 11, 0, 0xBA},
        {kSourceExternal, kEdgeRising, 5, 1, 0x55},
        {kSourceExternal, kEdgeFalling, 11, 1, 189},   // the largest valid value
        {kSourceExternal, kEdgeFalling, 11, 0, 188},
        {kSourceA, kEdgeRising, 3, 2, 0x30},          // only 1 means two channels
    };
    for (const ControlByteCase &c : cases)
        EXPECT_EQ(Steuerbyte(c.source, c.edge, c.timebase, c.twoChannels), c.expected)
            << int(c.source) << "/" << int(c.edge) << "/" << c.timebase << "/" << int(c.twoChannels);
}

// A whole reply: threshold, then channel A, then channel B, each sample distinct enough
// that a shift by one byte would show.
std::deque<int> reply(int threshold, int channels)
{
    std::deque<int> bytes{threshold};
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < kSamplesPerChannel; ++i)
            bytes.push_back((i * 7 + channel * 100) % 256);
    return bytes;
}

struct ExchangeCase {
    const char *name;
    CaptureSettings settings;
    int controlByte;
    int reads;
};

// Checks the order on the line: clear, the two request bytes, the reads, then one look for surplus
// bytes. The same 4101-byte answer serves all cases, so only the settings decide how much of it is
// read.
TEST(AufnahmeTest, ClearsSendsRequestAndReadsTheWholeReply)
{
    const ExchangeCase cases[] = {
        {"two channels", {}, 0x01, 4101},
        {"one channel", {.ZweiKanal = 0}, 0x00, 2051},
        {"ext falling 75ms", {.Zeitbasis = 11, .Linienabstand = 24, .Triggerquelle = kSourceExternal,
                              .Flanke = kEdgeFalling, .ZweiKanal = 1}, 0xBD, 4101},
    };
    for (const ExchangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSerialLine line;
        // A one-channel capture must leave B's bytes unread, and they show as more.
        line.answers = reply(93, 2);
        Record record;
        // No reply byte can be -7, so a single write to channel B during a one-channel capture
        // would be noticed.
        record.WerteB.fill(-7);

        framing::FramedLine framed(line);
        const CaptureResult result = Aufnahme(framed, c.settings, record);

        // Fatal on purpose: the checks below index the first three calls, which must exist.
        ASSERT_GE(line.calls.size(), 3u);
        EXPECT_EQ(line.calls[0].kind, SerialCall::Clear);
        EXPECT_EQ(line.calls[1], (SerialCall{SerialCall::Send, 0xAA, {}}));
        EXPECT_EQ(line.calls[2], (SerialCall{SerialCall::Send, c.controlByte, {}}));
        EXPECT_EQ(line.count(SerialCall::Read), c.reads);
        // Three calls before the reads (one clear, two sends) and one look after them; for two
        // channels 3 + 4101 + 1 = 4105.
        EXPECT_EQ(int(line.calls.size()), 3 + c.reads + 1);
        const bool oneChannel = c.settings.ZweiKanal == 0;
        // The look reports 1 while bytes still wait and 0 once the answer is used up.
        EXPECT_EQ(line.calls.back(), (SerialCall{SerialCall::Look, oneChannel ? 1 : 0, {}}));
        EXPECT_EQ(result.threshold, 93);
        EXPECT_EQ(result.reply.received, c.reads);
        EXPECT_EQ(result.reply.moreFollowed, oneChannel);
        // Bytes beyond the reply make it incomplete: the record likely lies shifted.
        EXPECT_EQ(result.reply.complete(), !oneChannel);
        EXPECT_EQ(record.WerteA[0], 0);
        EXPECT_EQ(record.WerteA[2049], (2049 * 7) % 256);
        if (c.settings.ZweiKanal == 1) {
            EXPECT_EQ(record.WerteB[0], 100);
            EXPECT_EQ(record.WerteB[2049], (2049 * 7 + 100) % 256);
        } else {
            EXPECT_TRUE(std::all_of(record.WerteB.begin(), record.WerteB.end(),
                                    [](int v) { return v == -7; }));
            // 4101 bytes offered less 2051 read leaves channel B's 2050; the look must not take
            // one away.
            EXPECT_EQ(line.answers.size(), 2050u);
        }
    }
}

struct ShortReplyCase {
    const char *name;
    int bytesSent;
    std::uint8_t twoChannels;
};

// Running out of bytes does not end the exchange: the reads go on to the full expected count, and
// the positions that got nothing hold the no-data value. With 1234 bytes, the threshold and the
// first 1233 samples of A are real.
TEST(AufnahmeTest, ShortReplyIsStoredWithNoDataValuesAndReported)
{
    const ShortReplyCase cases[] = {
        {"nothing", 0, 1},
        {"threshold only", 1, 0},
        {"part of A", 1234, 1},
        {"all but the last", 4100, 1},
    };
    for (const ShortReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSerialLine line;
        std::deque<int> whole = reply(128, 2);
        // bytesSent may not exceed the 4101 bytes of the full reply, or the end iterator would run
        // past the deque.
        line.answers.assign(whole.begin(), whole.begin() + c.bytesSent);
        Record record;

        framing::FramedLine framed(line);
        const CaptureResult result = Aufnahme(framed, {.ZweiKanal = c.twoChannels}, record);

        const int expected = replyLength(c.twoChannels);
        EXPECT_EQ(line.count(SerialCall::Read), expected);
        EXPECT_EQ(result.reply.received, c.bytesSent);
        EXPECT_EQ(result.reply.expected, expected);
        EXPECT_FALSE(result.reply.complete());
        EXPECT_FALSE(result.reply.moreFollowed);
        EXPECT_EQ(line.count(SerialCall::Look), 0) << "a short reply needs no look";
        // The threshold is the first byte read, so it is missing only when nothing came at all.
        EXPECT_EQ(result.threshold, c.bytesSent > 0 ? 128 : SerialLine::kNoData);
        // The last element always lies past what came, and holds the no-data value.
        const Samples &last = c.twoChannels == 1 ? record.WerteB : record.WerteA;
        EXPECT_EQ(last[2049], SerialLine::kNoData);
    }
}

} // namespace
