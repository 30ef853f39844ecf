#include "ListTestSupport.h"

#include "framework/ui/list/ListTextSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Key sets of Nulls and texts: the text sort must give exactly the order a
// stable sort comparing the keys gives, ties and Nulls included, both ways.
struct TextKeysCase {
    const char* name;
    int size;
    // The bytes the texts are made of.
    std::string alphabet;
    // Texts start with the first 0..maxShared bytes of one long stem.
    int maxShared;
    // Then 0..maxLength bytes of their own.
    int maxLength;
    // Keys are picked from this many texts, so that ties are many.
    int distinct;
    // One key in this many is Null (0: none).
    int nullEvery;
};

void PrintTo(const TextKeysCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListTextSort : public ::testing::TestWithParam<std::tuple<TextKeysCase, bool>> { };

std::vector<std::string> textPool(const TextKeysCase& keys, std::mt19937& random)
{
    std::uniform_int_distribution<std::size_t> byte(0, keys.alphabet.size() - 1);
    std::string stem;
    for (int i = 0; i < keys.maxShared; ++i)
        stem.push_back(keys.alphabet[byte(random)]);
    std::uniform_int_distribution<int> shared(0, keys.maxShared);
    std::uniform_int_distribution<int> length(0, keys.maxLength);
    std::vector<std::string> pool;
    for (int i = 0; i < keys.distinct; ++i) {
        std::string text = stem.substr(0, static_cast<std::size_t>(shared(random)));
        for (int own = length(random); own > 0; --own)
            text.push_back(keys.alphabet[byte(random)]);
        pool.push_back(text);
    }
    return pool;
}

std::vector<mv::Value> valuesOf(const TextKeysCase& keys)
{
    std::mt19937 random(20261215);
    const std::vector<std::string> pool = textPool(keys, random);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> nullDraw(1, std::max(keys.nullEvery, 1));
    std::vector<mv::Value> values;
    for (int i = 0; i < keys.size; ++i)
        values.push_back(
            keys.nullEvery > 0 && nullDraw(random) == 1 ? mv::Value() : mv::Value(pool[pick(random)]));
    return values;
}

TEST_P(ListTextSort, OrdersAsAStableSortOfTheKeys)
{
    const auto& [column, descending] = GetParam();
    const std::vector<mv::Value> values = valuesOf(column);
    std::size_t textBytes = 0;
    for (const mv::Value& value : values)
        textBytes += mv::ListSortKey::textBytes(value);
    std::string texts;
    texts.reserve(textBytes);
    std::vector<mv::ListSortKey> keys;
    for (const mv::Value& value : values)
        keys.emplace_back(value, static_cast<int>(keys.size()), texts);
    EXPECT_EQ(mv::textSortedPositions(keys, descending), listtest::stableOrder(keys, descending));
}

// Bytes 0 and above 127 among the letters: a text that ends must come before one
// that goes on with zero bytes, and bytes order as unsigned.
const std::string Bytes = std::string("\0\1ab\x7f\x80\xff", 7);

INSTANTIATE_TEST_SUITE_P(Keys, ListTextSort,
    ::testing::Combine(
        ::testing::Values(TextKeysCase { "none", 0, Bytes, 40, 30, 5, 3 },
            TextKeysCase { "one", 1, Bytes, 40, 30, 5, 0 },
            TextKeysCase { "two_alike", 2, Bytes, 10, 30, 1, 0 },
            TextKeysCase { "seventeen_with_nulls", 17, Bytes, 40, 30, 6, 4 },
            TextKeysCase { "short_texts_of_zeros", 1000, std::string("\0a", 2), 0, 12, 40, 10 },
            TextKeysCase { "every_byte_kind", 1000, Bytes, 40, 30, 300, 8 },
            TextKeysCase { "only_nulls", 1000, Bytes, 40, 30, 5, 1 },
            TextKeysCase { "long_texts_parting_late", 1000, Bytes, 300, 30, 60, 0 },
            TextKeysCase { "long_shared_prefixes", 20000, Bytes, 40, 30, 2000, 20 },
            TextKeysCase { "mostly_alike", 20000, Bytes, 40, 30, 3, 50 },
            TextKeysCase { "mostly_different", 20000, Bytes, 40, 30, 20000, 0 }),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_descending" : "");
    });

TEST(ListTextSort, LeavesKeysOtherThanNullsAndTextsToTheComparisonSort)
{
    std::string texts;
    texts.reserve(1);
    std::vector<mv::ListSortKey> keys;
    for (const mv::Value& value : { mv::Value("a"), mv::Value(), mv::Value(2) })
        keys.emplace_back(value, static_cast<int>(keys.size()), texts);
    EXPECT_TRUE(mv::textSortedPositions(keys, false).empty());
    keys.back() = mv::ListSortKey::of(mv::Value(mv::Date(2024, 1, 1)), 2);
    EXPECT_TRUE(mv::textSortedPositions(keys, true).empty());
}

} // namespace
