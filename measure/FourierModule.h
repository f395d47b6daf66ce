// The spectrum's module (Linux): the functions of Fourier.h behind its entry points, so
// that FFTW is loaded only when a program first takes a spectrum.
#pragma once

#include "measure/Fourier.h"

namespace measure {

inline constexpr const char *kFourierModule = "libboardhost-fourier.so";
inline constexpr const char *kChannelSpectrumEntry = "boardhostChannelSpectrum";
inline constexpr const char *kSpectralPeakEntry = "boardhostSpectralPeak";

// channelSpectrum and spectralPeak, their results given back through the last argument.
using ChannelSpectrumEntry = void (*)(std::span<const std::int32_t> samples, double secondsPerSample,
                                      WindowFunction window, std::optional<ChannelSpectrum> &result);
using SpectralPeakEntry = void (*)(std::span<const std::int32_t> samples, double secondsPerSample,
                                   WindowFunction window, std::optional<SpectralPeak> &result);

} // namespace measure
