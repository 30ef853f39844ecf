#include "framework/serial/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace mv {

namespace {

// One axis of the fitting, in 64 bits because a damaged file may hold any edges.
struct Span {
    std::int64_t start;
    std::int64_t length;
};

Span fitSpan(Span wanted, Span usable)
{
    const std::int64_t length
        = std::clamp<std::int64_t>(wanted.length, 0, std::max<std::int64_t>(usable.length, 0));
    const std::int64_t start
        = std::min(std::max(usable.start, wanted.start), usable.start + usable.length - length);
    return { start, length };
}

Span horizontal(const QRect& r)
{
    return { r.left(), std::int64_t { r.right() } - r.left() + 1 };
}
Span vertical(const QRect& r)
{
    return { r.top(), std::int64_t { r.bottom() } - r.top() + 1 };
}

// Qt lets no window be larger than this on either side.
constexpr std::int64_t LargestSide = (1 << 24) - 1;

// Reads a rectangle into `kept` only when a window could have it.
void serializeRect(SerialStream& stream, QRect& kept)
{
    QRect r = kept;
    stream.rect(r);
    if (stream.isStoring() || stream.isError())
        return;
    if (WindowPlacement::isPlausible(r))
        kept = r;
}

bool withinLargestSide(std::int64_t v)
{
    return v >= -LargestSide && v <= LargestSide;
}

} // namespace

bool WindowPlacement::isPlausible(const QRect& r)
{
    const Span x = horizontal(r);
    const Span y = vertical(r);
    return x.length > 0 && y.length > 0 && x.length <= LargestSide && y.length <= LargestSide
        && withinLargestSide(x.start) && withinLargestSide(y.start);
}

void WindowPlacement::serialize(SerialStream& stream)
{
    stream.version(0);
    serializeRect(stream, normal);
    serializeRect(stream, current);
    stream.flagPair(minimized, maximized);
}

WindowPlacement::Fit WindowPlacement::fit(const QRect& workArea, const QMargins& frameMargins) const
{
    const QRect& wanted = minimized ? normal : current;
    const QRect usable = workArea.marginsRemoved(frameMargins);
    const Span x = fitSpan(horizontal(wanted), horizontal(usable));
    const Span y = fitSpan(vertical(wanted), vertical(usable));
    // Both spans now lie within the usable area, whose edges are ints.
    return { QRect(static_cast<int>(x.start), static_cast<int>(y.start), static_cast<int>(x.length),
                 static_cast<int>(y.length)),
        maximized };
}

} // namespace mv
