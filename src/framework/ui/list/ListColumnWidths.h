#pragma once

#include <vector>

namespace mv {

// Splits a total width among columns in proportion to their ratios. The widths
// add up to the total exactly (rounding is carried along, not dropped per column).
std::vector<int> distributeWidths(const std::vector<double>& ratios, int total);

// The same split, but no column gets less than its minimum while the minimums fit
// into the total: a column whose share falls short gets its minimum and the others
// share what is left by their ratios. When even the minimums do not fit, every
// column gets a share in proportion to its minimum, so all are cut alike and none
// vanishes.
std::vector<int> distributeWidths(
    const std::vector<double>& ratios, const std::vector<int>& minimums, int total);

} // namespace mv
