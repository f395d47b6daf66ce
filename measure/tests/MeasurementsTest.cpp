// Measurements over synthetic records with known answers.
#include "Measurements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace measure;

namespace {

std::vector<std::int32_t> sine(int count, double period, double amplitude, double offset,
                               double phase = 0.3)
{
    std::vector<std::int32_t> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(std::int32_t(std::lround(
            offset + amplitude * std::sin(2 * std::numbers::pi * i / period + phase))));
    return samples;
}

std::vector<std::int32_t> square(int count, int period, std::int32_t low, std::int32_t high)
{
    std::vector<std::int32_t> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back((i + 3) % period < period / 2 ? high : low);
    return samples;
}

} // namespace

struct PeriodCase {
    const char *name;
    std::vector<std::int32_t> samples;
    std::optional<double> period;   // expected, in samples
    double tolerance;
};

TEST(Measurements, PeriodFromMidLevelCrossings)
{
    std::vector<std::int32_t> gappy = sine(500, 40, 100, 128);
    for (int i = 0; i < 500; i += 7)
        gappy[i] = kNoData;
    std::vector<std::int32_t> noisy = square(500, 50, 20, 220);
    // Noise near the mid level (120) inside the hysteresis band must not count as crossings.
    for (int i = 0; i < 500; i += 50)
        noisy[i] = 125;

    const std::vector<PeriodCase> cases = {
        {"sine of period 40", sine(500, 40, 100, 128), 40.0, 0.05},
        {"slow sine of period 123.4", sine(500, 123.4, 127, 128), 123.4, 0.2},
        {"square of period 50", square(500, 50, 10, 240), 50.0, 1e-9},
        {"square with a glitch at mid level", noisy, 50.0, 1e-9},
        {"sine with no-data samples", gappy, 40.0, 0.1},
        {"constant", std::vector<std::int32_t>(500, 77), std::nullopt, 0},
        // One period: one rising and one falling crossing, never two in one direction.
        {"one period only", square(60, 60, 0, 255), std::nullopt, 0},
        {"a single step", [] {
             std::vector<std::int32_t> s(500, 10);
             std::fill(s.begin() + 250, s.end(), 200);
             return s;
         }(), std::nullopt, 0},
    };
    for (const PeriodCase &c : cases) {
        const auto m = measureChannel(c.samples);
        ASSERT_TRUE(m) << c.name;
        ASSERT_EQ(m->periodSamples.has_value(), c.period.has_value()) << c.name;
        if (c.period) {
            EXPECT_NEAR(*m->periodSamples, *c.period, c.tolerance) << c.name;
        }
    }
}

TEST(Measurements, LevelsSkipNoDataSamples)
{
    std::vector<std::int32_t> samples = {kNoData, 10, 20, kNoData, 30, 0, kNoData};
    const auto m = measureChannel(samples);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->count, 4);
    EXPECT_EQ(m->minimum, 0);
    EXPECT_EQ(m->maximum, 30);
    EXPECT_EQ(m->peakToPeak, 30);
    EXPECT_DOUBLE_EQ(m->mean, 15.0);

    const auto square50 = measureChannel(square(500, 50, 10, 240));
    EXPECT_EQ(square50->peakToPeak, 230);
    EXPECT_DOUBLE_EQ(square50->mean, 125.0);

    const auto constant = measureChannel(std::vector<std::int32_t>(10, 77));
    EXPECT_EQ(constant->peakToPeak, 0);
    EXPECT_DOUBLE_EQ(constant->mean, 77.0);

    EXPECT_FALSE(measureChannel(std::vector<std::int32_t>(10, kNoData)));
    EXPECT_FALSE(measureChannel({}));
}

TEST(Measurements, PeriodAndFrequencyInSecondsAndHertz)
{
    const auto m = measureChannel(square(500, 50, 10, 240));
    EXPECT_NEAR(*periodSeconds(*m, 2e-6), 100e-6, 1e-15);
    EXPECT_NEAR(*frequencyHertz(*m, 2e-6), 10'000, 1e-6);
    const auto flat = measureChannel(std::vector<std::int32_t>(500, 3));
    EXPECT_FALSE(periodSeconds(*flat, 1e-6));
    EXPECT_FALSE(frequencyHertz(*flat, 1e-6));
}
