// The five board operations over a scripted line: exact call order, results, and that
// neither the writes read nor any operation clears the receive buffer.
#include "pendra/core/VaroOperations.h"
#include "serial/testing/FakeSerialLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using pendra::ReadAinByte;
using pendra::ReadAinWord;
using pendra::ReadDin;
using pendra::WriteAout;
using pendra::WriteDout;

// Runs each board operation on a scripted line and compares both its result and the full list of
// line calls, so an extra, missing or reordered call fails the case. These helpers build the
// expected entries; a read that finds no scripted answer is listed as -1.
SerialCall sent(int byte) { return {SerialCall::Send, byte, {}}; }
SerialCall read(int value) { return {SerialCall::Read, value, {}}; }

struct OperationCase {
    const char *name;
    std::function<std::optional<int>(SerialLine &)> run;
    std::deque<int> answers;
    std::vector<SerialCall> calls;
    // Empty for the writes, which return nothing; a read without an answer still has a number
    // here, 0 or -1 in this table.
    std::optional<int> result;
};

// The command is captured by value because the returned function runs long after this call has
// ended.
std::function<std::optional<int>(SerialLine &)> word(int command)
{
    return [command](SerialLine &line) { return ReadAinWord(line, command); };
}

// A word is high * 256 + low, with a missing byte counted as -1 and a negative sum raised to 0:
// -256 + 200 = -56 becomes 0, while 768 - 1 = 767 stays and looks like a real reading. The
// single-byte reads pass -1 through. Two writes get an answer of 7 that must stay unread.
const OperationCase kCases[] = {
    {"word 3,255 is 1023; 1 goes out only after the high byte", word(56), {3, 255},
     {sent(56), read(3), sent(1), read(255)}, 1023},
    {"word 0,0", word(57), {0, 0}, {sent(57), read(0), sent(1), read(0)}, 0},
    {"word 255,255", word(59), {255, 255}, {sent(59), read(255), sent(1), read(255)}, 65535},
    {"no high byte, low 200: clamped", word(56), {-1, 200}, {sent(56), read(-1), sent(1), read(200)}, 0},
    {"no high byte, low 255: clamped", word(58), {-1, 255}, {sent(58), read(-1), sent(1), read(255)}, 0},
    {"no answer at all", word(56), {}, {sent(56), read(-1), sent(1), read(-1)}, 0},
    {"high 3, no low byte: 767, unclamped", word(56), {3, -1}, {sent(56), read(3), sent(1), read(-1)}, 767},
    {"digital inputs", [](SerialLine &line) { return ReadDin(line); }, {5}, {sent(32), read(5)}, 5},
    {"digital inputs, no answer: unchanged", [](SerialLine &line) { return ReadDin(line); }, {},
     {sent(32), read(-1)}, -1},
    {"one-byte analog read", [](SerialLine &line) { return ReadAinByte(line, 48); }, {200},
     {sent(48), read(200)}, 200},
    {"one-byte analog read, no answer", [](SerialLine &line) { return ReadAinByte(line, 51); }, {},
     {sent(51), read(-1)}, -1},
    {"write outputs 0", [](SerialLine &line) { WriteDout(line, 0); return std::nullopt; }, {7},
     {sent(16), sent(0)}, std::nullopt},
    {"write outputs 255", [](SerialLine &line) { WriteDout(line, 255); return std::nullopt; }, {},
     {sent(16), sent(255)}, std::nullopt},
    {"analog output B 255", [](SerialLine &line) { WriteAout(line, 65, 255); return std::nullopt; }, {7},
     {sent(65), sent(255)}, std::nullopt},
    {"analog output A 0", [](SerialLine &line) { WriteAout(line, 64, 0); return std::nullopt; }, {},
     {sent(64), sent(0)}, std::nullopt},
};

TEST(VaroOperationsTest, CallsAndResults)
{
    for (const OperationCase &testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        // A new line per case keeps unread answers and recorded calls from reaching the next one.
        FakeSerialLine line;
        line.answers = testCase.answers;
        // Must come before the comparison of the calls, since running the operation is what
        // records them.
        EXPECT_EQ(testCase.run(line), testCase.result);
        // The exact list also shows: no CLEARBUFFER, no read by a write.
        EXPECT_EQ(line.calls, testCase.calls);
    }
}

} // namespace
