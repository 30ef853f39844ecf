#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>

namespace mv {

// The shape drawn at each point of a series, filled with the series colour.
enum class MarkStyle { None, Circle, Square, Triangle, Diamond, Cross };

// One line of a chart. Mark size and line thickness are lengths in device-independent
// pixels at scale 1: the mark size is the full width of a mark, the thickness the pen
// width of the joining lines. Both grow with the scale a chart is rendered at.
struct ChartSeries {
    QVector<QPointF> points;
    QString legend;
    bool joined = true;
    QColor color = Qt::black;
    MarkStyle markStyle = MarkStyle::Circle;
    double markSize = 6.0;
    double thickness = 1.0;
};

} // namespace mv
