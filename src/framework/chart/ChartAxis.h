#pragma once

#include <QString>

#include <functional>

namespace mv {

// Turns a tick value into its label; the burn-down's x axis shows dates this way.
using TickFormat = std::function<QString(double value)>;

// One axis: the values from min to min + range, with a grid line and a labelled tick
// every major unit (or a multiple of it when the labels would not fit).
struct ChartAxis {
    QString label;
    double min = 0.0;
    double range = 0.0;
    double majorUnit = 0.0;
    TickFormat format;
};

} // namespace mv
