// The simulated VARO board, byte by byte at a clock held still: its answers, the outputs it
// reports, and inputs that move within their ranges.
#include "simulator/VaroBoard.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using std::chrono::milliseconds;

// One conversation with a newly made board whose clock stands at `at` for every byte sent.
struct Exchange {
    const char *name;
    milliseconds at;                       // time since power-on
    std::vector<std::uint8_t> sent;
    std::vector<std::uint8_t> answered;    // all reply bytes, in order
    // The exact text the board writes to its stream, empty when it should report nothing.
    const char *printed;
};

// Free-running input A gains one step per 10 ms here: 3000 ms gives 300 = 1 * 256 + 44, and 10230
// ms gives 1023. One digital bit is set at a time and moves on every 250 ms, so 750 ms gives bit
// 3, which is 8. An analog output step is 0.02 V, so 56 prints as 1.12 V.
const Exchange kExchanges[] = {
    {"word of input A at full scale: high, then low on request", milliseconds(10230), {56, 1}, {3, 255}, ""},
    {"word of input A at 0", milliseconds(0), {56, 1}, {0, 0}, ""},
    {"word of input A at 300", milliseconds(3000), {56, 1}, {1, 44}, ""},
    {"no low byte without the request", milliseconds(10230), {56}, {3}, ""},
    {"a new command instead of the request", milliseconds(10230), {56, 48}, {3, 255}, ""},
    {"one-byte read of input A", milliseconds(10230), {48}, {255}, ""},
    {"a stray 1 is ignored", milliseconds(0), {1, 32}, {1}, ""},
    {"digital inputs: bit 0 first", milliseconds(0), {32}, {1}, ""},
    {"digital inputs: bit 3 after 750 ms", milliseconds(750), {32}, {8}, ""},
    {"digital inputs: bit 7, then round again", milliseconds(1750), {32}, {128}, ""},
    {"digital outputs printed once per change", milliseconds(0), {16, 5, 16, 5, 16, 0}, {},
     "Dout 00000101\nDout 00000000\n"},
    {"an output byte of 32 is data, not a command", milliseconds(0), {16, 32}, {}, "Dout 00100000\n"},
    {"analog outputs", milliseconds(0), {64, 255, 65, 1, 65, 1, 64, 0}, {},
     "AoutA 255 = 5.10 V\nAoutB 1 = 0.02 V\nAoutA 0 = 0.00 V\n"},
    {"writes between reads", milliseconds(10230), {16, 1, 56, 1, 64, 56, 32}, {3, 255, 1},
     "Dout 00000001\nAoutA 56 = 1.12 V\n"},
};

TEST(VaroBoardTest, AnswersAndReportsByteByByte)
{
    for (const Exchange &exchange : kExchanges) {
        SCOPED_TRACE(exchange.name);
        std::ostringstream printed;
        // A new board per exchange, because outputs are printed only on change and earlier values
        // would alter what is printed.
        VaroBoard board(printed, [&] { return exchange.at; });
        std::vector<std::uint8_t> answered;
        for (std::uint8_t byte : exchange.sent) {
            const BoardReply reply = board.receive(byte);
            EXPECT_EQ(reply.delay, milliseconds(0));
            // Replies are joined into one list, so the table checks their order but not which sent
            // byte brought each one.
            answered.insert(answered.end(), reply.bytes.begin(), reply.bytes.end());
        }
        EXPECT_EQ(answered, exchange.answered);
        EXPECT_EQ(printed.str(), exchange.printed);
        EXPECT_EQ(board.baud(), 19200);
    }
}

TEST(VaroBoardTest, InputsMoveWithinTheirRanges)
{
    std::set<int> seen[4];
    std::set<int> digital;
    // 600 moments over 30 s. At 250 ms per digital bit, each bit is seen five times in a row and
    // the full round of 2 s comes up 15 times.
    for (long ms = 0; ms < 30000; ms += 50) {
        for (int input = 0; input < 4; ++input) {
            const int value = VaroBoard::analogInput(input, milliseconds(ms));
            ASSERT_GE(value, 0);
            ASSERT_LE(value, 1023);
            seen[input].insert(value);
        }
        digital.insert(VaroBoard::digitalInputs(milliseconds(ms)));
    }
    for (int input = 0; input < 4; ++input) {
        // Many distinct values show that the input moves, and the two checks below that it comes
        // near both ends of 0 to 1023. The set is sorted, so its first and last elements are the
        // extremes.
        EXPECT_GT(seen[input].size(), 40u) << input;
        EXPECT_LT(*seen[input].begin(), 20) << input;
        EXPECT_GT(*seen[input].rbegin(), 1000) << input;
    }
    // Exact equality also rules out a moment with no bit set or with two at once.
    EXPECT_EQ(digital, (std::set<int>{1, 2, 4, 8, 16, 32, 64, 128}));
}

TEST(VaroBoardTest, WordAndByteReadsAgreeAtTheSameMoment)
{
    for (long ms : {0L, 1234L, 4321L, 9999L}) {
        for (std::uint8_t input = 0; input < 4; ++input) {
            std::ostringstream printed;
            VaroBoard board(printed, [ms] { return milliseconds(ms); });
            // Word reads are commands 56 to 59 and byte reads 48 to 51, one for each input. at(0)
            // throws if the board stays silent, which fails the test instead of reading past the
            // end.
            const int high = board.receive(56 + input).bytes.at(0);
            // Must directly follow the word command, as a 1 on its own is ignored.
            const int low = board.receive(1).bytes.at(0);
            const int byte = board.receive(48 + input).bytes.at(0);
            EXPECT_EQ(high * 256 + low, VaroBoard::analogInput(input, milliseconds(ms)));
            // The byte read gives the upper eight of the ten bits: 1023 >> 2 = 255.
            EXPECT_EQ(byte, (high * 256 + low) >> 2);
        }
    }
}

// What a test or a benchmark sets through boardsim --control: held until let run again.
TEST(VaroBoardTest, HoldsTheInputsThatControlLinesSet)
{
    std::ostringstream printed;
    milliseconds now{750};
    // The clock reads `now` by reference, so assigning to it later moves the board's time.
    VaroBoard board(printed, [&] { return now; });
    const auto answers = [&](std::vector<std::uint8_t> sent) {
        std::vector<std::uint8_t> answered;
        for (std::uint8_t byte : sent)
            for (std::uint8_t reply : board.receive(byte).bytes)
                answered.push_back(reply);
        return answered;
    };
    EXPECT_EQ(board.control("din 5"), std::nullopt);
    EXPECT_EQ(board.control("ain b 700"), std::nullopt);
    // 57 and 1 read input b as a word, 700 = 2 * 256 + 188, and 49 reads it as a byte, 175.
    EXPECT_EQ(answers({32, 57, 1, 49}), (std::vector<std::uint8_t>{5, 2, 188, 700 >> 2}));
    now = milliseconds(1750);
    // Left running, the digital inputs would have gone from 8 at 750 ms to 128 by now.
    EXPECT_EQ(answers({32, 57, 1}), (std::vector<std::uint8_t>{5, 2, 188})) << "held as time goes on";
    // Releases the digital inputs only; input b stays at 700, as the last check shows.
    EXPECT_EQ(board.control("din run"), std::nullopt);
    EXPECT_EQ(answers({32}), (std::vector<std::uint8_t>{128})) << "moving again";

    // Covers values just past the limits (256, 1024), a negative one, missing values, an unknown
    // input, an output in place of an input, and trailing text after a number.
    for (const char *bad : {"din 256", "din", "din -1", "ain e 1", "ain a 1024", "ain a", "dout 5", "din 5x"}) {
        const std::optional<std::string> problem = board.control(bad);
        // An ASSERT, since the next line dereferences the optional. The message has to quote the
        // refused line.
        ASSERT_TRUE(problem) << bad;
        EXPECT_NE(problem->find(bad), std::string::npos) << *problem;
    }
    EXPECT_EQ(answers({32, 57, 1}), (std::vector<std::uint8_t>{128, 2, 188})) << "bad lines change nothing";
}

} // namespace
