// The simulated VARO I/O board at 19200 baud. Wire protocol, one command byte first:
//   16 d        latch the eight digital outputs, no answer       -> prints "Dout 00000101"
//   64/65 v     set analog output A/B to v (0.02 V per step)     -> prints "AoutA 255 = 5.10 V"
//   32          answer the eight digital inputs
//   48..51      answer analog input A..D as one byte (its top eight bits)
//   56..59      answer analog input A..D as a 10-bit word: the high byte at once, the low
//               byte after the host's request byte 1
// Outputs are printed when they change (the first write always). The inputs move with
// time since power-on: a ramp on A, slow sines on B..D, one bit running across the
// digital inputs; control lines hold them instead ("din 5", "ain b 700"; "din run" and
// "ain b run" let them move again).
#pragma once

#include "simulator/BoardModel.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

class VaroBoard : public BoardModel {
public:
    static constexpr int kBaud = 19200;
    // Time since power-on; the inputs follow it. Tests pass a clock they hold still.
    using Clock = std::function<std::chrono::milliseconds()>;

    // Without a clock the board uses the steady clock from its construction.
    explicit VaroBoard(std::ostream &out, Clock clock = {});

    int baud() const override { return kBaud; }
    BoardReply receive(std::uint8_t byte) override;
    std::optional<std::string> control(std::string_view line) override;

    // The inputs at a time since power-on: analog input 0..3 (A..D) as 0..1023, and the
    // digital inputs as one byte.
    static int analogInput(int input, std::chrono::milliseconds sincePowerOn);
    static int digitalInputs(std::chrono::milliseconds sincePowerOn);

private:
    enum class Awaiting { Command, DoutValue, AoutValue, LowByteRequest };

    BoardReply command(std::uint8_t byte);
    int ain(int input, std::chrono::milliseconds now) const;
    void latchDout(int value);
    void latchAout(int output, int value);

    std::ostream &m_out;
    Clock m_clock;
    Awaiting m_awaiting = Awaiting::Command;
    int m_aoutPending = 0;         // which analog output the next byte sets
    int m_lowBytePending = 0;      // low byte of the word read in progress
    std::optional<int> m_dout;     // unknown until the host first writes it
    std::optional<int> m_aout[2];
    // Inputs held by control lines; kMoving where they follow the time.
    static constexpr int kMoving = -1;
    std::atomic<int> m_heldDin{kMoving};
    std::array<std::atomic<int>, 4> m_heldAin{kMoving, kMoving, kMoving, kMoving};
};

std::unique_ptr<BoardModel> makeVaroBoard(std::ostream &out);
