#include "framework/ui/list/ListSortKey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <string>
#include <vector>

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Every pair of these must order by key as by value: Nulls of each kind, numbers
// of each kind, texts sharing long prefixes, texts that are prefixes of others,
// texts with bytes above 127 and a zero byte, dates and bools, NaN and infinity.
std::vector<mv::Value> values()
{
    return { mv::Value(), mv::Value(mv::NullInt), mv::Value(mv::NullDouble), mv::Value(std::string()),
        mv::Value(mv::Date()), mv::Value(3), mv::Value(-7), mv::Value(std::int64_t { 1 } << 40),
        mv::Value(2.5), mv::Value(3.0), mv::Value(-1e300), mv::Value(std::nan("")), mv::Value(-std::nan("")),
        mv::Value(std::numeric_limits<double>::infinity()), mv::Value(true), mv::Value(false),
        mv::Value(mv::Date(2024, 3, 1)), mv::Value(mv::Date(2023, 12, 31)), mv::Value("a"), mv::Value("ab"),
        mv::Value("abcdefgh"), mv::Value("abcdefghi"), mv::Value("abcdefghj"), mv::Value("abcdefgh\xc3\xa9"),
        mv::Value("Zebra"), mv::Value("\xc3\xa9t\xc3\xa9"), mv::Value(std::string("ab\0c", 4)),
        mv::Value::wide("abcdefghi"), mv::Value("10"), mv::Value("9") };
}

TEST(ListSortKey, OrdersEveryPairAsTheValuesCompare)
{
    const std::vector<mv::Value> all = values();
    std::size_t textBytes = 0;
    for (const mv::Value& value : all)
        textBytes += mv::ListSortKey::textBytes(value);
    std::string texts;
    texts.reserve(textBytes);
    std::vector<mv::ListSortKey> keys;
    for (const mv::Value& value : all)
        keys.emplace_back(value, static_cast<int>(keys.size()), texts);
    for (std::size_t a = 0; a < all.size(); ++a) {
        for (std::size_t b = 0; b < all.size(); ++b) {
            EXPECT_EQ(sign(keys[a].compare(keys[b])), sign(all[a].compare(all[b])))
                << "values " << a << " (" << all[a].toString() << ") and " << b << " (" << all[b].toString()
                << ")";
        }
    }
}

TEST(ListSortKey, KeepsTheRowItWasMadeFor)
{
    const mv::Value value(5);
    std::string texts;
    EXPECT_EQ(mv::ListSortKey(value, 42, texts).row(), 42);
}

} // namespace
