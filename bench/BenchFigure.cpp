/*
 * Reduces a figure's samples to medians and derives its ratios to the psql and floor medians and
 * whether its targets hold. Every accessor recomputes from the sample vectors, so figures can be
 * filled in any order before printing.
 */
#include "BenchFigure.h"

#include <algorithm>

// Takes the samples by value so that sorting leaves the caller's vector alone. {3,1,2} sorts to
// 1,2,3 and gives 2. {4,1,3,2} gives (2+3)/2 = 2.5. An empty set gives 0.
double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

namespace {

std::optional<double> medianOf(const std::vector<double>& samples)
{
    if (samples.empty())
        return std::nullopt;
    return Median(samples);
}

// No ratio without program samples or with a missing or non-positive divisor, which also keeps a
// zero median from dividing.
std::optional<double> ratioTo(const BenchFigure& figure, std::optional<double> other)
{
    if (figure.program.empty() || !other || *other <= 0)
        return std::nullopt;
    return figure.value() / *other;
}

} // namespace

double BenchFigure::value() const
{
    return Median(program);
}

std::optional<double> BenchFigure::psqlValue() const
{
    return medianOf(psql);
}

std::optional<double> BenchFigure::ratio() const
{
    return ratioTo(*this, psqlValue());
}

std::optional<double> BenchFigure::floorValue() const
{
    return medianOf(floor);
}

std::optional<double> BenchFigure::floorRatio() const
{
    return ratioTo(*this, floorValue());
}

std::optional<bool> BenchFigure::targetsMet() const
{
    // A figure with no target at all is neither met nor missed.
    if (!targetRatio && !targetFloorRatio && !targetValue)
        return std::nullopt;
    const auto within = [](std::optional<double> measured, std::optional<double> most) {
        // An absent target always holds. A present one needs a measured value at or under it: a
        // floor target of 1.2 with a floor ratio of 1.5 is missed, and with no floor samples it is
        // missed too.
        return !most || (measured && *measured <= *most);
    };
    return within(ratio(), targetRatio) && within(floorRatio(), targetFloorRatio)
        && within(program.empty() ? std::nullopt : std::optional<double>(value()), targetValue);
}
