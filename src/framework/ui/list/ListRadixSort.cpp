#include "framework/ui/list/ListRadixSort.h"

#include <array>
#include <cstddef>
#include <utility>

namespace mv {

namespace {

constexpr int Passes = 8;
constexpr int Buckets = 256;

struct Numbered {
    std::uint64_t number;
    int position;
};

unsigned digit(std::uint64_t number, int pass)
{
    return static_cast<unsigned>(number >> (8 * pass)) & 0xffu;
}

} // namespace

std::vector<int> radixSortedPositions(const std::vector<std::uint64_t>& numbers)
{
    // Every pass's counts at once; a pass whose byte is the same in every number
    // would move nothing and is left out (the high bytes of small numbers).
    std::array<std::array<std::size_t, Buckets>, Passes> counts {};
    for (std::uint64_t number : numbers)
        for (int pass = 0; pass < Passes; ++pass)
            ++counts[pass][digit(number, pass)];
    std::vector<Numbered> from(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        from[i] = { numbers[i], static_cast<int>(i) };
    std::vector<Numbered> to(numbers.size());
    for (int pass = 0; pass < Passes; ++pass) {
        std::array<std::size_t, Buckets>& count = counts[pass];
        if (!numbers.empty() && count[digit(numbers.front(), pass)] == numbers.size())
            continue;
        std::size_t start = 0;
        for (std::size_t& bucket : count)
            start += std::exchange(bucket, start);
        for (const Numbered& item : from)
            to[count[digit(item.number, pass)]++] = item;
        from.swap(to);
    }
    std::vector<int> positions;
    positions.reserve(from.size());
    for (const Numbered& item : from)
        positions.push_back(item.position);
    return positions;
}

} // namespace mv
