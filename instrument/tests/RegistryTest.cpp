// The registry's round trip: every timebase of every board goes through a record's header
// and back into the core's settings, and the request those settings make carries the
// descriptor's request bits and delay word.
#include "instrument/Registry.h"

#include "RecordFile.h"
#include "ScopeRecords.h"
#include "record/Timebases.h"

#include "borvis/core/Board.h"
#include "borvis/core/Request.h"
#include "tarnel/core/Board.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// How each board turns an opened record into the bytes of its request, and the request
// its descriptor says a timebase makes (channel A, rising edge; tarnel in two-channel
// mode, borvis at the level of the record).
struct BoardCase {
    // request takes the long way through the record and the core's settings, while expected is put
    // together by hand from the descriptor, so a mistake in either table or conversion makes them
    // differ.
    const instrument::ScopeBoard *board;
    std::function<Bytes(const record::Record &)> request;
    std::function<Bytes(const instrument::Timebase &)> expected;
};

// Fits into one byte, so the cast in the expected request loses nothing.
constexpr std::int32_t kLevel = 123;

std::vector<BoardCase> boardCases()
{
    return {
        {&tarnel::kBoard,
         [](const record::Record &r) {
             return Bytes{std::uint8_t(tarnel::kRequestStart), tarnel::Steuerbyte(record::tarnelSettings(r))};
         },
         [](const instrument::Timebase &t) {
             // Bit 0 is set beside the timebase's own bits: request bits of 0x40, for example,
             // would give 0x41.
             return Bytes{0xAA, std::uint8_t(t.requestBits | 1)};
         }},
        {&borvis::kBoard,
         [](const record::Record &r) {
             const borvis::CaptureSettings settings = record::borvisSettings(r);
             // The level is passed from the record itself, the delay from the settings made of it.
             const borvis::Request request = borvis::Anforderung(borvis::Steuerbyte(settings), r.level,
                                                                 settings.Verzoegerung);
             return Bytes(request.begin(), request.end());
         },
         [](const instrument::Timebase &t) {
             // The delay word goes out high byte first: 300, which is 0x012C, becomes 0x01 and
             // 0x2C.
             return Bytes{0xAA, t.requestBits, std::uint8_t(kLevel), std::uint8_t(t.delayWord >> 8),
                          std::uint8_t(t.delayWord & 0xFF)};
         }},
    };
}

// Gives the text after "# key: " up to the end of the line, or "(none)". The newline in the search
// text ties the match to the start of a line. For "\n# board: tarnel\n" the search text has 10
// characters, so the value starts at 10, ends before 16 and is "tarnel". Without a closing
// newline, substr stops at the end of the text.
std::string headerLine(const std::string &file, const std::string &key)
{
    const std::string start = "\n# " + key + ": ";
    const std::size_t at = file.find(start);
    if (at == std::string::npos)
        return "(none)";
    const std::size_t from = at + start.size();
    return file.substr(from, file.find('\n', from) - from);
}

TEST(Registry, ListsEveryBoardOnceUnderItsNameInTheRecordsOrder)
{
    const auto boards = instrument::scopeBoards();
    // A board added to the registry without a case here fails at this line instead of going
    // untested.
    ASSERT_EQ(boards.size(), boardCases().size());
    for (const BoardCase &c : boardCases()) {
        // Addresses are compared, so the lookup must return the board's constant itself, not an
        // equal copy.
        EXPECT_EQ(instrument::findScopeBoard(c.board->name), c.board);
        const std::optional<record::Board> board = record::boardNamed(c.board->name);
        ASSERT_TRUE(board) << c.board->name;
        // Ties the record's numbering of the boards to the registry: a different order in one of
        // them would give the wrong descriptor.
        EXPECT_EQ(&record::descriptor(*board), c.board);
    }
    EXPECT_EQ(instrument::findScopeBoard("varo"), nullptr);
    EXPECT_FALSE(record::boardNamed("varo"));
}

TEST(Registry, EveryTimebaseGoesThroughTheHeaderIntoTheSettingsAndTheRequest)
{
    for (const BoardCase &c : boardCases()) {
        const record::Board board = *record::boardNamed(c.board->name);
        // An empty table would let the loop below pass without checking anything.
        ASSERT_FALSE(c.board->timebases.empty());
        for (std::size_t i = 0; i < c.board->timebases.size(); ++i) {
            const instrument::Timebase &timebase = c.board->timebases[i];
            SCOPED_TRACE(std::string(c.board->name) + " " + std::string(timebase.caption));
            record::Record r;
            r.board = board;
            r.timebase = std::string(timebase.caption);
            r.secondsPerSample = timebase.secondsPerSample();
            // Set only where the header carries it; elsewhere the value would be lost in the text
            // and the record read back would differ.
            if (c.board->carries(instrument::HeaderKey::Level))
                r.level = kLevel;
            // A reply of which nothing came, 0 of 1 + samplesPerChannel * channels bytes, to match
            // the samples and the first read, which hold no data.
            r.reply = {0, c.board->replyBytes(r.channels)};
            r.a.assign(std::size_t(c.board->samplesPerChannel), record::kNoData);
            r.b = r.a;
            if (c.board->firstRead == instrument::HeaderKey::Threshold)
                r.threshold = record::kNoData;
            else
                r.head = record::kNoData;

            const std::string file = record::formatRecord(r);
            EXPECT_EQ(headerLine(file, "board"), c.board->name);
            EXPECT_EQ(headerLine(file, "timebase"), timebase.caption);
            // Compared exactly, so the header must write enough digits to give back the same
            // double.
            EXPECT_EQ(std::stod(headerLine(file, "seconds_per_sample")), timebase.secondsPerSample());
            // Checks both directions: a key the board carries must be in the header, and one it
            // doesn't carry must be absent.
            for (const instrument::HeaderKey key : {instrument::HeaderKey::Channels, instrument::HeaderKey::Level})
                EXPECT_EQ(c.board->carries(key),
                          headerLine(file, key == instrument::HeaderKey::Channels ? "channels" : "level") != "(none)");

            const record::Record back = record::parseRecord(file, board);
            EXPECT_EQ(back, r);
            // The index has to be found again from the parsed record alone.
            EXPECT_EQ(record::timebaseIndex(back), int(i));
            EXPECT_EQ(c.request(back), c.expected(timebase));
        }
    }
}

TEST(Registry, TimebasesAreDistinctAndTheirTimesGrow)
{
    for (const BoardCase &c : boardCases()) {
        const auto table = c.board->timebases;
        // Starts at 1 because each entry is compared with the one before it. For the times,
        // neighbours are enough, as a strictly growing row has no duplicates; captions have no
        // such order, so each is compared with all earlier ones.
        for (std::size_t i = 1; i < table.size(); ++i) {
            EXPECT_LT(table[i - 1].secondsPerSample(), table[i].secondsPerSample())
                << c.board->name << " " << table[i].caption;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(table[j].caption, table[i].caption);
        }
    }
}

} // namespace
