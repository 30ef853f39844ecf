#pragma once

#include <QRect>
#include <QSize>

#include <algorithm>
#include <utility>

namespace mv {

// How a control sits on one axis of its window. The numbers are those a layout table
// gives: a position and a size from the near edge, an offset and a size from the far
// edge, distances from both edges (the control stretches), or a size around the centre.
struct AxisAnchor {
    enum class Kind : unsigned char { Near, Far, Both, Centre };

    Kind kind = Kind::Near;
    int first = 0; // Near: position; Far: offset from the far edge; Both: near distance; Centre: size
    int second = 0; // Near, Far: size; Both: far distance; Centre: shift from the centre

    // Position and size of the control along an axis of the given length.
    constexpr std::pair<int, int> place(int length) const
    {
        switch (kind) {
        case Kind::Near:
            return { first, second };
        case Kind::Far:
            return { length - first - second, second };
        case Kind::Both:
            return { first, std::max(0, length - first - second) };
        case Kind::Centre:
            return { (length - first) / 2 + second, first };
        }
        return { first, second };
    }
    constexpr bool operator==(const AxisAnchor&) const = default;
};

// Named constructors, so layout tables read like the window they describe.
constexpr AxisAnchor fromLeft(int position, int size)
{
    return { AxisAnchor::Kind::Near, position, size };
}
constexpr AxisAnchor fromTop(int position, int size)
{
    return fromLeft(position, size);
}
constexpr AxisAnchor fromRight(int offset, int size)
{
    return { AxisAnchor::Kind::Far, offset, size };
}
constexpr AxisAnchor fromBottom(int offset, int size)
{
    return fromRight(offset, size);
}
constexpr AxisAnchor stretched(int nearDistance, int farDistance)
{
    return { AxisAnchor::Kind::Both, nearDistance, farDistance };
}
constexpr AxisAnchor centred(int size, int shift = 0)
{
    return { AxisAnchor::Kind::Centre, size, shift };
}

// A control's rectangle as anchors on both axes; it is re-applied whenever the window resizes.
struct ControlRect {
    AxisAnchor horizontal = stretched(0, 0);
    AxisAnchor vertical = stretched(0, 0);

    QRect place(const QSize& area) const
    {
        const auto [x, width] = horizontal.place(area.width());
        const auto [y, height] = vertical.place(area.height());
        return { x, y, width, height };
    }
    constexpr bool operator==(const ControlRect&) const = default;
};

} // namespace mv
