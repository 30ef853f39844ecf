#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

namespace mv {

// The desktop work area of the screen (the primary one when none is given): where
// windows may lie, less the panels the desktop keeps for itself.
QRect workAreaOf(const QScreen* screen);

// The frame the window manager drew around the window when it was last shown; the
// usual frame before it ever was.
QMargins windowFrameMargins(const QWidget& window);

} // namespace mv
