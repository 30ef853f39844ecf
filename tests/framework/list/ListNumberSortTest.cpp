/*
 * Checks that sorting a column of numbers by bit keys gives exactly the order that a stable sort
 * of the Values would give. It covers random columns drawn from small pools, in both directions,
 * for doubles, signed zeros, ints, 64-bit ints, bools, nulls, and mixed kinds that fall back to
 * the comparison sort. Two direct tests cover the radix sort of 64-bit keys and the conditions
 * under which ListSortKey yields order bits.
 */
#include "ListTestSupport.h"

#include "framework/ui/list/ListRadixSort.h"
#include "framework/ui/list/ListSortKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

using namespace listtest;

namespace {

// A column of numbers sorts by the numbers' bits; it must give exactly the
// order a stable sort comparing the Values gives, Nulls and ties included.
struct NumberColumnCase {
    const char* name;
    // The column's values: picked at random from these, so that ties are many.
    std::vector<mv::Value> pool;
};

void PrintTo(const NumberColumnCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListNumberSort : public ::testing::TestWithParam<std::tuple<NumberColumnCase, bool>> { };

TEST_P(ListNumberSort, OrdersAsAStableSortOfTheValues)
{
    const auto& [column, descending] = GetParam();
    // A fixed seed makes every run draw the same 5000 values, so a failure can be reproduced.
    std::mt19937 random(20261214);
    // Draws indexes into the pool; every pool must be non-empty, or the upper bound would
    // underflow.
    std::uniform_int_distribution<std::size_t> pick(0, column.pool.size() - 1);
    std::vector<mv::Value> values;
    for (int i = 0; i < 5000; ++i)
        values.push_back(column.pool[pick(random)]);
    mv::ListControl list;
    list.addIndex(ID);
    list.addColumn(IMPORTANCE, QStringLiteral("Importance"), 1);
    std::vector<mv::ListModel::Row> rows;
    for (std::size_t i = 0; i < values.size(); ++i)
        rows.push_back({ mv::Value(static_cast<int>(i)), values[i] });
    list.appendRows(std::move(rows));
    list.sortBy(0, descending);
    // stableOrder gives the reference: keys of the values after a stable comparison sort in the
    // same direction.
    EXPECT_EQ(keys(list), stableOrder(values, descending));
}

const double Infinity = std::numeric_limits<double>::infinity();

// Every column case runs in both directions, and the test name gains "_descending" for the second.
INSTANTIATE_TEST_SUITE_P(Columns, ListNumberSort,
    ::testing::Combine(
        ::testing::Values(
            NumberColumnCase { "importances",
                { mv::Value(10.0), mv::Value(20.0), mv::Value(1e6), mv::Value(0.5), mv::Value(mv::NullDouble),
                    mv::Value(-Infinity), mv::Value(-10.0), mv::Value(-1e-300), mv::Value(1e300) } },
            NumberColumnCase { "zeros_of_both_signs",
                { mv::Value(0.0), mv::Value(-0.0), mv::Value(-1.0), mv::Value(1.0), mv::Value(Infinity) } },
            NumberColumnCase { "ints",
                { mv::Value(0), mv::Value(-1), mv::Value(1),
                    mv::Value(std::numeric_limits<std::int32_t>::max()), mv::Value(mv::NullInt + 1),
                    mv::Value(mv::NullInt), mv::Value(256), mv::Value(65536) } },
            NumberColumnCase { "int64s",
                { mv::Value(std::int64_t { 1 } << 40), mv::Value(-(std::int64_t { 1 } << 40)),
                    mv::Value(mv::NullInt64), mv::Value(mv::NullInt64 + 1), mv::Value(std::int64_t { 7 }) } },
            NumberColumnCase { "bools", { mv::Value(true), mv::Value(false) } },
            NumberColumnCase { "only_nulls", { mv::Value(mv::NullDouble), mv::Value() } },
            // Not sorted by bits (numbers of mixed kinds, dates): the comparison sort, same result.
            NumberColumnCase {
                "ints_and_doubles", { mv::Value(2), mv::Value(2.5), mv::Value(-3), mv::Value(1.0) } },
            NumberColumnCase { "numbers_and_dates", { mv::Value(1.0), mv::Value(mv::Date(2024, 1, 1)) } }),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_descending" : "");
    });

TEST(ListRadixSort, GivesThePositionsInAscendingOrderTiesInTheirOrder)
{
    EXPECT_EQ(mv::radixSortedPositions({}), std::vector<int> {});
    // Ascending: 0 at position 3, the two 1s at positions 1 then 5, the two 5s at 0 then 2, then 1
    // << 56 at 6, and the all-ones value at 4 last.
    EXPECT_EQ(mv::radixSortedPositions({ 5, 1, 5, 0, ~std::uint64_t { 0 }, 1, std::uint64_t { 1 } << 56 }),
        (std::vector<int> { 3, 1, 5, 0, 2, 6, 4 }));
}

TEST(ListSortKey, GivesOrderBitsOnlyForNullsAndNumbersOfOneShape)
{
    const auto bitsOf = [](const std::vector<mv::Value>& values) {
        std::vector<mv::ListSortKey> keys;
        for (const mv::Value& value : values)
            keys.push_back(mv::ListSortKey::of(value, static_cast<int>(keys.size())));
        return mv::ListSortKey::orderBits(keys);
    };
    // A null and two doubles give one order-bit entry per key.
    EXPECT_EQ(bitsOf({ mv::Value(mv::NullDouble), mv::Value(0.0), mv::Value(-0.0) }).size(), 3u);
    // The null's order bits are 0, so it sorts before every number.
    EXPECT_EQ(bitsOf({ mv::Value(mv::NullDouble), mv::Value(0.0), mv::Value(-0.0) })[0], 0u);
    // 0.0 and -0.0 get the same bits, so they tie and keep load order.
    EXPECT_EQ(bitsOf({ mv::Value(0.0) })[0], bitsOf({ mv::Value(-0.0) })[0]);
    // Mixing an int with a double, or having a NaN or a date, gives no bits, which means the
    // comparison sort is used instead.
    EXPECT_TRUE(bitsOf({ mv::Value(1), mv::Value(1.5) }).empty());
    EXPECT_TRUE(bitsOf({ mv::Value(std::nan("")) }).empty());
    EXPECT_TRUE(bitsOf({ mv::Value(mv::Date(2024, 1, 1)) }).empty());
}

} // namespace
