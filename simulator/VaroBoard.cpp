/*
 * Turns the bytes a host sends into latched outputs and input readings, one byte at a time.
 * receive() is a small state machine: m_awaiting says whether a byte is a new command, the value
 * belonging to the previous one, or the request for a word's low half, and command() sets the
 * state the next byte meets. Readings are computed from the clock unless control() has stored a
 * held value in the atomics, which may happen on another thread while bytes are being answered.
 * Output writes end in the latch functions, which report changes to the stream.
 */
#include "simulator/VaroBoard.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

constexpr std::uint8_t kWriteDout = 16, kReadDin = 32, kReadAinByte = 48, kReadAinWord = 56,
                       kWriteAout = 64, kLowByteRequest = 1;
constexpr int kAnalogInputs = 4, kAnalogOutputs = 2;
constexpr int kAinMax = 1023;
constexpr long kRampStepMs = 10;        // input A climbs one step per 10 ms: 10.24 s a sweep
// Index 0 is a filler: analogInput() returns the ramp for input 0 before it divides by a period.
constexpr long kSinePeriodMs[kAnalogInputs] = {0, 8000, 5000, 13000};
constexpr long kRunningBitStepMs = 250;
constexpr const char *kAoutNames[kAnalogOutputs] = {"AoutA", "AoutB"};

std::string bits(int byte)
{
    std::string text;
    for (int bit = 7; bit >= 0; --bit)
        text += (byte >> bit & 1) ? '1' : '0';
    return text;
}

// 0.02 V per step, two decimals: 255 -> "5.10".
std::string volts(int value)
{
    const int hundredths = value * 2;
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
    return text;
}

VaroBoard::Clock steadyClockFromNow()
{
    const auto start = std::chrono::steady_clock::now();
    return [start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    };
}

} // namespace

VaroBoard::VaroBoard(std::ostream &out, Clock clock)
    : m_out(out), m_clock(clock ? std::move(clock) : steadyClockFromNow())
{
}

int VaroBoard::analogInput(int input, std::chrono::milliseconds sincePowerOn)
{
    const long ms = long(sincePowerOn.count());
    if (input == 0)
        return int(ms / kRampStepMs % (kAinMax + 1));
    const double phase = 2 * std::numbers::pi * double(ms % kSinePeriodMs[input]) / double(kSinePeriodMs[input]);
    // Swings over the full 0..1023: input B at 2000 ms is a quarter through its 8000 ms, sine 1,
    // so 1023. At phase 0 the 511.5 rounds up to 512.
    return int(std::lround((kAinMax / 2.0) * (1 + std::sin(phase))));
}

int VaroBoard::digitalInputs(std::chrono::milliseconds sincePowerOn)
{
    // At 1000 ms bit 4 is set, giving 16; at 2000 ms the run starts again at bit 0.
    return 1 << (sincePowerOn.count() / kRunningBitStepMs % 8);
}

BoardReply VaroBoard::receive(std::uint8_t byte)
{
    switch (m_awaiting) {
    case Awaiting::DoutValue:
        // Reset before the value is used, so the byte is data whatever it is: a 16 after a 16 sets
        // the outputs to 16 and starts no new command.
        m_awaiting = Awaiting::Command;
        latchDout(byte);
        return {};
    case Awaiting::AoutValue:
        m_awaiting = Awaiting::Command;
        latchAout(m_aoutPending, byte);
        return {};
    case Awaiting::LowByteRequest:
        m_awaiting = Awaiting::Command;
        if (byte == kLowByteRequest)
            return {{}, {std::uint8_t(m_lowBytePending)}};
        // The host gave up on the low byte: this is its next command.
        return command(byte);
    case Awaiting::Command:
        break;
    }
    return command(byte);
}

BoardReply VaroBoard::command(std::uint8_t byte)
{
    const auto now = m_clock();
    if (byte == kWriteDout) {
        m_awaiting = Awaiting::DoutValue;
    } else if (byte == kWriteAout || byte == kWriteAout + 1) {
        m_aoutPending = byte - kWriteAout;
        m_awaiting = Awaiting::AoutValue;
    } else if (byte == kReadDin) {
        // Loaded once: a control line arriving between the test and the use could otherwise let
        // kMoving itself go out as 255.
        const int held = m_heldDin;
        return {{}, {std::uint8_t(held == kMoving ? digitalInputs(now) : held)}};
    } else if (byte >= kReadAinByte && byte < kReadAinByte + kAnalogInputs) {
        return {{}, {std::uint8_t(ain(byte - kReadAinByte, now) >> 2)}};
    } else if (byte >= kReadAinWord && byte < kReadAinWord + kAnalogInputs) {
        // Both halves come from this one reading, so an input that moves in between cannot mix two
        // values. 700 goes out as 2, then 188.
        const int word = ain(byte - kReadAinWord, now);
        m_lowBytePending = word & 0xFF;
        m_awaiting = Awaiting::LowByteRequest;
        return {{}, {std::uint8_t(word >> 8)}};
    }
    // Any other byte (a stray 1 among them) is ignored.
    return {};
}

int VaroBoard::ain(int input, std::chrono::milliseconds now) const
{
    const int held = m_heldAin[std::size_t(input)];
    return held == kMoving ? analogInput(input, now) : held;
}

// "din 5" (0..255), "ain a 700" (input a..d, 0..1023), "din run", "ain a run".
std::optional<std::string> VaroBoard::control(std::string_view line)
{
    const auto number = [](std::string_view text, int high) -> std::optional<int> {
        if (text == "run")
            return kMoving;
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The end check refuses trailing text such as "5x", and the sign check keeps a typed -1
        // from passing as kMoving.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > high)
            return std::nullopt;
        return value;
    };
    if (line.starts_with("din ")) {
        if (const std::optional<int> value = number(line.substr(4), 255)) {
            m_heldDin = *value;
            return std::nullopt;
        }
    } else if (line.size() > 6 && line.starts_with("ain ") && line[4] >= 'a' && line[4] <= 'd' && line[5] == ' ') {
        if (const std::optional<int> value = number(line.substr(6), kAinMax)) {
            m_heldAin[std::size_t(line[4] - 'a')] = *value;
            return std::nullopt;
        }
    }
    return "not a control line of varo (din 0..255|run, ain a..d 0..1023|run): " + std::string(line);
}

void VaroBoard::latchDout(int value)
{
    // An empty optional equals no number, so a first write of 0 is still reported.
    if (m_dout == value)
        return;
    m_dout = value;
    m_out << "Dout " << bits(value) << std::endl;
}

void VaroBoard::latchAout(int output, int value)
{
    if (m_aout[output] == value)
        return;
    m_aout[output] = value;
    m_out << kAoutNames[output] << ' ' << value << " = " << volts(value) << " V" << std::endl;
}

std::unique_ptr<BoardModel> makeVaroBoard(std::ostream &out)
{
    return std::make_unique<VaroBoard>(out);
}
