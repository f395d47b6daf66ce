// Strict decimal numbers: exactly the text to_string writes, leading zeros where allowed.
#include "Decimal.h"

#include <gtest/gtest.h>

namespace {

using text::LeadingZeros;

// Runs each text through the strict, the zero-tolerant and the signed parse, so that a row shows
// where the three differ: "007" is taken only with leading zeros allowed, "-1" only by the signed
// form.
TEST(DecimalTest, TakesDigitsOnlyInIntRange)
{
    // An empty {} stands for a refusal, which keeps it apart from a parsed 0. The rows 2147483647
    // and 2147483648 lie on either side of the int limit.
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
        EXPECT_EQ(text::parseDecimal(c.text), c.strict) << c.text;
        EXPECT_EQ(text::parseDecimal(c.text, LeadingZeros::Allowed), c.withZeros) << c.text;
        EXPECT_EQ(text::parseSignedDecimal(c.text), c.signedValue) << c.text;
    }
}

} // namespace
