// Levels, the period and duty cycle from mid-level crossings with hysteresis, and the
// 10 %–90 % edge times.
#include "measure/Measurements.h"

#include <cmath>
#include <vector>

namespace measure {
namespace {

// A passage through the mid level, at a fractional sample index.
struct Crossing {
    double at;
    bool rising;
};

// The crossings in the order they happen; rising and falling ones alternate.
std::vector<Crossing> crossings(std::span<const std::int32_t> samples, double mid, double band)
{
    const double low = mid - band / 2;
    const double high = mid + band / 2;
    enum class Side { Unknown, Low, High } side = Side::Unknown;
    std::vector<Crossing> found;
    // The last passage through the mid level in each direction; it becomes a crossing once
    // the signal reaches the far side of the band, so noise around the mid level counts once.
    double risingAt = 0;
    double fallingAt = 0;
    int previous = -1;
    for (int i = 0; i < int(samples.size()); ++i) {
        const double value = samples[i];
        if (samples[i] == kNoData)
            continue;
        if (previous >= 0) {
            const double before = samples[previous];
            const double at = previous + (mid - before) / (value - before) * (i - previous);
            if (before < mid && value >= mid)
                risingAt = at;
            if (before > mid && value <= mid)
                fallingAt = at;
        }
        previous = i;
        if (value <= low) {
            if (side == Side::High)
                found.push_back({fallingAt, false});
            side = Side::Low;
        } else if (value >= high) {
            if (side == Side::Low)
                found.push_back({risingAt, true});
            side = Side::High;
        }
    }
    return found;
}

// Averaged over all full periods of both directions.
std::optional<double> period(const std::vector<Crossing> &found)
{
    double span = 0;
    int periods = 0;
    for (const bool rising : {true, false}) {
        const Crossing *first = nullptr, *last = nullptr;
        int count = 0;
        for (const Crossing &c : found)
            if (c.rising == rising) {
                if (!first)
                    first = &c;
                last = &c;
                ++count;
            }
        if (count >= 2) {
            span += last->at - first->at;
            periods += count - 1;
        }
    }
    if (periods == 0)
        return std::nullopt;
    return span / periods;
}

// Over the full periods from the first crossing to the last one of the same direction.
std::optional<double> dutyPercent(const std::vector<Crossing> &found)
{
    const int count = int(found.size());
    // Crossings alternate: the last of the first one's direction has an even index.
    const int last = count % 2 == 1 ? count - 1 : count - 2;
    if (last < 2)
        return std::nullopt;
    double high = 0;
    for (int i = 0; i < last; ++i)
        if (found[std::size_t(i)].rising)
            high += found[std::size_t(i) + 1].at - found[std::size_t(i)].at;
    return 100 * high / (found[std::size_t(last)].at - found[0].at);
}

struct EdgeTimes {
    std::optional<double> rise;
    std::optional<double> fall;
};

// Each rising edge runs from the last upward passage through `low` to the upward passage
// through `high` after it; falling edges the other way. An edge that began before the
// first sample with data does not count.
EdgeTimes edgeTimes(std::span<const std::int32_t> samples, double low, double high)
{
    // Where the current edges began; a negative index while none has.
    double leftLow = -1, leftHigh = -1;
    double riseTotal = 0, fallTotal = 0;
    int rises = 0, falls = 0;
    int previous = -1;
    for (int i = 0; i < int(samples.size()); ++i) {
        if (samples[i] == kNoData)
            continue;
        if (previous >= 0) {
            const double before = samples[previous], value = samples[i];
            const auto at = [&](double level) {
                return previous + (level - before) / (value - before) * (i - previous);
            };
            if (before < low && value >= low)
                leftLow = at(low);
            if (before > high && value <= high)
                leftHigh = at(high);
            if (before < high && value >= high && leftLow >= 0) {
                riseTotal += at(high) - leftLow;
                ++rises;
                leftLow = -1;
            }
            if (before > low && value <= low && leftHigh >= 0) {
                fallTotal += at(low) - leftHigh;
                ++falls;
                leftHigh = -1;
            }
        }
        previous = i;
    }
    EdgeTimes times;
    if (rises > 0)
        times.rise = riseTotal / rises;
    if (falls > 0)
        times.fall = fallTotal / falls;
    return times;
}

} // namespace

std::optional<ChannelMeasurements> measureChannel(std::span<const std::int32_t> samples)
{
    ChannelMeasurements m;
    double sum = 0;
    for (const std::int32_t value : samples) {
        if (value == kNoData)
            continue;
        if (m.count == 0 || value < m.minimum)
            m.minimum = value;
        if (m.count == 0 || value > m.maximum)
            m.maximum = value;
        sum += value;
        ++m.count;
    }
    if (m.count == 0)
        return std::nullopt;
    m.peakToPeak = m.maximum - m.minimum;
    m.mean = sum / m.count;
    double squares = 0;
    for (const std::int32_t value : samples)
        if (value != kNoData)
            squares += (value - m.mean) * (value - m.mean);
    m.rms = std::sqrt(squares / m.count);
    if (m.peakToPeak == 0)
        return m;

    const double mid = (m.minimum + m.maximum) / 2.0;
    const std::vector<Crossing> found = crossings(samples, mid, kHysteresisFraction * m.peakToPeak);
    m.periodSamples = period(found);
    m.dutyPercent = dutyPercent(found);
    const EdgeTimes edges = edgeTimes(samples, m.minimum + kEdgeLowFraction * m.peakToPeak,
                                      m.minimum + kEdgeHighFraction * m.peakToPeak);
    m.riseSamples = edges.rise;
    m.fallSamples = edges.fall;
    return m;
}

std::optional<double> periodSeconds(const ChannelMeasurements &m, double secondsPerSample)
{
    if (!m.periodSamples)
        return std::nullopt;
    return *m.periodSamples * secondsPerSample;
}

std::optional<double> frequencyHertz(const ChannelMeasurements &m, double secondsPerSample)
{
    const auto period = periodSeconds(m, secondsPerSample);
    if (!period || *period <= 0)
        return std::nullopt;
    return 1.0 / *period;
}

} // namespace measure
