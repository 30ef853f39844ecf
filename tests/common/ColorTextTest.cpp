/*
 * Checks the conversion between colours and their "r,g,b" text in three ways: a table of inputs
 * for StringToColor, the exact output of ColorToString, and a round trip over a grid of colours.
 * Failing expectations print colours through Describe.
 */
#include "common/ColorText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "r,g,b" of a colour, "Null" for no colour: readable in a failing expectation.
std::string Describe(const QColor& color)
{
    return color.isValid() ? ColorToString(color).toStdString() : std::string("Null");
}

struct ReadCase {
    const char* name;
    const char* text;
    const char* expected;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class StringToColorReads : public ::testing::TestWithParam<ReadCase> { };

TEST_P(StringToColorReads, AsTheColourTextRulesSay)
{
    EXPECT_EQ(Describe(StringToColor(QString::fromUtf8(GetParam().text))), GetParam().expected);
}

// The rows pin down the reader's rules. Empty parts are dropped before counting, and exactly three
// parts are needed. Reading a part skips leading blanks, takes a sign and stops at the first
// non-digit, and no digits read as 0. Only the low eight bits are kept: 256 gives 0, 511 gives
// 255, -1 gives 255 and 4294967297 gives 1.
const ReadCase readCases[] = {
    { "Orange", "255,128,0", "255,128,0" },
    { "Black", "0,0,0", "0,0,0" },
    { "EmptyPartsDropped", "1,,2,3", "1,2,3" },
    { "TrailingComma", "1,2,3,", "1,2,3" },
    { "LowEightBitsOf256", "256,0,0", "0,0,0" },
    { "LowEightBitsOf511", "0,511,0", "0,255,0" },
    { "MinusOneIsAllBits", "-1,0,0", "255,0,0" },
    { "PlusSignRead", "+7,0,0", "7,0,0" },
    { "BlankBeforeReadingStopsAtBlankAfter", " 12, 34 ,56", "12,34,56" },
    { "ReadingStopsAtFirstNonDigit", "12px,34.9,5e3", "12,34,5" },
    { "NoDigitsReadAsZero", "x,y,z", "0,0,0" },
    { "HugeNumberKeepsLowBits", "4294967297,0,0", "1,0,0" },
    { "TwoPartsAreNull", "255,0", "Null" },
    { "FourPartsAreNull", "1,2,3,4", "Null" },
    { "EmptyTextIsNull", "", "Null" },
    { "OnlyCommasIsNull", ",,,", "Null" },
};

INSTANTIATE_TEST_SUITE_P(Cases, StringToColorReads, ::testing::ValuesIn(readCases),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ColorToString, WritesDecimalComponentsWithoutBlanks)
{
    EXPECT_EQ(ColorToString(QColor(255, 0, 0)), QStringLiteral("255,0,0"));
    EXPECT_EQ(ColorToString(QColor(9, 80, 200)), QStringLiteral("9,80,200"));
    // An invalid colour writes the empty text, which the round trip below reads back as invalid.
    EXPECT_EQ(ColorToString(QColor()), QString());
}

TEST(ColorText, EveryColourSurvivesARoundTrip)
{
    // Steps of 15 and 51 both end on 255, and blue covers both ends and the middle, giving 18 × 6
    // × 5 = 540 colours.
    for (int red = 0; red < 256; red += 15)
        for (int green = 0; green < 256; green += 51)
            for (const int blue : { 0, 1, 128, 254, 255 }) {
                const QColor color(red, green, blue);
                EXPECT_EQ(StringToColor(ColorToString(color)), color) << Describe(color);
            }
    EXPECT_FALSE(StringToColor(ColorToString(QColor())).isValid());
}

} // namespace
