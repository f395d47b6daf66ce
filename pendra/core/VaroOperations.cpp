/*
 * Turns each board operation into its byte exchange: the command first, then a value to send or
 * answers to read, with nothing kept between calls.
 */
#include "pendra/core/VaroOperations.h"

#include "serial/SerialLine.h"

namespace pendra {

void WriteDout(SerialLine &line, int value)
{
    line.SENDBYTE(VaroCommand::kWriteDout);
    line.SENDBYTE(value);
}

int ReadDin(SerialLine &line)
{
    line.SENDBYTE(VaroCommand::kReadDin);
    return line.READBYTE();
}

int ReadAinByte(SerialLine &line, int command)
{
    line.SENDBYTE(command);
    return line.READBYTE();
}

WordAnswers ReadAinAnswers(SerialLine &line, int command)
{
    line.SENDBYTE(command);
    const int high = line.READBYTE();
    // The board sends the low byte only when asked, after the high byte (or its time-out).
    line.SENDBYTE(VaroCommand::kLowByteRequest);
    const int low = line.READBYTE();
    return {high, low};
}

int wordOf(const WordAnswers &answers)
{
    // The no-data value is -1: a missing high byte with a low byte of 200 gives -256 + 200 = -56,
    // so 0. High 3 and low 255 give 1023.
    const int word = answers.high * 256 + answers.low;
    return word < 0 ? 0 : word;
}

int ReadAinWord(SerialLine &line, int command)
{
    return wordOf(ReadAinAnswers(line, command));
}

void WriteAout(SerialLine &line, int command, int value)
{
    line.SENDBYTE(command);
    line.SENDBYTE(value);
}

} // namespace pendra
