// The spectrum figures of scope_bench: both channels of a Tarnel-sized and a Borvis-sized
// record, the FFTW plan of each length made once and reused, as after every capture.
#include "bench/BenchTiming.h"
#include "bench/ScopeBenches.h"
#include "measure/Fourier.h"
#include "measure/Quantities.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRuns = 200;

// Samples swing by 100 around 128, so they lie between 28 and 228. The period is counted in
// samples and need not divide the count: 2050 samples at period 125 hold 16.4 periods.
std::vector<std::int32_t> sine(int count, double period)
{
    std::vector<std::int32_t> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(std::int32_t(std::lround(128 + 100 * std::sin(2 * std::numbers::pi * i / period))));
    return samples;
}

void benchLength(const char *board, int count, double secondsPerSample)
{
    const std::vector<std::int32_t> a = sine(count, 125), b = sine(count, 200);
    // Results are added to a volatile, so the compiler cannot drop the measured work as unused.
    volatile double sink = 0;
    // medianMicroseconds makes one untimed run first, which keeps the cost of the first call out
    // of the median.
    const double spectraUs = bench::medianMicroseconds(kRuns, [&] {
        for (const auto *samples : {&a, &b}) {
            const auto spectrum = measure::channelSpectrum(*samples, secondsPerSample);
            // A missing spectrum or peak ends the benchmark, since the time of a failed call would
            // pass for a fast one.
            if (!spectrum || !spectrum->peak)
                throw std::runtime_error("no spectrum");
            sink = sink + spectrum->peak->hertz;
        }
    });
    const double measureUs = bench::medianMicroseconds(kRuns, [&] {
        for (const auto *samples : {&a, &b})
            sink = sink + measure::channelValues(*samples, secondsPerSample)[0].value_or(0);
    });
    // One timed run covers both channels, hence the half.
    std::printf("  spectrum with its peak, %d samples, median of %d: %.1f us per channel "
                "(target < 1000 us)\n", count, kRuns, spectraUs / 2);
    std::printf("  all measurements of %s's record (%d samples), median of %d: %.1f us per channel\n",
                board, count, kRuns, measureUs / 2);
}

} // namespace

void runSpectrumBench()
{
    std::printf("Spectrum (Hann, plan reused)\n");
    benchLength("Tarnel", 2050, 1e-6);
    // 451 samples 50/15 µs apart span about 1.5 ms, against 2.05 ms for the longer record.
    benchLength("Borvis", 451, 50e-6 / 15);
}
