// The panel's number texts and the arithmetic behind the bars and volt texts.
#include "pendra/core/NumberText.h"
#include "pendra/core/Panel.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of inputs through the number formatting and the panel's scaling, and compares each
// result exactly. The texts keep at most fifteen significant digits and no exponent, so binary
// noise as in 5.11500000000000021 drops out. The volt texts need that rounding too, at 0.005 V per
// input step and 0.02 V per output step.
TEST(NumberTextTest, PlainDecimalWithAtMostFifteenDigits)
{
    struct Case {
        double value;
        const char *text;
    };
    // The limit counts digits before the point too: 123456789012345678 is rounded to
    // 123456789012346 and filled up with zeros.
    const Case cases[] = {
        {1023 * 0.005, "5.115"},  // 5.11500000000000021 in binary
        {1 * 0.02, "0.02"},
        {255 * 0.02, "5.1"},      // 5.10000000000000053
        {1 * 0.005, "0.005"},
        {65535 * 0.005, "327.675"},
        {0.0, "0"},
        {-0.0, "0"},
        {255, "255"},
        {-1, "-1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {-2.5, "-2.5"},
        {0.00001, "0.00001"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pendra::NumberText(c.value), c.text) << c.text;
}

TEST(PanelArithmeticTest, BarWidthsAndVoltTexts)
{
    struct Case {
        int word;
        float widthTwips;
        const char *voltText;
    };
    // Widths are 50 + 3.75 * word: 1023 gives 3836.25 + 50 = 3886.25. A float holds these widths
    // exactly, so no tolerance is needed.
    const Case cases[] = {{0, 50.0f, "0 V"}, {1, 53.75f, "0.005 V"}, {1023, 3886.25f, "5.115 V"},
                          {65535, 245806.25f, "327.675 V"}};
    for (const Case &c : cases) {
        EXPECT_EQ(pendra::shapeWidthTwips(c.word), c.widthTwips) << c.word;
        EXPECT_EQ(pendra::ainVoltText(c.word), c.voltText) << c.word;
    }
    EXPECT_EQ(pendra::aoutVoltText(255), "5.1 V");
    EXPECT_EQ(pendra::aoutVoltText(1), "0.02 V");
}

TEST(PanelArithmeticTest, TwipsToPixelsFollowsTheDpi)
{
    struct Case {
        double twips, dpi;
        int pixels;
    };
    // Pixels are twips * dpi / 1440, rounded to nearest: 53.75 at 96 is 3.58, so 4; 3975 at 144 is
    // 397.5, so 398.
    const Case cases[] = {{6765, 96, 451}, {7035, 96, 469}, {3886.25, 96, 259}, {50, 96, 3},
                          {53.75, 96, 4}, {15, 120, 1}, {1440, 120, 120}, {3975, 144, 398}};
    for (const Case &c : cases)
        EXPECT_EQ(pendra::twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
}

} // namespace
