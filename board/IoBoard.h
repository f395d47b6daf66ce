// What an I/O board is, as the command line, the Python library and the network bridge see
// it: its name and line, its read time-out and poll interval, and its operations: one poll
// of the inputs (the outputs written first where asked) and the writes of its outputs.
// The board's core defines its descriptor (kBoard) and the registry lists it. Plain C++.
#pragma once

#include <array>
#include <optional>
#include <string_view>

class SerialLine;
namespace framing {
class FramedLine;
}

namespace board {

// One poll of the inputs.
struct IoReading {
    std::array<int, 4> words{};        // the analog inputs as read; a missing answer made part of a word
    std::array<double, 4> volts{};     // the words in volts, as the panel shows them
    int digitalInputs = -1;            // as read: 0..255, or the line's no-data value
    // How many inputs, analog ones first and the digital byte last, are the board's own:
    // those whose answers all came before the first one missing (words.size() + 1 when all).
    int inStep = 0;
    bool complete = false;             // every answer came, and nothing after them
    bool analogInStep(int input) const { return input < inStep; }
    bool digitalInStep() const { return inStep > int(words.size()); }
};

enum class AnalogOutput { A, B };

struct IoBoard {
    std::string_view name;       // "varo": on the command line and in configurations
    std::string_view lineMode;   // the mode string after the port's name: ":19200,N,8,1"
    int readTimeoutMs;           // the read time-out the panel sets
    int pollIntervalMs;          // from one poll of the panel to the next
    // One poll: the digital outputs first when given, then every input.
    IoReading (*poll)(framing::FramedLine &line, std::optional<int> digitalOutputs);
    void (*writeDigital)(SerialLine &line, int value);
    void (*writeAnalog)(SerialLine &line, AnalogOutput output, int value);
};

} // namespace board
