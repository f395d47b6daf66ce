#include "simulator/BorvisBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace {

// The delay words the board knows and the time per division each selects.
struct TimebaseEntry {
    int delayWord;
    long long divisionUs;
};
constexpr std::array<TimebaseEntry, 10> kTimebases{{
    {0, 50},      {3, 100},      {9, 200},      {25, 500},     {52, 1000},
    {106, 2000},  {272, 5000},   {555, 10000},  {1120, 20000}, {2200, 50000},
}};

enum class Shape { Sine, Triangle };

// A periodic test signal in sample units.
struct Signal {
    Shape shape;
    double frequencyHz;
    double low, high;

    double period() const { return 1.0 / frequencyHz; }

    double at(double timeS) const
    {
        double phase = std::fmod(timeS * frequencyHz, 1.0);
        if (phase < 0)
            phase += 1.0;
        double unit;   // 0..1
        if (shape == Shape::Sine)
            unit = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * phase);
        else
            unit = phase < 0.5 ? 2 * phase : 2 - 2 * phase;
        return low + (high - low) * unit;
    }

    // A time within the first period at which the signal passes `level` going up
    // (rising) or down; none when the level lies outside its swing.
    std::optional<double> crossing(double level, bool rising) const
    {
        const double unit = (level - low) / (high - low);
        if (unit < 0 || unit > 1)
            return std::nullopt;
        double phase;
        if (shape == Shape::Sine) {
            // 0.5 + 0.5 sin(2 pi p) = unit; asin gives the rising side.
            const double angle = std::asin(2 * unit - 1);
            phase = (rising ? angle : std::numbers::pi - angle) / (2 * std::numbers::pi);
        } else {
            phase = rising ? unit / 2 : 1 - unit / 2;
        }
        if (phase < 0)
            phase += 1.0;
        return phase * period();
    }
};

constexpr Signal kChannelA{Shape::Sine, 2000.0, 38.0, 218.0};
constexpr Signal kChannelB{Shape::Triangle, 700.0, 30.0, 190.0};

std::uint8_t sampleByte(double value)
{
    return std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

std::chrono::microseconds BorvisBoard::divisionTime(int delayWord)
{
    const auto nearest = std::min_element(kTimebases.begin(), kTimebases.end(),
        [delayWord](const TimebaseEntry &a, const TimebaseEntry &b) {
            return std::abs(a.delayWord - delayWord) < std::abs(b.delayWord - delayWord);
        });
    return std::chrono::microseconds(nearest->divisionUs);
}

BoardReply BorvisBoard::receive(std::uint8_t byte)
{
    if (m_received == 0 && byte != kStart)
        return {};
    // A control byte with its top bits set cannot be one: a new start, or noise.
    if (m_received == 1 && (byte & 0xE0) != 0) {
        m_received = byte == kStart ? 1 : 0;
        return {};
    }
    m_request[m_received++] = byte;
    if (m_received < kRequestBytes)
        return {};
    m_received = 0;
    return capture();
}

BoardReply BorvisBoard::capture()
{
    const std::uint8_t control = m_request[1];
    const bool rising = (control & 0x01) == 0;
    const int source = control & 0x06;   // 0 A, 2 B, 4 external (channel A's signal)
    const double level = m_request[2];
    const int delayWord = m_request[3] * 256 + m_request[4];

    const std::chrono::microseconds division = divisionTime(delayWord);
    const double sampleS = std::chrono::duration<double>(division).count() / kSamplesPerDivision;
    const Signal &trigger = source == 2 ? kChannelB : kChannelA;

    double startS;
    const std::optional<double> crossingS = trigger.crossing(level, rising);
    if (crossingS) {
        startS = *crossingS - kTriggerSample * sampleS;
    } else {
        // Nothing to trigger on: record from wherever the signals are, and let the next
        // record start somewhere else, as an untriggered scope rolls.
        startS = m_freeRunStartS;
        m_freeRunStartS += 0.37 * kSamples * sampleS;
    }

    BoardReply reply;
    reply.delay = std::chrono::round<std::chrono::milliseconds>(division * kDivisions);
    reply.bytes.reserve(kReplyBytes);
    reply.bytes.push_back(crossingS ? 1 : 0);
    for (const Signal *channel : {&kChannelA, &kChannelB})
        for (int k = 0; k < kSamples; ++k)
            reply.bytes.push_back(sampleByte(channel->at(startS + k * sampleS)));
    return reply;
}

std::unique_ptr<BoardModel> makeBorvisBoard(std::ostream &)
{
    return std::make_unique<BorvisBoard>();
}
