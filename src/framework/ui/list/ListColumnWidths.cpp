#include "framework/ui/list/ListColumnWidths.h"

#include <cmath>
#include <numeric>

namespace mv {

namespace {

double positive(double ratio)
{
    return ratio > 0 ? ratio : 0;
}

// Which columns are held at their minimum: those whose ratio share of the width
// the held ones leave would fall short of it. Holding one shrinks the others'
// shares, so the search repeats until no further column falls short. A share is
// rounded to whole pixels later, which may take one off: hence the one to spare.
std::vector<bool> heldAtMinimum(
    const std::vector<double>& ratios, const std::vector<int>& minimums, int total)
{
    std::vector<bool> held(ratios.size(), false);
    for (bool changed = true; changed;) {
        changed = false;
        int free = total;
        double ratioSum = 0;
        for (std::size_t i = 0; i < ratios.size(); ++i) {
            if (held[i])
                free -= minimums[i];
            else
                ratioSum += positive(ratios[i]);
        }
        for (std::size_t i = 0; i < ratios.size(); ++i) {
            const double share = ratioSum > 0 ? free * positive(ratios[i]) / ratioSum : 0;
            if (!held[i] && share < minimums[i] + 1) {
                held[i] = true;
                changed = true;
            }
        }
    }
    return held;
}

} // namespace

std::vector<int> distributeWidths(const std::vector<double>& ratios, int total)
{
    std::vector<int> widths(ratios.size(), 0);
    double sum = 0;
    for (double ratio : ratios)
        sum += positive(ratio);
    if (sum <= 0 || total <= 0)
        return widths;
    double covered = 0;
    int placed = 0;
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        covered += positive(ratios[i]);
        const int edge = static_cast<int>(std::lround(total * covered / sum));
        widths[i] = edge - placed;
        placed = edge;
    }
    return widths;
}

std::vector<int> distributeWidths(
    const std::vector<double>& ratios, const std::vector<int>& minimums, int total)
{
    const std::vector<double> byMinimum(minimums.begin(), minimums.end());
    if (std::accumulate(minimums.begin(), minimums.end(), 0) >= total)
        return distributeWidths(byMinimum, total);
    const std::vector<bool> held = heldAtMinimum(ratios, minimums, total);
    std::vector<double> shared(ratios.size(), 0);
    int free = total;
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        if (held[i])
            free -= minimums[i];
        else
            shared[i] = positive(ratios[i]);
    }
    // Every column held: the little width beyond the minimums goes by them too.
    if (std::accumulate(shared.begin(), shared.end(), 0.0) <= 0)
        return distributeWidths(byMinimum, total);
    std::vector<int> widths = distributeWidths(shared, free);
    for (std::size_t i = 0; i < ratios.size(); ++i)
        if (held[i])
            widths[i] = minimums[i];
    return widths;
}

} // namespace mv
