// The request encoder and the exchange over a scripted line.
#include "borvis/core/Capture.h"
#include "borvis/core/CoreError.h"
#include "borvis/core/Request.h"
#include "serial/testing/FakeSerialLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using borvis::Request;

// `timebase` is an index into kTimebases, checked by at(); applyTimebase fills in the delay word
// and the two time bits, so a case names only source, edge and index.
borvis::CaptureSettings settingsFor(std::uint8_t source, std::uint8_t edge, int timebase)
{
    borvis::CaptureSettings settings;
    settings.Triggerquelle = source;
    settings.Flanke = edge;
    borvis::applyTimebase(settings, borvis::kTimebases.at(timebase));
    return settings;
}

struct RequestCase {
    const char *name;
    borvis::CaptureSettings settings;
    int level;
    Request expected;
};

// After the first byte come the control byte, the level and the delay word, high byte first. The
// control byte is a sum: 4 + 1 + 16 + 8 = 29 is the 0x1D of the external, falling cases. At 50 ms
// the delay word 2200 goes out as 0x08, 0x98, since 8 * 256 + 152 = 2200.
TEST(RequestTest, SettingsAndLevelGiveTheRequestBytes)
{
    const RequestCase cases[] = {
        {"A rising 50us", settingsFor(borvis::kSourceA, borvis::kEdgeRising, 0), 123,
         {0xAA, 0x00, 0x7B, 0x00, 0x00}},
        {"B falling 5ms", settingsFor(borvis::kSourceB, borvis::kEdgeFalling, 6), 123,
         {0xAA, 0x13, 0x7B, 0x01, 0x10}},
        {"Ext rising 50ms", settingsFor(borvis::kSourceExternal, borvis::kEdgeRising, 9), 123,
         {0xAA, 0x1C, 0x7B, 0x08, 0x98}},
        {"Ext falling 10ms", settingsFor(borvis::kSourceExternal, borvis::kEdgeFalling, 7), 123,
         {0xAA, 0x1D, 0x7B, 0x02, 0x2B}},
        {"Ext falling 50ms level 255", settingsFor(borvis::kSourceExternal, borvis::kEdgeFalling, 9), 255,
         {0xAA, 0x1D, 0xFF, 0x08, 0x98}},
        {"B rising 1ms level 0", settingsFor(borvis::kSourceB, borvis::kEdgeRising, 4), 0,
         {0xAA, 0x12, 0x00, 0x00, 0x34}},
    };
    for (const RequestCase &c : cases) {
        const Request request =
            borvis::Anforderung(borvis::Steuerbyte(c.settings), c.level, c.settings.Verzoegerung);
        EXPECT_EQ(request, c.expected) << c.name;
    }
}

TEST(RequestTest, EveryTimebaseSendsItsDelayWordAsHighAndLowByte)
{
    // Pair i belongs to kTimebases[i]. The loop runs to the size of that table, so the pairs must
    // match it in number and order.
    const std::pair<int, int> expected[] = {{0, 0},  {0, 3},  {0, 9},  {0, 25}, {0, 52},
                                            {0, 106}, {1, 16}, {2, 43}, {4, 96}, {8, 152}};
    for (std::size_t i = 0; i < borvis::kTimebases.size(); ++i) {
        const Request request = borvis::Anforderung(0, 0, borvis::kTimebases[i].Verzoegerung);
        EXPECT_EQ(std::make_pair(int(request[3]), int(request[4])), expected[i])
            << borvis::kTimebases[i].caption;
    }
}

struct RangeCase {
    const char *name;
    int level;
    int delayWord;
    const char *message;   // empty when the request goes through
};

// The delay word is split first and each half checked on its own, so the message names the half
// that failed: 65536 gives high byte 256 and low byte 0. The split rounds toward zero, so -1 fails
// on its low byte and -256, with low byte 0, on its high byte.
TEST(RequestTest, LevelAndDelayWordMustFitTheirBytes)
{
    const RangeCase cases[] = {
        {"level 256", 256, 0, "Bereichsfehler: 256 liegt nicht im Bereich 0 bis 255."},
        {"level -1", -1, 0, "Bereichsfehler: -1 liegt nicht im Bereich 0 bis 255."},
        {"delay 65535", 0, 65535, ""},
        {"delay 65536: high byte 256", 0, 65536, "Bereichsfehler: 256 liegt nicht im Bereich 0 bis 255."},
        {"delay -1: low byte -1", 0, -1, "Bereichsfehler: -1 liegt nicht im Bereich 0 bis 255."},
        {"delay -256: high byte -1", 0, -256, "Bereichsfehler: -1 liegt nicht im Bereich 0 bis 255."},
    };
    for (const RangeCase &c : cases) {
        // Starts empty for each case, so a request that throws nothing compares equal to the empty
        // message in the table.
        std::string message;
        Request request{};
        try {
            request = borvis::Anforderung(0, c.level, c.delayWord);
        } catch (const borvis::RangeError &error) {
            message = error.what();
        }
        EXPECT_EQ(message, c.message) << c.name;
        if (message.empty()) {
            // The one accepted row is delay 65535, hence the fixed 0xFF, 0xFF; a further accepted
            // row would need its own expected bytes.
            EXPECT_EQ(request, (Request{0xAA, 0x00, 0x00, 0xFF, 0xFF})) << c.name;
        }
    }
}

TEST(RequestTest, ControlByteBeyondAByteIsARangeError)
{
    // Steuerbyte adds its parts, so 255 + 1 = 256 leaves the byte range. Anforderung checks the
    // control byte again for callers that pass one directly.
    EXPECT_EQ(borvis::Steuerbyte(4, 1, 16, 8), 29);
    EXPECT_THROW(borvis::Steuerbyte(255, 1, 0, 0), std::range_error);
    EXPECT_THROW(borvis::Anforderung(256, 0, 0), std::range_error);
}

// A reply of `bytes` bytes: head 77, channel A counting up, channel B counting down.
std::vector<int> reply(int bytes)
{
    std::vector<int> all;
    all.push_back(77);
    for (int i = 0; i < borvis::kSamplesPerChannel; ++i)
        all.push_back(i % 256);
    for (int i = 0; i < borvis::kSamplesPerChannel; ++i)
        all.push_back(255 - i % 256);
    // Cuts from the end, so a short reply loses channel B first: 120 bytes are the head and
    // samples 0 to 118 of channel A.
    all.resize(bytes);
    return all;
}

TEST(AufnahmeTest, ClearsThenSendsFiveBytesThenMakesAll903ReadsIntoTheRecordThenLooksForMore)
{
    FakeSerialLine line;
    const std::vector<int> answers = reply(borvis::kReplyBytes);
    line.answers.assign(answers.begin(), answers.end());
    line.answers.push_back(5);   // a surplus byte stays unread and is reported
    borvis::Record record;

    framing::FramedLine framed(line);
    const borvis::AufnahmeResult result =
        borvis::Aufnahme(framed, {0xAA, 0x13, 0x7B, 0x01, 0x10}, record);

    // The complete call log is compared, so the order counts as well: clear, five sends, 903
    // reads, one look. An extra read or a send ahead of the clear fails here.
    std::vector<SerialCall> expected{{SerialCall::Clear, 0, {}}};
    for (int byte : {0xAA, 0x13, 0x7B, 0x01, 0x10})
        expected.push_back({SerialCall::Send, byte, {}});
    for (int value : answers)
        expected.push_back({SerialCall::Read, value, {}});
    expected.push_back({SerialCall::Look, 1, {}});
    EXPECT_EQ(line.calls, expected);
    // The look must not consume the byte it finds.
    EXPECT_EQ(line.answers, std::deque<int>{5});

    EXPECT_EQ(result.head, 77);
    EXPECT_EQ(result.reply.received, borvis::kReplyBytes);
    EXPECT_TRUE(result.reply.moreFollowed);
    // Bytes beyond the reply make it incomplete: the record likely lies shifted.
    EXPECT_FALSE(result.reply.complete());
    EXPECT_EQ(record.WerteA[0], 0);
    // Indexes above 255 show that the samples are stored by their full position: byte values wrap,
    // so element 300 holds 44.
    EXPECT_EQ(record.WerteA[300], 300 % 256);
    EXPECT_EQ(record.WerteA[450], 450 % 256);
    EXPECT_EQ(record.WerteB[0], 255);
    EXPECT_EQ(record.WerteB[450], 255 - 450 % 256);
}

// The reads do not stop when the line falls silent: all 903 are made and each missing byte is
// stored as kNoData, while `received` counts only what came.
TEST(AufnahmeTest, ShortReplyIsStoredWithNoDataValuesAndCounted)
{
    // Nothing at all, a stop within channel A, and just the last byte missing.
    for (const int bytes : {0, 120, 902}) {
        FakeSerialLine line;
        const std::vector<int> answers = reply(bytes);
        line.answers.assign(answers.begin(), answers.end());
        borvis::Record record;
        // An old value in channel B shows that the missing samples are overwritten, not left from
        // an earlier capture.
        record.WerteB.fill(9);

        framing::FramedLine framed(line);
        const borvis::AufnahmeResult result =
            borvis::Aufnahme(framed, {0xAA, 0, 0x7B, 0, 0}, record);

        EXPECT_EQ(line.count(SerialCall::Read), borvis::kReplyBytes) << bytes;
        EXPECT_EQ(result.reply.received, bytes);
        EXPECT_FALSE(result.reply.complete()) << bytes;
        EXPECT_FALSE(result.reply.moreFollowed) << bytes;
        EXPECT_EQ(result.head, bytes > 0 ? 77 : SerialLine::kNoData);
        // Element k of channel A is reply byte k + 1; what did not come is kNoData.
        EXPECT_EQ(record.WerteA[118], bytes > 119 ? 118 : SerialLine::kNoData) << bytes;
        // Of 120 bytes the last has index 119 and lands in element 118, so element 119 is the
        // first without data.
        EXPECT_EQ(record.WerteA[119], bytes > 120 ? 119 : SerialLine::kNoData) << bytes;
        EXPECT_EQ(record.WerteB[450], SerialLine::kNoData) << bytes;
    }
}

// The request is built, and its range checked, before the line or the record is touched: not even
// the clear goes out, and the old samples stay.
TEST(AufnahmeTest, BadLevelSendsNothing)
{
    FakeSerialLine line;
    framing::FramedLine framed(line);
    borvis::Record record;
    record.WerteA.fill(3);
    EXPECT_THROW(borvis::capture(framed, {}, 256, record), borvis::RangeError);
    EXPECT_TRUE(line.calls.empty());
    EXPECT_EQ(record.WerteA[0], 3);

    // The same line and record then serve a good capture, so the refused one leaves nothing behind
    // that blocks the next.
    line.answers.assign(borvis::kReplyBytes, 0);
    EXPECT_TRUE(borvis::capture(framed, {}, 123, record).reply.complete());
    EXPECT_EQ(line.sentBytes(), (std::vector<int>{0xAA, 0x00, 0x7B, 0x00, 0x00}));
}

} // namespace
