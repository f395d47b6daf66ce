// Measurements over synthetic records with known answers.
#include "measure/Measurements.h"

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

// A periodic trapezoid: `rise` samples up from low to high, `top` at high, `fall` down,
// the rest of the period at low. Ramps of zero length are steps.
std::vector<std::int32_t> trapezoid(int count, int period, int rise, int top, int fall,
                                    double low, double high)
{
    std::vector<std::int32_t> samples;
    for (int i = 0; i < count; ++i) {
        const double p = (i + 7) % period;
        double unit = 0;
        if (p < rise)
            unit = p / rise;
        else if (p < rise + top)
            unit = 1;
        else if (p < rise + top + fall)
            unit = 1 - (p - rise - top) / fall;
        samples.push_back(std::int32_t(std::lround(low + unit * (high - low))));
    }
    return samples;
}

std::vector<std::int32_t> withGaps(std::vector<std::int32_t> samples, int every)
{
    for (std::size_t i = 0; i < samples.size(); i += std::size_t(every))
        samples[i] = kNoData;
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

struct ShapeCase {
    const char *name;
    std::vector<std::int32_t> samples;
    std::optional<double> rms;    // expected, within 0.5 %
    std::optional<double> duty;   // percent, within one sample of the period
    double periodSamples;         // for the duty's tolerance
    std::optional<double> rise;   // samples, within one sample
    std::optional<double> fall;
};

TEST(Measurements, RmsDutyCycleAndEdgeTimes)
{
    // Amplitude 100: RMS 100/√2; 10 % to 90 % of a sine takes asin(0.8)/π of its period.
    const double sineEdge = 2 * std::asin(0.8) / (2 * std::numbers::pi) * 40;
    const std::vector<ShapeCase> cases = {
        {"sine", sine(1000, 40, 100, 128), 100 / std::sqrt(2.0), 50.0, 40, sineEdge, sineEdge},
        // A step of 0..200 passes 10 % and 90 % within one sample interval: 0.8 samples.
        {"square 25 %", trapezoid(1000, 100, 0, 25, 0, 20, 220), 200 * std::sqrt(0.25 * 0.75),
         25.0, 100, 0.8, 0.8},
        {"square 50 %", trapezoid(1000, 100, 0, 50, 0, 20, 220), 100, 50.0, 100, 0.8, 0.8},
        {"square 75 %", trapezoid(1000, 100, 0, 75, 0, 20, 220), 200 * std::sqrt(0.25 * 0.75),
         75.0, 100, 0.8, 0.8},
        // A triangle from 20 to 220: RMS 200/(2√3); 80 % of a 50-sample ramp.
        {"triangle", trapezoid(1000, 100, 50, 0, 50, 20, 220), 200 / (2 * std::sqrt(3.0)), 50.0,
         100, 40.0, 40.0},
        {"triangle with no-data samples", withGaps(trapezoid(1000, 100, 50, 0, 50, 20, 220), 7),
         200 / (2 * std::sqrt(3.0)), 50.0, 100, 40.0, 40.0},
        // Slow rise, fast fall: the two edges are told apart. Above the mid level: the
        // upper half of the rise (20), the top (20) and half the fall (5).
        {"trapezoid", trapezoid(1000, 100, 40, 20, 10, 0, 250),
         [] {
             // Mean and RMS of the exact shape: ramps contribute a third of their square.
             const double h = 250, mean = h * (20 + 25) / 100.0;
             const double squares = h * h * (20 + 50.0 / 3) / 100.0;
             return std::sqrt(squares - mean * mean);
         }(),
         45.0, 100, 32.0, 8.0},
        {"constant", std::vector<std::int32_t>(500, 77), 0.0, std::nullopt, 1, std::nullopt,
         std::nullopt},
        // One falling step: an edge, but no full period for a duty cycle.
        {"a single step", trapezoid(150, 300, 0, 100, 0, 10, 200), std::nullopt, std::nullopt, 1,
         std::nullopt, 0.8},
    };
    for (const ShapeCase &c : cases) {
        const auto m = measureChannel(c.samples);
        ASSERT_TRUE(m) << c.name;
        if (c.rms) {
            EXPECT_NEAR(m->rms, *c.rms, 0.005 * *c.rms) << c.name;
        }
        ASSERT_EQ(m->dutyPercent.has_value(), c.duty.has_value()) << c.name;
        if (c.duty) {
            EXPECT_NEAR(*m->dutyPercent, *c.duty, 100 / c.periodSamples) << c.name;
        }
        ASSERT_EQ(m->riseSamples.has_value(), c.rise.has_value()) << c.name;
        if (c.rise) {
            EXPECT_NEAR(*m->riseSamples, *c.rise, 1.0) << c.name;
        }
        ASSERT_EQ(m->fallSamples.has_value(), c.fall.has_value()) << c.name;
        if (c.fall) {
            EXPECT_NEAR(*m->fallSamples, *c.fall, 1.0) << c.name;
        }
    }
}

TEST(Measurements, DutyCycleCountsWholePeriodsOnly)
{
    // 30 samples high of 100, starting and ending inside a period either way: whatever
    // part of a period lies at the ends, the whole periods between them give 30 %.
    for (const int count : {250, 275, 301, 333, 360}) {
        const auto m = measureChannel(trapezoid(count, 100, 0, 30, 0, 0, 255));
        ASSERT_TRUE(m && m->dutyPercent) << count;
        EXPECT_NEAR(*m->dutyPercent, 30.0, 1.0) << count;
    }
}
