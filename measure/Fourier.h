// The amplitude spectrum of one channel over its samples, and its largest peak.
//
//   channelSpectrum(samples, secondsPerSample, WindowFunction::Hann)
//     -> nullopt with fewer than kMinimumSpectrumSamples samples with data, else
//        binHertz   spacing of the bins: 1 / (samples analysed × seconds per sample)
//        dbfs[k]    level of bin k = 0 .. n/2 in dB relative to a full-scale sine (a sine
//                   from 0 to 255 reads 0 dBFS whatever the window), kFloorDbfs at least
//        peak       the largest component (DC aside): frequency and level, refined
//                   between the bins; nullopt for a channel without variation
//   spectralPeak(samples, secondsPerSample, window) -> the same peak alone
//
// Samples with no data (-1) are skipped: the span from the first to the last sample with
// data is analysed, gaps inside it bridged by straight lines. The mean is removed, the
// window applied, and the real FFT taken with an FFTW plan kept for that length, so that
// repeated spectra of one record length cost no planning.
#pragma once

#include "measure/WindowFunction.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace measure {

inline constexpr double kFullScaleAmplitude = 127.5;   // a sine from 0 to 255
inline constexpr double kFloorDbfs = -200;             // the level of an empty bin
inline constexpr int kMinimumSpectrumSamples = 8;

struct SpectralPeak {
    double hertz = 0;
    double dbfs = 0;
};

struct ChannelSpectrum {
    int samples = 0;                  // samples analysed, gaps included
    double binHertz = 0;
    std::vector<double> dbfs;         // samples / 2 + 1 bins from 0 Hz
    std::optional<SpectralPeak> peak;
};

std::optional<ChannelSpectrum> channelSpectrum(std::span<const std::int32_t> samples,
                                               double secondsPerSample,
                                               WindowFunction window = kDefaultWindow);

std::optional<SpectralPeak> spectralPeak(std::span<const std::int32_t> samples,
                                         double secondsPerSample,
                                         WindowFunction window = kDefaultWindow);

// Whether this program can take spectra (on Linux they come from a module that may be
// missing); when not, the reason. Where it cannot, the two above give nullopt.
bool spectraAvailable(std::string &whyNot);

} // namespace measure
