#include "framework/ui/list/ListColumnWidths.h"

#include <cmath>
#include <numeric>

namespace mv {

std::vector<int> distributeWidths(const std::vector<double>& ratios, int total)
{
    std::vector<int> widths(ratios.size(), 0);
    double sum = 0;
    for (double ratio : ratios)
        sum += ratio > 0 ? ratio : 0;
    if (sum <= 0 || total <= 0)
        return widths;
    double covered = 0;
    int placed = 0;
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        covered += ratios[i] > 0 ? ratios[i] : 0;
        const int edge = static_cast<int>(std::lround(total * covered / sum));
        widths[i] = edge - placed;
        placed = edge;
    }
    return widths;
}

} // namespace mv
