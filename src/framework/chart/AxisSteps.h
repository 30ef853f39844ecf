#pragma once

#include <QVector>

namespace mv {

// Where the ticks of an axis go. A major unit is kept when its ticks fit; otherwise the
// step becomes the smallest 1, 2 or 5 times a power of ten multiple of it that fits, so
// that ticks stay on whole units (whole days on a date axis). Without a major unit the
// step is a plain 1-2-5 step.
class AxisSteps {
public:
    // 0 when there is nothing to step over (an empty, negative or non-finite range).
    static double step(double range, double majorUnit, int maxIntervals);
    // The tick values from min to min + range; just min when the step is 0.
    static QVector<double> ticks(double min, double range, double step);
    // The smallest 1, 2 or 5 times a power of ten that is not below the value.
    static double niceCeil(double value);
    // The label of a tick when the program gives no format of its own.
    static QString defaultLabel(double value);
};

} // namespace mv
