// The measurements of Measurements.h in seconds and hertz, and the spectral peak.
#include "measure/Quantities.h"

#include "measure/Fourier.h"
#include "measure/Measurements.h"

namespace measure {

// Each value is stored on its own, so one that does not exist leaves its entry empty without
// affecting the others.
ChannelValues channelValues(std::span<const std::int32_t> samples, double secondsPerSample)
{
    ChannelValues values;
    const std::optional<ChannelMeasurements> m = measureChannel(samples);
    if (!m)
        return values;
    // Scales a duration from sample intervals to seconds and passes an absent one through: 40
    // intervals at 2 µs become 80 µs.
    const auto seconds = [secondsPerSample](const std::optional<double> &inSamples) {
        return inSamples ? std::optional(*inSamples * secondsPerSample) : std::nullopt;
    };
    // The enumerator's number is the array index, the same one valueOf reads with.
    const auto set = [&values](Quantity quantity, std::optional<double> value) {
        values[std::size_t(quantity)] = value;
    };
    set(Quantity::Minimum, m->minimum);
    set(Quantity::Maximum, m->maximum);
    set(Quantity::PeakToPeak, m->peakToPeak);
    set(Quantity::Mean, m->mean);
    set(Quantity::Period, periodSeconds(*m, secondsPerSample));
    set(Quantity::Frequency, frequencyHertz(*m, secondsPerSample));
    set(Quantity::Rms, m->rms);
    set(Quantity::DutyCycle, m->dutyPercent);
    set(Quantity::RiseTime, seconds(m->riseSamples));
    set(Quantity::FallTime, seconds(m->fallSamples));
    // Taken from the spectrum, independently of the mid-level crossings behind Frequency, so the
    // two can differ; a constant channel has no peak and keeps this entry empty.
    if (const auto peak = spectralPeak(samples, secondsPerSample))
        set(Quantity::Fundamental, peak->hertz);
    return values;
}

} // namespace measure
