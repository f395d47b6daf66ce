// Strict decimal numbers: exactly the text to_string writes, leading zeros where allowed;
// numbers by value in every decimal spelling and nothing else.
#include "text/Decimal.h"

#include <gtest/gtest.h>

namespace {

using text::LeadingZeros;

// Runs each spelling through the strict, the zero-tolerant and the signed parser, where {} stands
// for a refusal. The rows sit on both sides of the int limit: 2147483647 is read, 2147483648 is
// refused by all three instead of wrapping round.
TEST(DecimalTest, TakesDigitsOnlyInIntRange)
{
    const struct {
        const char *text;
        std::optional<int> strict;
        std::optional<int> withZeros;
        std::optional<int> signedValue;
    } cases[] = {
        {"0", 0, 0, 0},
        {"7", 7, 7, 7},
        {"38400", 38400, 38400, 38400},
        {"2147483647", 2147483647, 2147483647, 2147483647},
        {"2147483648", {}, {}, {}},
        {"007", {}, 7, {}},
        {"00", {}, 0, {}},
        {"-1", {}, {}, -1},
        {"-255", {}, {}, -255},
        {"-0", {}, {}, {}},
        {"-007", {}, {}, {}},
        {"--1", {}, {}, {}},
        {"+1", {}, {}, {}},
        {"1e3", {}, {}, {}},
        {" 1", {}, {}, {}},
        {"1 ", {}, {}, {}},
        {"0x10", {}, {}, {}},
        {"", {}, {}, {}},
        {"-", {}, {}, {}},
    };
    for (const auto &c : cases) {
        // The text streamed after each check names the row that failed, as one loop serves the
        // whole table.
        EXPECT_EQ(text::parseDecimal(c.text), c.strict) << c.text;
        // Allowing leading zeros loosens nothing else: "007" gives 7 and "00" gives 0, but "-007",
        // "+1" and " 1" are still refused.
        EXPECT_EQ(text::parseDecimal(c.text, LeadingZeros::Allowed), c.withZeros) << c.text;
        // Takes a single minus sign and stays strict otherwise, so "-255" is read while "-0",
        // "-007" and "--1" are not.
        EXPECT_EQ(text::parseSignedDecimal(c.text), c.signedValue) << c.text;
    }
}

// Reads each text both as a double and as an int, so a row shows when a number has a value but no
// whole one: "1.28E+02" is 128 in both, while ".5" and "2147483648" have only the double.
TEST(DecimalTest, NumbersAreReadByValueInEveryDecimalSpellingAndNothingElse)
{
    const struct {
        const char *text;
        std::optional<double> value;
        std::optional<int> whole;
    } cases[] = {
        {"0", 0.0, 0},
        {"0.0", 0.0, 0},
        {"-0.0", 0.0, 0},
        {"0e0", 0.0, 0},
        {"128", 128.0, 128},
        {"128.0", 128.0, 128},
        {"+128", 128.0, 128},
        {"1.28E+02", 128.0, 128},
        {"0128", 128.0, 128},
        {"128.", 128.0, 128},
        {".5", 0.5, {}},
        {"-5", -5.0, -5},
        {"1e-04", 1e-4, {}},
        {"0.0001", 1e-4, {}},
        {"1.0E-4", 1e-4, {}},
        {"4.9999999999999996e-06", 4.9999999999999996e-06, {}},
        {"2147483647.0", 2147483647.0, 2147483647},
        {"2147483648", 2147483648.0, {}},
        {"1e308", 1e308, {}},
        {"1e309", {}, {}},
        {"1e-400", {}, {}},
        {"", {}, {}},
        {".", {}, {}},
        {"+", {}, {}},
        {"-.", {}, {}},
        {"e5", {}, {}},
        {"1e", {}, {}},
        {"1e+", {}, {}},
        {"++1", {}, {}},
        {"1.2.3", {}, {}},
        {" 1", {}, {}},
        {"1 ", {}, {}},
        {"1,5", {}, {}},
        {"0x10", {}, {}},
        {"0x1p3", {}, {}},
        {"inf", {}, {}},
        {"-infinity", {}, {}},
        {"nan", {}, {}},
        {"NaN", {}, {}},
    };
    for (const auto &c : cases) {
        // Compares doubles exactly, so "1e-04", "0.0001" and "1.0E-4" must all give the very
        // double of the literal 1e-4. Results out of range, "1e309" and "1e-400", must be refused
        // rather than become infinity or zero.
        EXPECT_EQ(text::parseNumber(c.text), c.value) << c.text;
        EXPECT_EQ(text::parseWholeNumber(c.text), c.whole) << c.text;
    }
}

} // namespace
