#pragma once

#include "framework/ui/ControlRect.h"

// The rows of the work-item editors' forms, counted from 0 at the top: a label 19
// high above its field, one row every 40 layout units.
constexpr mv::AxisAnchor formLabelRow(int row)
{
    return mv::fromTop(4 + 40 * row, 19);
}
constexpr mv::AxisAnchor formFieldRow(int row)
{
    return mv::fromTop(20 + 40 * row, 19);
}
