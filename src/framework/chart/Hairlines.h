#pragma once

#include <QColor>
#include <QLineF>
#include <QVector>

class QPainter;

namespace mv {

// Draws lines one pixel wide in the colour, with the painter's anti-aliasing, giving
// exactly the pixels QPainter::drawLines gives for them with a one-pixel pen. Lines
// that run along an axis on the middle of a pixel row or column (grid lines) are
// drawn much faster on an image or a widget: the painter anti-aliases every pixel of
// a line one by one, but only the pixel at each end of such a line is covered in part,
// so only its ends go through the painter's line drawing and the whole pixels between
// them are filled. Any other line, and every line on a painter that does not draw
// whole pixels (a scaled painter, a PDF, a picture) or in a colour that is not
// opaque, is drawn by drawLines.
void drawHairlines(QPainter& painter, const QVector<QLineF>& lines, const QColor& color);

} // namespace mv
