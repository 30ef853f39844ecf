#include "framework/ui/list/ListNumberText.h"
#include "framework/core/Value.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct NumberCase {
    const char* name;
    double value;
    const char* shown;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListNumberText : public ::testing::TestWithParam<NumberCase> { };

TEST_P(ListNumberText, ShowsAtMostSixDecimalsWithoutTrailingZeros)
{
    EXPECT_EQ(mv::listNumberText(GetParam().value).toStdString(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ListNumberText,
    ::testing::Values(NumberCase { "Whole", 3, "3" }, NumberCase { "Half", 12.5, "12.5" },
        NumberCase { "Third", 8.0 / 3, "2.666667" }, NumberCase { "Negative", -1.25, "-1.25" },
        NumberCase { "TinyRoundsToZero", 4e-7, "0" },
        // A sum of hours a hair below zero is zero to the user, not "-0".
        NumberCase { "TinyNegativeRoundsToZero", -4e-7, "0" }, NumberCase { "NegativeZero", -0.0, "0" },
        NumberCase { "Null", mv::NullDouble, "" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
