#include "framework/ui/ScreenArea.h"

#include "framework/serial/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace mv {

QRect workAreaOf(const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QMargins windowFrameMargins(const QWidget& window)
{
    // A window keeps the frame it was last shown with while it is hidden between runs.
    if (!window.testAttribute(Qt::WA_WState_Created))
        return WindowPlacement::DefaultFrameMargins;
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return { inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom() };
}

} // namespace mv
