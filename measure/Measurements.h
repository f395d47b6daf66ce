// Measurements of one channel over a span of samples, in sample units; samples equal to
// the no-data value (-1) are skipped.
//
//   measureChannel(samples) -> nullopt when the span holds no sample with data, else
//     minimum, maximum, peakToPeak, mean, rms (about the mean), periodSamples and
//     dutyPercent (nullopt without a full period), riseSamples and fallSamples (nullopt
//     without such an edge).
//   periodSeconds(m, secondsPerSample), frequencyHertz(m, secondsPerSample) -> nullopt
//     where the period is.
//
// Period: crossings of the mid level (minimum + maximum) / 2 with a hysteresis of 10 % of
// peak-to-peak (a crossing counts once the signal has gone 5 % beyond the mid level on
// the far side after being 5 % beyond it on the near side), placed between two samples by
// linear interpolation, averaged over all full periods of both directions.
// Duty cycle: the share of the full periods from the first crossing on that lies between
// a rising and the next falling crossing.
// Rise and fall time: from the last passage through 10 % of the swing (minimum to maximum)
// to the passage through 90 % (falling: 90 % to 10 %), averaged over every such edge.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace measure {

inline constexpr std::int32_t kNoData = -1;
inline constexpr double kHysteresisFraction = 0.10;
inline constexpr double kEdgeLowFraction = 0.10;
inline constexpr double kEdgeHighFraction = 0.90;

struct ChannelMeasurements {
    int count = 0;                        // samples with data
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t peakToPeak = 0;
    double mean = 0;
    double rms = 0;                       // of the deviation from the mean
    std::optional<double> periodSamples;  // in sample intervals
    std::optional<double> dutyPercent;
    std::optional<double> riseSamples;    // in sample intervals
    std::optional<double> fallSamples;
};

std::optional<ChannelMeasurements> measureChannel(std::span<const std::int32_t> samples);

std::optional<double> periodSeconds(const ChannelMeasurements &m, double secondsPerSample);
std::optional<double> frequencyHertz(const ChannelMeasurements &m, double secondsPerSample);

} // namespace measure
