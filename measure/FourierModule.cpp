// The spectrum's module: its entry points, the only names it shows.
#include "measure/FourierModule.h"

#include <type_traits>

using measure::ChannelSpectrum;
using measure::SpectralPeak;
using measure::WindowFunction;

extern "C" __attribute__((visibility("default"))) void
boardhostChannelSpectrum(std::span<const std::int32_t> samples, double secondsPerSample,
                         WindowFunction window, std::optional<ChannelSpectrum> &result)
{
    result = measure::channelSpectrum(samples, secondsPerSample, window);
}

extern "C" __attribute__((visibility("default"))) void
boardhostSpectralPeak(std::span<const std::int32_t> samples, double secondsPerSample,
                      WindowFunction window, std::optional<SpectralPeak> &result)
{
    result = measure::spectralPeak(samples, secondsPerSample, window);
}

// The loader looks the entry points up by name: the two sides must agree.
static_assert(std::is_same_v<decltype(&boardhostChannelSpectrum), measure::ChannelSpectrumEntry>);
static_assert(std::is_same_v<decltype(&boardhostSpectralPeak), measure::SpectralPeakEntry>);
