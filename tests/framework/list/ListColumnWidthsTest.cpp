/*
 * Tests distributeWidths, which splits a total pixel width among columns by their ratios while
 * holding each column at its minimum. Each table row gives ratios, minimums, total and the
 * expected widths, and every result must also sum exactly to the total.
 */
#include "framework/ui/list/ListColumnWidths.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <vector>

namespace {

struct WidthCase {
    const char* name;
    std::vector<double> ratios;
    std::vector<int> minimums;
    int total;
    std::vector<int> expected;
};

void PrintTo(const WidthCase& test, std::ostream* out)
{
    *out << test.name;
}

class ColumnWidthsWithMinimums : public ::testing::TestWithParam<WidthCase> { };

TEST_P(ColumnWidthsWithMinimums, FillTheTotalAsTheTableSays)
{
    const WidthCase& test = GetParam();
    const std::vector<int> widths = mv::distributeWidths(test.ratios, test.minimums, test.total);
    EXPECT_EQ(widths, test.expected);
    // The sum is checked apart from the table: rounding must leave no pixel over and none missing.
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), test.total);
}

// The second case in numbers: by ratios, column 1 would get 40, under its 60, so it is held at 60.
// The remaining 120 goes 10:4 as 85.7 and 34.3, rounded to 86 and 34.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnWidthsWithMinimums,
    ::testing::Values(
        WidthCase { "no_column_short_goes_by_ratios", { 10, 4, 4 }, { 30, 30, 30 }, 180, { 100, 40, 40 } },
        WidthCase { "a_short_column_gets_its_minimum_the_rest_by_ratios", { 10, 4, 4 }, { 0, 60, 0 }, 180,
            { 86, 60, 34 } },
        WidthCase { "holding_one_makes_another_short", { 10, 4, 5 }, { 0, 60, 45 }, 190, { 85, 60, 45 } },
        WidthCase { "minimums_exactly_fill", { 10, 4, 4 }, { 100, 50, 30 }, 180, { 100, 50, 30 } },
        WidthCase { "minimums_too_wide_cut_alike", { 10, 4, 4 }, { 60, 60, 60 }, 90, { 30, 30, 30 } },
        WidthCase { "every_column_held_shares_the_spare_pixel", { 1, 1 }, { 50, 50 }, 101, { 51, 50 } },
        WidthCase { "no_width_no_columns_widths", { 10, 4 }, { 20, 20 }, 0, { 0, 0 } }),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

} // namespace
