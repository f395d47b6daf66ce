// Minimum, maximum, mean and the period from mid-level crossings with hysteresis.
#include "Measurements.h"

#include <vector>

namespace measure {
namespace {

// Rising and falling crossing positions (fractional sample indexes) of the mid level.
struct Crossings {
    std::vector<double> rising;
    std::vector<double> falling;
};

Crossings crossings(std::span<const std::int32_t> samples, double mid, double band)
{
    const double low = mid - band / 2;
    const double high = mid + band / 2;
    enum class Side { Unknown, Low, High } side = Side::Unknown;
    Crossings found;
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
                found.falling.push_back(fallingAt);
            side = Side::Low;
        } else if (value >= high) {
            if (side == Side::Low)
                found.rising.push_back(risingAt);
            side = Side::High;
        }
    }
    return found;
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
    if (m.peakToPeak == 0)
        return m;

    const double mid = (m.minimum + m.maximum) / 2.0;
    const Crossings found = crossings(samples, mid, kHysteresisFraction * m.peakToPeak);
    double span = 0;
    int periods = 0;
    for (const auto *direction : {&found.rising, &found.falling})
        if (direction->size() >= 2) {
            span += direction->back() - direction->front();
            periods += int(direction->size()) - 1;
        }
    if (periods > 0)
        m.periodSamples = span / periods;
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
