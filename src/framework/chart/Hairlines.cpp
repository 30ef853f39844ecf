#include "framework/chart/Hairlines.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace mv {

namespace {

bool onPixelMiddle(double coordinate)
{
    return coordinate - std::floor(coordinate) == 0.5;
}

bool drawsWholePixels(QPainter& painter, const QColor& color)
{
    const QTransform device = painter.deviceTransform();
    return color.alpha() == 255 && painter.compositionMode() == QPainter::CompositionMode_SourceOver
        && painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
        && painter.testRenderHint(QPainter::Antialiasing) && device.type() <= QTransform::TxTranslate
        && device.dx() == std::floor(device.dx()) && device.dy() == std::floor(device.dy());
}

// A line along an axis: where it runs (from `start` to `end`, start <= end) and the
// pixel row or column it covers.
struct AxisLine {
    bool vertical = false;
    double start = 0.0;
    double end = 0.0;
    int across = 0;
};

bool asAxisLine(const QLineF& line, AxisLine& axisLine)
{
    if (line.x1() == line.x2() && onPixelMiddle(line.x1()))
        axisLine = { true, std::min(line.y1(), line.y2()), std::max(line.y1(), line.y2()),
            static_cast<int>(std::floor(line.x1())) };
    else if (line.y1() == line.y2() && onPixelMiddle(line.y1()))
        axisLine = { false, std::min(line.x1(), line.x2()), std::max(line.x1(), line.x2()),
            static_cast<int>(std::floor(line.y1())) };
    else
        return false;
    return std::isfinite(axisLine.start) && std::isfinite(axisLine.end) && std::abs(axisLine.start) < 1e6
        && std::abs(axisLine.end) < 1e6;
}

// A rectangle across the line from `from` to `to` (pixel indexes along it, both included),
// wide enough for the anti-aliasing next to the line.
QRect band(const AxisLine& line, int from, int to, int margin)
{
    return line.vertical ? QRect(line.across - margin, from, 2 * margin + 1, to - from + 1)
                         : QRect(from, line.across - margin, to - from + 1, 2 * margin + 1);
}

void drawAxisLine(QPainter& painter, const QLineF& line, const AxisLine& axisLine, const QColor& color)
{
    // The pen's square caps reach half a pixel beyond both ends; the pixels holding
    // those edges are covered in part, and one more on each side is left to the
    // painter too, so that the filled ones lie well inside.
    const int firstWhole = static_cast<int>(std::floor(axisLine.start - 0.5)) + 2;
    const int lastWhole = static_cast<int>(std::ceil(axisLine.end + 0.5)) - 3;
    if (lastWhole < firstWhole) {
        painter.drawLine(line);
        return;
    }
    constexpr int EndPixels = 4;
    constexpr int Margin = 2;
    for (const QRect& end : { band(axisLine, firstWhole - EndPixels, firstWhole - 1, Margin),
             band(axisLine, lastWhole + 1, lastWhole + EndPixels, Margin) }) {
        painter.save();
        painter.setClipRect(end, Qt::IntersectClip);
        painter.drawLine(line);
        painter.restore();
    }
    painter.fillRect(band(axisLine, firstWhole, lastWhole, 0), color);
}

} // namespace

void drawHairlines(QPainter& painter, const QVector<QLineF>& lines, const QColor& color)
{
    painter.setPen(QPen(color, 1.0));
    if (!drawsWholePixels(painter, color)) {
        painter.drawLines(lines);
        return;
    }
    for (const QLineF& line : lines) {
        AxisLine axisLine;
        if (asAxisLine(line, axisLine))
            drawAxisLine(painter, line, axisLine, color);
        else
            painter.drawLine(line);
    }
}

} // namespace mv
