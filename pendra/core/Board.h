// The VARO I/O board as the shared machinery sees it: its name, line, time-out and poll
// interval, and its poll and output writes over the panel's own operations.
#pragma once

#include "board/IoBoard.h"

namespace pendra {

// One poll as the descriptor runs it: the outputs first when given, then every input.
board::IoReading pollInputs(framing::FramedLine &line, std::optional<int> digitalOutputs);
void writeDigitalOutputs(SerialLine &line, int value);
void writeAnalogOutput(SerialLine &line, board::AnalogOutput output, int value);

// The panel waits 300 ms for an answer and polls every 500 ms.
inline constexpr board::IoBoard kBoard{"varo",           ":19200,N,8,1",      300, 500,
                                       pollInputs,       writeDigitalOutputs, writeAnalogOutput};

} // namespace pendra
