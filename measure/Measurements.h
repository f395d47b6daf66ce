// Measurements of one channel over a span of samples, in sample units; samples equal to
// the no-data value (-1) are skipped.
//
//   measureChannel(samples) -> nullopt when the span holds no sample with data, else
//     minimum, maximum, peakToPeak, mean and periodSamples (nullopt when fewer than two
//     crossings of the mid level in the same direction).
//   periodSeconds(m, secondsPerSample), frequencyHertz(m, secondsPerSample) -> nullopt
//     where the period is.
//
// Period: crossings of the mid level (minimum + maximum) / 2 with a hysteresis of 10 % of
// peak-to-peak (a crossing counts once the signal has gone 5 % beyond the mid level on
// the far side after being 5 % beyond it on the near side), placed between two samples by
// linear interpolation, averaged over all full periods of both directions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace measure {

inline constexpr std::int32_t kNoData = -1;
inline constexpr double kHysteresisFraction = 0.10;

struct ChannelMeasurements {
    int count = 0;                        // samples with data
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t peakToPeak = 0;
    double mean = 0;
    std::optional<double> periodSamples;  // in sample intervals
};

std::optional<ChannelMeasurements> measureChannel(std::span<const std::int32_t> samples);

std::optional<double> periodSeconds(const ChannelMeasurements &m, double secondsPerSample);
std::optional<double> frequencyHertz(const ChannelMeasurements &m, double secondsPerSample);

} // namespace measure
