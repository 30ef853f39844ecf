#pragma once

#include "framework/chart/ChartData.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVector>

class QPainter;
class QPaintDevice;

namespace mv {

// Draws a chart into any painter: the widget on screen, an image, a picture, a PDF page.
// Every length (fonts, lines, marks, gaps) is its scale-1 length times the scale, so a
// chart drawn at scale 3 into three times the area is the same chart, redrawn sharp.
class ChartPainter {
public:
    ChartPainter(const ChartData& data, int scale);

    // Fills the rectangle from (0, 0) to `area` in the painter's coordinates.
    void paint(QPainter& painter, const QSizeF& area);

    // The plot rectangle of the last paint (empty when there was no room for one).
    const QRectF& plotRect() const { return m_plot; }
    // The title as the last paint drew it, shortened to the chart's width.
    const QString& shownTitle() const { return m_shownTitle; }

private:
    struct Axis {
        const ChartAxis* axis = nullptr;
        QVector<double> ticks;
        QStringList labels;
    };

    double px(double length) const { return length * m_scale; }
    QFont scaledFont(const QFont& font) const;
    QString tickLabel(const ChartAxis& axis, double value) const;
    double textWidth(const QString& text) const;
    double textHeight() const;
    double titleHeight() const;
    double legendHeight() const;
    QVector<const ChartSeries*> legendEntries() const;

    void layOut(const QSizeF& area);
    void chooseTicks(Axis& axis, double length, double labelExtent);
    double widestXLabel() const;
    double mapX(double x) const;
    double mapY(double y) const;
    QPointF map(const QPointF& point) const { return { mapX(point.x()), mapY(point.y()) }; }

    void drawTitle(QPainter& painter) const;
    void drawLegend(QPainter& painter) const;
    void drawGrid(QPainter& painter) const;
    void drawFrameAndTicks(QPainter& painter) const;
    void drawTickLabels(QPainter& painter) const;
    void drawAxisLabels(QPainter& painter) const;
    void drawSeries(QPainter& painter) const;
    void drawLine(QPainter& painter, const ChartSeries& series) const;
    void drawMarks(QPainter& painter, const ChartSeries& series) const;
    void drawMark(QPainter& painter, const QPointF& centre, const ChartSeries& series) const;
    double seriesOverhang() const;

    const ChartData& m_data;
    double m_scale;
    const QPaintDevice* m_device = nullptr;
    QFont m_titleFont;
    QFont m_textFont;
    QSizeF m_area;
    QRectF m_title;
    QString m_shownTitle;
    QRectF m_legend;
    QRectF m_xLabel;
    QRectF m_yLabel;
    QRectF m_plot;
    Axis m_x;
    Axis m_y;
};

} // namespace mv
