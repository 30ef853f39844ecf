#pragma once

#include <cstdint>
#include <vector>

namespace mv {

// The positions of the numbers in ascending order, equal numbers in the order
// they come (a stable sort). A radix sort, a byte per pass: a list of 100,000
// rows sorts by a number column in a fraction of a comparison sort's time.
std::vector<int> radixSortedPositions(const std::vector<std::uint64_t>& numbers);

} // namespace mv
