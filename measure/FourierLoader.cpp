// The functions of Fourier.h through the spectrum's module, loaded the first time a
// spectrum is taken.
#include "FourierModule.h"

#include "ProgramModule.h"

#include <cstdio>

namespace measure {
namespace {

struct FourierModule {
    ChannelSpectrumEntry channelSpectrum = nullptr;
    SpectralPeakEntry spectralPeak = nullptr;
};

// A module that does not load leaves the programs without spectra (no figure, as for a
// record too short for one), said once on standard error.
const FourierModule &fourierModule()
{
    static const FourierModule module = [] {
        FourierModule loaded;
        std::string whyNot;
        loaded.channelSpectrum = reinterpret_cast<ChannelSpectrumEntry>(
            modules::entryPoint(kFourierModule, kChannelSpectrumEntry, whyNot));
        if (loaded.channelSpectrum)
            loaded.spectralPeak = reinterpret_cast<SpectralPeakEntry>(
                modules::entryPoint(kFourierModule, kSpectralPeakEntry, whyNot));
        if (!loaded.spectralPeak) {
            loaded.channelSpectrum = nullptr;
            std::fprintf(stderr, "spectra are not available: %s\n", whyNot.c_str());
        }
        return loaded;
    }();
    return module;
}

} // namespace

std::optional<ChannelSpectrum> channelSpectrum(std::span<const std::int32_t> samples,
                                               double secondsPerSample, WindowFunction window)
{
    std::optional<ChannelSpectrum> result;
    if (const auto entry = fourierModule().channelSpectrum)
        entry(samples, secondsPerSample, window, result);
    return result;
}

std::optional<SpectralPeak> spectralPeak(std::span<const std::int32_t> samples,
                                         double secondsPerSample, WindowFunction window)
{
    std::optional<SpectralPeak> result;
    if (const auto entry = fourierModule().spectralPeak)
        entry(samples, secondsPerSample, window, result);
    return result;
}

} // namespace measure
