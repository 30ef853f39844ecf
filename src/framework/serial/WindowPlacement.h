#pragma once

#include "framework/serial/SerialStream.h"

#include <QMargins>
#include <QRect>

namespace mv {

// Where a window was and in which state, as kept between runs. The window layer
// fills it before storing and applies `fit` after loading.
struct WindowPlacement {
    // The frame the window manager draws around a window, until it reports its own.
    static constexpr QMargins DefaultFrameMargins { 8, 32, 8, 8 };

    // The rectangle and state a window takes when it is restored.
    struct Fit {
        QRect rect;
        bool maximized = false;
        bool operator==(const Fit&) const = default;
    };

    QRect normal; // its rectangle when neither minimized nor maximized
    QRect current; // its rectangle as it was at storing
    bool minimized = false;
    bool maximized = false;

    // On loading, a rectangle no window can have (see isPlausible) is dropped and the
    // one held before is kept, so fill the placement from the window first.
    void serialize(SerialStream& stream);

    // False for a rectangle of no or negative size, or one larger or lying farther out
    // than any window can: what only a damaged or foreign file holds.
    static bool isPlausible(const QRect& r);

    // The current rectangle (the normal one for a minimized window) cut to the work
    // area less the frame margins and moved inside it; a window never comes back
    // minimized.
    Fit fit(const QRect& workArea, const QMargins& frameMargins = DefaultFrameMargins) const;

    bool operator==(const WindowPlacement&) const = default;
};

} // namespace mv
