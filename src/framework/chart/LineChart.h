#pragma once

#include "framework/chart/ChartData.h"

#include <QFrame>
#include <QImage>

class QPainter;

namespace mv {

// A line chart drawn by itself: title, legend, axes with labels and grid, and series of
// points joined by lines and marked. On screen it paints at scale 1; for files and paper
// it redraws itself at an integer scale (an image three times its size, a page at six
// times its size), with fonts, lines and marks grown by the same factor, never resampled.
//
// Mark sizes and line thicknesses are in device-independent pixels at scale 1 (see
// ChartSeries). The accessible name follows the title and the accessible description
// tells the axes and the series, unless the program sets its own.
//
// It has no frame unless given one; the chart is the area inside the frame, and that
// area's size is what images and pages are scaled from.
class LineChart : public QFrame {
    Q_OBJECT
public:
    explicit LineChart(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // A title of which only the shortenable part gives way on a narrow chart.
    void setTitle(const QString& title, TextSpan shortenable);
    const QString& title() const { return m_data.title(); }
    void setTitleFont(const QFont& font);
    void setTextFont(const QFont& font);

    void setXAxisLabel(const QString& label);
    void setYAxisLabel(const QString& label);
    // The axis shows the values from min to min + range.
    void setXRange(double range, double min = 0.0);
    void setYRange(double range, double min = 0.0);
    // The grid and tick steps; a step whose labels would crowd is widened to a multiple.
    void setMajorUnits(double x, double y);
    void setXTickFormat(TickFormat format);
    void setYTickFormat(TickFormat format);
    void setLegendShown(bool shown);

    // Returns the index of the series: 0 for the first one added since removeAllSeries.
    int addSeries(const ChartSeries& series);
    int addSeries(const QVector<QPointF>& points, const QString& legend, bool joined, const QColor& color,
        double markSize, double thickness);
    void removeAllSeries();
    int seriesCount() const { return m_data.seriesCount(); }
    // Out-of-range indexes are ignored.
    void setMarkStyle(int series, MarkStyle style);
    void setMarkSize(int series, double size);

    const ChartData& data() const { return m_data; }
    void setData(const ChartData& data);

    // The size of the chart on screen: the widget inside its frame.
    QSize chartSize() const { return contentsRect().size(); }

    // Draws the chart into the rectangle from (0, 0) to `area` of the painter, with every
    // length `scale` times its on-screen length. The widget paints with renderChart(p, chartSize(), 1).
    void renderChart(QPainter& painter, const QSizeF& area, int scale) const;
    // The chart as a picture `scale` times its size; a null image when the chart
    // has no area yet or the image cannot be had.
    QImage toImage(int scale) const;
    // Draws the chart as vector graphics, rendered at `scale` times its size and
    // fitted into `target` (a printer or PDF page, a QPicture). Nothing when the chart has
    // no area yet.
    void drawInto(QPainter& painter, const QRectF& target, int scale = 6) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();
    void refreshAccessibleTexts();
    QString describe() const;
    QString describeAxis(const ChartAxis& axis) const;

    ChartData m_data;
    QString m_automaticName;
    QString m_automaticDescription;
};

} // namespace mv
