#pragma once

#include <vector>

namespace mv {

// Splits a total width among columns in proportion to their ratios. The widths
// add up to the total exactly (rounding is carried along, not dropped per column).
std::vector<int> distributeWidths(const std::vector<double>& ratios, int total);

} // namespace mv
