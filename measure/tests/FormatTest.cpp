// The window's number texts: decimal comma, units by magnitude, four significant digits.
#include "measure/Format.h"

#include <gtest/gtest.h>

using namespace measure;

TEST(Format, TimesFrequenciesAndDecimals)
{
    // The edge cases are values that round up into the next unit (999.96 µs becomes 1,000 ms),
    // seconds past four digits, which have no larger unit to move to, zero, shown in µs, and
    // -0.01, which must lose its minus sign when it rounds to zero.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {formatSeconds(1e-6), "1,000 µs"},
        {formatSeconds(12.5e-6), "12,50 µs"},
        {formatSeconds(312.5e-6), "312,5 µs"},
        {formatSeconds(999.96e-6), "1,000 ms"},
        {formatSeconds(0.0025), "2,500 ms"},
        {formatSeconds(6.40625), "6,406 s"},
        {formatSeconds(1234.6), "1235 s"},
        {formatSeconds(-2e-6), "-2,000 µs"},
        {formatSeconds(0), "0,000 µs"},
        {formatHertz(50), "50,00 Hz"},
        {formatHertz(999.96), "1,000 kHz"},
        {formatHertz(10'000), "10,00 kHz"},
        {formatHertz(333.3333), "333,3 Hz"},
        {formatHertz(500'000), "500,0 kHz"},
        {formatDecimal(127.456, 1), "127,5"},
        {formatDecimal(-0.01, 1), "0,0"},
        {formatDecimal(42, 0), "42"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong text.
    for (const auto &[got, want] : cases)
        EXPECT_EQ(got, want);
}
