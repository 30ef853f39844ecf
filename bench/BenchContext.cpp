/*
 * Shows a widget at 1200 by 800 and runs pending events before painting it synchronously, for
 * timing.
 */
#include "BenchContext.h"

#include <QCoreApplication>
#include <QWidget>

void ShowForBench(QWidget& widget)
{
    widget.resize(1200, 800);
    widget.show();
    // Handles the show and layout events first, so that the repaint after it paints the widget at
    // its final size.
    QCoreApplication::processEvents();
    widget.repaint();
}

void PaintNow(QWidget& widget)
{
    widget.repaint();
}
