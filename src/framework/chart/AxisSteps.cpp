#include "framework/chart/AxisSteps.h"

#include <QString>

#include <cmath>

namespace mv {

namespace {

// Enough for any axis a person can read; stops a runaway loop on absurd input.
constexpr int tickLimit = 1000;

bool usable(double value)
{
    return std::isfinite(value) && value > 0.0;
}

} // namespace

double AxisSteps::niceCeil(double value)
{
    if (!usable(value))
        return 0.0;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double multiple : { 1.0, 2.0, 5.0 }) {
        // The tolerance keeps 0.3 / 0.1 from rounding up to the next step.
        if (multiple * power >= value * (1.0 - 1e-9))
            return multiple * power;
    }
    return 10.0 * power;
}

double AxisSteps::step(double range, double majorUnit, int maxIntervals)
{
    if (!usable(range))
        return 0.0;
    const int intervals = maxIntervals < 1 ? 1 : maxIntervals;
    if (!usable(majorUnit))
        return niceCeil(range / intervals);
    const double wanted = range / majorUnit;
    if (wanted <= intervals * (1.0 + 1e-9))
        return majorUnit;
    return majorUnit * niceCeil(wanted / intervals);
}

QVector<double> AxisSteps::ticks(double min, double range, double step)
{
    QVector<double> values;
    if (!std::isfinite(min))
        return values;
    if (!usable(step) || !usable(range)) {
        values.append(min);
        return values;
    }
    const double end = min + range + step * 1e-9;
    for (int index = 0; index < tickLimit; ++index) {
        const double value = min + index * step;
        if (value > end)
            break;
        values.append(value);
    }
    return values;
}

QString AxisSteps::defaultLabel(double value)
{
    // Ten digits hide the binary noise of 0.1 + 0.2 without losing a real digit.
    if (std::abs(value) < 1e-12)
        return QStringLiteral("0");
    return QString::number(value, 'g', 10);
}

} // namespace mv
