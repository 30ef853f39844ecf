#include "framework/ui/WindowPlacementIO.h"

#include "framework/serial/SerialStream.h"
#include "framework/serial/WindowPlacement.h"
#include "framework/ui/ScreenArea.h"

#include <QGuiApplication>
#include <QWidget>

namespace mv {

namespace {

// The work area of the screen the stored rectangle lies on, so that a window left on a
// second screen comes back there; the window's own screen (the first one, for a window
// not shown yet) only when the rectangle lies on no screen any more.
QRect workArea(const QWidget& window, const QRect& stored)
{
    const QScreen* there = QGuiApplication::screenAt(stored.center());
    return workAreaOf(there ? there : window.screen());
}

} // namespace

void serializeWindowPlacement(SerialStream& stream, QWidget& window)
{
    // Filled in both directions: a rectangle the stream cannot take keeps the window's own.
    WindowPlacement placement;
    const bool shownInNormalState = !window.isMaximized() && !window.isMinimized();
    placement.current = window.geometry();
    placement.normal = shownInNormalState || !window.normalGeometry().isValid() ? window.geometry()
                                                                                : window.normalGeometry();
    placement.minimized = window.isMinimized();
    placement.maximized = window.isMaximized();
    placement.serialize(stream);
    if (!stream.isLoading() || stream.isError())
        return;
    const QRect& stored = placement.minimized ? placement.normal : placement.current;
    const WindowPlacement::Fit fit = placement.fit(workArea(window, stored), windowFrameMargins(window));
    if (!fit.maximized) {
        window.setGeometry(fit.rect);
        window.setWindowState(Qt::WindowNoState);
        return;
    }
    // A maximized window keeps the normal rectangle it returns to when restored, on the
    // screen it was maximized on: moved there maximized, it kept the rectangle it had on
    // the screen it left.
    WindowPlacement normal = placement;
    normal.current = placement.normal;
    normal.minimized = normal.maximized = false;
    const QRect& screenOf = QGuiApplication::screenAt(stored.center()) ? stored : normal.current;
    window.setGeometry(normal.fit(workArea(window, screenOf), windowFrameMargins(window)).rect);
    window.setWindowState(Qt::WindowMaximized);
}

} // namespace mv
