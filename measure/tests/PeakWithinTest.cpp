// The peak of a spectrum within a range of frequencies, on a hand-made spectrum whose bins
// are 10 Hz apart.
#include "measure/PeakWithin.h"

#include <gtest/gtest.h>

namespace {

measure::ChannelSpectrum spectrum()
{
    measure::ChannelSpectrum s;
    s.samples = 20;
    s.binHertz = 10;
    //        0 Hz  10    20    30    40    50    60    70    80    90    100
    s.dbfs = {0,    -80,  -60,  -3,   -60,  -80,  -30,  -20,  -24,  -70,  -90};
    s.peak = measure::SpectralPeak{30.2, -2.9};
    return s;
}

TEST(PeakWithinTest, PeakWithinARange)
{
    struct Case {
        double low, high;
        std::optional<double> hertz;
        double dbfs;
    };
    const Case cases[] = {
        {0, 100, 30.2, -2.9},    // the spectrum's own peak lies in it
        {25, 35, 30.2, -2.9},
        {45, 100, 70 + 10 * 0.5 * (-30 + 24) / (-30 + 40 - 24), -20 - 0.25 * (-30 + 24) * 0.5 * (-30 + 24) / (-30 + 40 - 24)},
        {55, 65, 60, -30},       // the largest bin in range stands on a slope: not moved
        {0, 15, 10, -80},        // 0 Hz does not count
        {91, 99, std::nullopt, 0},
        {0, 5, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
        const auto peak = measure::peakWithin(spectrum(), c.low, c.high);
        ASSERT_EQ(peak.has_value(), c.hertz.has_value());
        if (!peak)
            continue;
        EXPECT_NEAR(peak->hertz, *c.hertz, 1e-9);
        EXPECT_NEAR(peak->dbfs, c.dbfs, 1e-9);
        EXPECT_GE(peak->hertz, c.low);
        EXPECT_LE(peak->hertz, c.high);
    }
}

} // namespace
