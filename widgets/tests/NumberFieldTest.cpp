/*
 * Checks the conversion of text to integers, the stepping of byte fields and subtraction with an
 * overflow check, mostly from tables of inputs. An empty optional or a null pointer in a row marks
 * an expected failure and selects the branch that expects an exception. Stepping works on the text
 * of a QLineEdit, so those results are compared as text.
 */
#include "widgets/NumberField.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// Blanks around a number are accepted, blanks inside it are not. 2147483648, one past the largest
// int, must fail rather than wrap.
TEST(NumberFieldTest, ParsesDecimalWholeNumbersOnly)
{
    struct Case {
        const char *text;
        std::optional<int> value; // nullopt: conversion error
    } cases[] = {
        {"0", 0}, {"255", 255}, {"-17", -17}, {"+3", 3}, {" 12 ", 12},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt}, {"12a", std::nullopt}, {"", std::nullopt},
        {"0x10", std::nullopt}, {"1.5", std::nullopt}, {"-", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const Case &c : cases) {
        if (c.value)
            EXPECT_EQ(ui::parseInteger(QString::fromUtf8(c.text)), *c.value) << c.text;
        else
            EXPECT_THROW(ui::parseInteger(QString::fromUtf8(c.text)), ui::ConversionError) << c.text;
    }
}

TEST(NumberFieldTest, ConversionErrorNamesTheText)
{
    try {
        ui::parseInteger(QStringLiteral("12a"));
        FAIL() << "no error";
    } catch (const ui::ConversionError &error) {
        EXPECT_STREQ(error.what(), "'12a' ist keine gültige ganze Zahl.");
    }
}

// Steps stop at the ends of 0 to 255: "255" stays "255" going up, "0" stays "0" going down.
TEST(NumberFieldTest, ByteFieldStepsAndKeepsBadText)
{
    struct Case {
        const char *before;
        const char *afterUp;   // nullptr: the step fails and the text stays
        const char *afterDown;
    } cases[] = {
        {"254", "255", "253"}, {"255", "255", "254"}, {"1", "2", "0"}, {"0", "1", "0"},
        {"300", nullptr, nullptr}, {"-1", nullptr, nullptr}, {"12a", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        QLineEdit field(QString::fromUtf8(c.before));
        if (c.afterUp) {
            ui::stepByteFieldUp(field);
            EXPECT_EQ(field.text(), QString::fromUtf8(c.afterUp)) << c.before;
            // The step up has changed the field, so the starting text is put back before stepping
            // down.
            field.setText(QString::fromUtf8(c.before));
            ui::stepByteFieldDown(field);
            EXPECT_EQ(field.text(), QString::fromUtf8(c.afterDown)) << c.before;
        } else {
            EXPECT_ANY_THROW(ui::stepByteFieldUp(field)) << c.before;
            EXPECT_ANY_THROW(ui::stepByteFieldDown(field)) << c.before;
            EXPECT_EQ(field.text(), QString::fromUtf8(c.before));
        }
    }
    // "300" is a valid integer, so the error must be the one for the range, which the table's
    // check for any exception does not tell.
    QLineEdit outOfRange(QStringLiteral("300"));
    EXPECT_THROW(ui::stepByteFieldUp(outOfRange), ui::RangeError);
}

TEST(NumberFieldTest, CheckedSubtractRejectsResultsOutside32Bits)
{
    EXPECT_EQ(ui::checkedSubtract(260, 1), 259);
    // 260 + 2147483387 is exactly 2147483647, the largest int; the next line goes one beyond it.
    EXPECT_EQ(ui::checkedSubtract(260, -2147483387LL), std::numeric_limits<int>::max());
    EXPECT_THROW(ui::checkedSubtract(260, -2147483388LL), ui::OverflowError);
    EXPECT_THROW(ui::checkedSubtract(std::numeric_limits<int>::min(), 1), ui::OverflowError);
}

} // namespace
