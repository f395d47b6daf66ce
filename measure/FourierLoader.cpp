// The functions of Fourier.h through the spectrum's module, loaded the first time a
// spectrum is taken.
#include "measure/FourierModule.h"
#include "modules/ProgramModule.h"

namespace measure {
namespace {

struct FourierModule {
    ChannelSpectrumEntry channelSpectrum = nullptr;
    SpectralPeakEntry spectralPeak = nullptr;
    std::string whyNot;   // when it did not load
};

const FourierModule &fourierModule()
{
    static const FourierModule module = [] {
        const auto spectrum = modules::entry<ChannelSpectrumEntry>(kFourierModule, kChannelSpectrumEntry);
        const auto peak = modules::entry<SpectralPeakEntry>(kFourierModule, kSpectralPeakEntry);
        if (!spectrum.function || !peak.function)
            return FourierModule{nullptr, nullptr, spectrum.function ? peak.whyNot : spectrum.whyNot};
        return FourierModule{spectrum.function, peak.function, {}};
    }();
    return module;
}

// Calls `entry` and gives back what it gave. Without the module there is no spectrum (no
// figure, as for a record too short for one); spectraAvailable says why, for the callers
// that tell the user.
template <typename Result, typename Entry>
std::optional<Result> through(Entry entry, std::span<const std::int32_t> samples, double secondsPerSample,
                              WindowFunction window)
{
    std::optional<Result> result;
    if (entry)
        entry(samples, secondsPerSample, window, result);
    return result;
}

} // namespace

std::optional<ChannelSpectrum> channelSpectrum(std::span<const std::int32_t> samples,
                                               double secondsPerSample, WindowFunction window)
{
    return through<ChannelSpectrum>(fourierModule().channelSpectrum, samples, secondsPerSample, window);
}

std::optional<SpectralPeak> spectralPeak(std::span<const std::int32_t> samples,
                                         double secondsPerSample, WindowFunction window)
{
    return through<SpectralPeak>(fourierModule().spectralPeak, samples, secondsPerSample, window);
}

bool spectraAvailable(std::string &whyNot)
{
    whyNot = fourierModule().whyNot;
    return fourierModule().channelSpectrum != nullptr;
}

} // namespace measure
