#include "BenchFigure.h"

#include <algorithm>

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

double BenchFigure::value() const
{
    return Median(program);
}

std::optional<double> BenchFigure::psqlValue() const
{
    if (psql.empty())
        return std::nullopt;
    return Median(psql);
}

std::optional<double> BenchFigure::ratio() const
{
    const std::optional<double> other = psqlValue();
    if (program.empty() || !other || *other <= 0)
        return std::nullopt;
    return value() / *other;
}
