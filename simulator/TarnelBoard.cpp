// The simulated Tarnel scope board.
//
// Request (host to board): 0xAA, control byte. Control byte: bit 0 two channels, bits 1-2
// trigger source (0 A, 2 B, 4 external), bit 3 falling edge, bits 4-7 timebase 0..11.
// Reply: threshold byte, 2050 samples of channel A, then 2050 of B when bit 0 is set.
// The board records for 2050 sample times of the timebase before it answers.
//
// Both signals keep their period in samples at every timebase, so a window of 500
// samples always shows a few periods. The trigger channel (A for the external input)
// crosses the threshold on the chosen edge at sample kTriggerSample; the other channel
// runs on by a little from one record to the next, as a free-running signal would.
#include "simulator/TarnelBoard.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr std::uint8_t kRequestStart = 0xAA;
constexpr int kBaud = 38400;
constexpr int kSamples = 2050;
constexpr int kThreshold = 128;
constexpr int kTriggerSample = 20;

constexpr int kSinePeriod = 125;       // samples; 4 periods in 500
constexpr double kSineAmplitude = 100;
constexpr int kSquarePeriod = 200;     // samples; 2.5 periods in 500
constexpr int kSquareHigh = 198;
constexpr int kSquareLow = 58;
constexpr int kFreeRunStep = 37;       // samples the free channel moves on per record

// Time per sample of each timebase, in nanoseconds.
constexpr std::array<std::int64_t, 12> kSampleTimeNs{
    1'000, 2'000, 4'000, 8'000, 25'000, 50'000, 100'000,
    312'500, 625'000, 1'250'000, 2'500'000, 3'125'000,
};

enum class Source { A, B, External, Invalid };

struct Request {
    bool twoChannels;
    Source source;
    bool falling;
    int timebase;
};

Request decode(std::uint8_t control)
{
    static constexpr Source sources[4] = {Source::A, Source::B, Source::External, Source::Invalid};
    return {(control & 0x01) != 0, sources[(control >> 1) & 0x03], (control & 0x08) != 0,
            control >> 4};
}

bool valid(const Request &request)
{
    return request.source != Source::Invalid && request.timebase < int(kSampleTimeNs.size());
}

// Sample i of a sine that rises through the threshold between samples shift - 1 and
// shift (falls, when inverted).
std::uint8_t sineSample(int i, int shift, bool inverted)
{
    const double phase = 2 * std::numbers::pi * (i - shift + 0.5) / kSinePeriod;
    const double swing = kSineAmplitude * std::sin(phase);
    return std::uint8_t(std::lround(kThreshold + (inverted ? -swing : swing)));
}

// Sample i of a square wave that steps up between samples shift - 1 and shift (down,
// when inverted).
std::uint8_t squareSample(int i, int shift, bool inverted)
{
    const int position = ((i - shift) % kSquarePeriod + kSquarePeriod) % kSquarePeriod;
    const bool high = (position < kSquarePeriod / 2) != inverted;
    return high ? kSquareHigh : kSquareLow;
}

class TarnelBoard : public BoardModel {
public:
    int baud() const override { return kBaud; }

    BoardReply receive(std::uint8_t byte) override
    {
        if (!m_requestStarted) {
            // Anything but a request start is noise on the line.
            m_requestStarted = byte == kRequestStart;
            return {};
        }
        m_requestStarted = false;
        const Request request = decode(byte);
        if (!valid(request))
            return {};
        return record(request);
    }

private:
    BoardReply record(const Request &request)
    {
        const bool triggerOnB = request.source == Source::B;
        const int freeShift = kTriggerSample + m_freeRun;
        const int shiftA = triggerOnB ? freeShift : kTriggerSample;
        const int shiftB = triggerOnB ? kTriggerSample : freeShift;
        const bool invertA = !triggerOnB && request.falling;
        const bool invertB = triggerOnB && request.falling;
        // Both periods divide the modulus, so the phases run on without a jump.
        m_freeRun = (m_freeRun + kFreeRunStep) % (kSinePeriod * kSquarePeriod);

        BoardReply reply;
        reply.delay = std::chrono::ceil<std::chrono::milliseconds>(
            std::chrono::nanoseconds(kSamples * kSampleTimeNs[request.timebase]));
        reply.bytes.reserve(1 + 2 * kSamples);
        reply.bytes.push_back(kThreshold);
        for (int i = 0; i < kSamples; ++i)
            reply.bytes.push_back(sineSample(i, shiftA, invertA));
        if (request.twoChannels)
            for (int i = 0; i < kSamples; ++i)
                reply.bytes.push_back(squareSample(i, shiftB, invertB));
        return reply;
    }

    bool m_requestStarted = false;
    int m_freeRun = 0;   // samples the free channel has moved on so far
};

} // namespace

std::unique_ptr<BoardModel> makeTarnelBoard(std::ostream &)
{
    return std::make_unique<TarnelBoard>();
}
