// The VARO I/O board's command set, as five operations over the serial line. Every
// exchange starts with one command byte from the host:
//   16 d        write the digital outputs (one bit per output), no answer
//   32          read the digital inputs, one answer byte
//   48..51      one-byte analog read, one answer byte
//   56..59 [1]  two-byte analog read: high byte, then after the request byte 1 the low byte
//   64/65 v     set analog output A/B to v, no answer
// The operations never clear the receive buffer and report no status: a missing answer
// shows only in the value returned (SerialLine::kNoData).
#pragma once

class SerialLine;

namespace pendra {

struct VaroCommand {
    static constexpr int kWriteDout = 16;
    static constexpr int kReadDin = 32;
    static constexpr int kReadAinByteFirst = 48;   // 48..51
    static constexpr int kReadAinWordFirst = 56;   // 56..59: "AinA".."AinD"
    static constexpr int kLowByteRequest = 1;
    static constexpr int kWriteAoutA = 64;
    static constexpr int kWriteAoutB = 65;
};

// Sends 16 and the output byte; reads nothing.
void WriteDout(SerialLine &line, int value);
// Sends 32; returns the answer unchanged, the no-data value included.
int ReadDin(SerialLine &line);
// Sends the command (48..51); returns the answer unchanged.
int ReadAinByte(SerialLine &line, int command);
// The two answers of a two-byte analog read as READBYTE gave them, no-data values included.
struct WordAnswers {
    int high;
    int low;
};

// Sends the command (56..59), reads the high byte, sends 1, reads the low byte.
WordAnswers ReadAinAnswers(SerialLine &line, int command);
// high * 256 + low, or 0 when that sum is negative; neither answer is range-checked, so a
// missing low byte after a high byte of 3 gives 767.
int wordOf(const WordAnswers &answers);
// ReadAinAnswers, as a word.
int ReadAinWord(SerialLine &line, int command);
// Sends the command (64 or 65) and the output value; reads nothing.
void WriteAout(SerialLine &line, int command, int value);

} // namespace pendra
