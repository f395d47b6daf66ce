// Spectra and peaks of synthetic records with known answers, for every window function,
// and the ordered quantities both front ends show.
#include "measure/Fourier.h"
#include "measure/Quantities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace measure;

namespace {

constexpr double kSecondsPerSample = 1e-6;
constexpr std::int32_t kNoData = -1;

// A sine of `cycles` periods over `count` samples (so `cycles` is its bin), rounded to
// whole samples as the converter gives them.
std::vector<std::int32_t> sine(int count, double cycles, double amplitude, double offset = 127.5)
{
    std::vector<std::int32_t> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(std::int32_t(std::lround(
            offset + amplitude * std::sin(2 * std::numbers::pi * cycles * i / count + 0.7))));
    return samples;
}

std::string label(WindowFunction window, int count, double bin)
{
    return std::string(windowName(window)) + ", " + std::to_string(count) + " samples, bin "
           + std::to_string(bin);
}

} // namespace

TEST(Spectrum, FullScaleSineReadsZeroDbfsAtItsFrequencyForEveryWindow)
{
    // On a bin, a quarter and half a bin beside one, and anywhere, for both record lengths.
    struct Case {
        int count;
        double bin;
    };
    const std::vector<Case> cases = {
        {2050, 64}, {2050, 100.25}, {2050, 100.5}, {2050, 37.7}, {2050, 512.35},
        {451, 30}, {451, 30.5}, {451, 12.2}, {451, 150.85},
    };
    for (const WindowFunction window : kWindowFunctions)
        for (const Case &c : cases) {
            const auto samples = sine(c.count, c.bin, 127.5);
            const auto peak = spectralPeak(samples, kSecondsPerSample, window);
            ASSERT_TRUE(peak) << label(window, c.count, c.bin);
            const double binHertz = 1 / (c.count * kSecondsPerSample);
            EXPECT_NEAR(peak->hertz / binHertz, c.bin, 0.1) << label(window, c.count, c.bin);
            EXPECT_NEAR(peak->dbfs, 0, 0.5) << label(window, c.count, c.bin);
        }
}

TEST(Spectrum, BinsAreLevelsRelativeToFullScale)
{
    // A sine of half full scale on bin 64: -6 dBFS in its bin, for every window; with the
    // rectangular window its neighbours are empty but for the rounding to whole samples,
    // with Hann they carry half the amplitude (-6 dB below the bin).
    for (const WindowFunction window : kWindowFunctions) {
        const auto spectrum = channelSpectrum(sine(2050, 64, 63.75), kSecondsPerSample, window);
        ASSERT_TRUE(spectrum);
        EXPECT_EQ(spectrum->samples, 2050);
        EXPECT_EQ(spectrum->dbfs.size(), 1026u);
        EXPECT_DOUBLE_EQ(spectrum->binHertz, 1e6 / 2050);
        EXPECT_NEAR(spectrum->dbfs[64], -6.02, 0.1) << windowName(window);
        ASSERT_TRUE(spectrum->peak);
        EXPECT_NEAR(spectrum->peak->hertz, 64 * spectrum->binHertz, 0.01 * spectrum->binHertz);
        EXPECT_NEAR(spectrum->peak->dbfs, -6.02, 0.1);
        EXPECT_LT(spectrum->dbfs[0], -100) << "mean removed";
        if (window == WindowFunction::Rect) {
            EXPECT_LT(spectrum->dbfs[63], -60);
        }
        if (window == WindowFunction::Hann) {
            EXPECT_NEAR(spectrum->dbfs[63], -6.02 - 6.02, 0.1);
        }
    }
}

TEST(Spectrum, GapsAndShortRecords)
{
    const double bin = 40.3;
    std::vector<std::int32_t> gappy = sine(2050, bin, 100);
    for (std::size_t i = 3; i < gappy.size(); i += 7)
        gappy[i] = kNoData;
    // A reply cut short: samples from 1200 on have no data; the spectrum spans 1200.
    std::vector<std::int32_t> cut = sine(2050, bin, 100);
    std::fill(cut.begin() + 1200, cut.end(), kNoData);
    // Leading no-data samples are left out too.
    std::vector<std::int32_t> late = cut;
    std::fill(late.begin(), late.begin() + 200, kNoData);

    const auto full = channelSpectrum(gappy, kSecondsPerSample);
    ASSERT_TRUE(full && full->peak);
    EXPECT_EQ(full->samples, 2050);
    EXPECT_NEAR(full->peak->hertz / full->binHertz, bin, 0.1);
    EXPECT_NEAR(full->peak->dbfs, 20 * std::log10(100 / 127.5), 0.5);

    const double hertz = bin / (2050 * kSecondsPerSample);
    for (const auto &[name, samples, length] :
         {std::tuple{"cut", cut, 1200}, std::tuple{"late", late, 1000}}) {
        const auto spectrum = channelSpectrum(samples, kSecondsPerSample);
        ASSERT_TRUE(spectrum && spectrum->peak) << name;
        EXPECT_EQ(spectrum->samples, length) << name;
        EXPECT_DOUBLE_EQ(spectrum->binHertz, 1 / (length * kSecondsPerSample)) << name;
        EXPECT_NEAR(spectrum->peak->hertz, hertz, 0.1 * spectrum->binHertz) << name;
    }

    std::vector<std::int32_t> few(2050, kNoData);
    for (int i = 0; i < kMinimumSpectrumSamples - 1; ++i)
        few[std::size_t(100 * i)] = 50 + 20 * (i % 2);
    EXPECT_FALSE(channelSpectrum(few, kSecondsPerSample));
    EXPECT_FALSE(channelSpectrum({}, kSecondsPerSample));
}

TEST(Spectrum, ConstantHasNoPeakAndTheLargestComponentWins)
{
    const auto flat = channelSpectrum(std::vector<std::int32_t>(451, 77), 1e-5);
    ASSERT_TRUE(flat);
    EXPECT_FALSE(flat->peak);
    for (const double level : flat->dbfs)
        EXPECT_EQ(level, kFloorDbfs);

    // 80 on bin 30 and 30 on bin 90 of the same record: the peak is the larger.
    std::vector<std::int32_t> two;
    for (int i = 0; i < 451; ++i)
        two.push_back(std::int32_t(std::lround(128 + 80 * std::sin(2 * std::numbers::pi * 30 * i / 451)
                                               + 30 * std::sin(2 * std::numbers::pi * 90 * i / 451))));
    const auto peak = spectralPeak(two, 1e-5);
    ASSERT_TRUE(peak);
    EXPECT_NEAR(peak->hertz, 30 / (451 * 1e-5), 0.1 / (451 * 1e-5));
}

TEST(Quantities, OneOrderWithCaptionsAndFieldsAndValuesInSeconds)
{
    // The first six keep the order and names they had before the others were added.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Minimum", "min"}, {"Maximum", "max"}, {"Spitze-Spitze", "pp"},
        {"Mittelwert", "mean"}, {"Periode", "period_s"}, {"Frequenz", "frequency_hz"},
        {"RMS (AC)", "rms"}, {"Tastverhältnis", "duty_percent"}, {"Anstiegszeit", "rise_s"},
        {"Abfallzeit", "fall_s"}, {"Grundfrequenz (FFT)", "fundamental_hz"},
    };
    ASSERT_EQ(kQuantities.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(int(kQuantities[i].quantity), int(i));
        EXPECT_EQ(kQuantities[i].caption, expected[i].first);
        EXPECT_EQ(kQuantities[i].field, expected[i].second);
    }

    // A triangle of period 100 samples at 2 µs per sample: 5 kHz, edges of 80 µs.
    std::vector<std::int32_t> triangle;
    for (int i = 0; i < 1000; ++i)
        triangle.push_back(20 + 4 * std::abs(i % 100 - 50));
    const ChannelValues values = channelValues(triangle, 2e-6);
    EXPECT_NEAR(*valueOf(values, Quantity::Period), 200e-6, 1e-9);
    EXPECT_NEAR(*valueOf(values, Quantity::Frequency), 5000, 0.1);
    EXPECT_NEAR(*valueOf(values, Quantity::RiseTime), 80e-6, 2e-6);
    EXPECT_NEAR(*valueOf(values, Quantity::FallTime), 80e-6, 2e-6);
    EXPECT_NEAR(*valueOf(values, Quantity::DutyCycle), 50, 1);
    EXPECT_NEAR(*valueOf(values, Quantity::Fundamental), 5000, 0.1 * 500);
    EXPECT_EQ(*valueOf(values, Quantity::Minimum), 20);

    const ChannelValues none = channelValues(std::vector<std::int32_t>(10, kNoData), 1e-6);
    for (const auto &value : none)
        EXPECT_FALSE(value);
    const ChannelValues flat = channelValues(std::vector<std::int32_t>(100, 5), 1e-6);
    EXPECT_EQ(*valueOf(flat, Quantity::Rms), 0);
    EXPECT_FALSE(valueOf(flat, Quantity::Fundamental));
    EXPECT_FALSE(valueOf(flat, Quantity::RiseTime));
}
