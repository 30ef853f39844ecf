/*
 * A widget that keeps all chart settings and series in one ChartData, and each setter writes into
 * it and then calls changed(). That call refreshes the accessible texts and asks for a repaint.
 * All drawing goes through renderChart, which hands the data and a scale to a ChartPainter.
 * paintEvent draws at scale 1, toImage draws into a scaled image, and drawInto draws at a scale
 * and then shrinks it into a target rectangle. The automatic accessible name and description are
 * rewritten only while the program has not set its own.
 */
#include "framework/chart/LineChart.h"

#include "framework/chart/AxisSteps.h"
#include "framework/chart/ChartPainter.h"
#include "framework/core/Translation.h"

#include <QPainter>
#include <QStringList>

#include <limits>

namespace mv {

LineChart::LineChart(QWidget* parent)
    : QFrame(parent)
{
    // Qt does not clear the widget before a paint event, so every paint must cover the pixels it
    // is responsible for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Both automatic texts start empty, as do the widget's accessible texts, so this first call
    // finds them equal and sets the automatic ones.
    refreshAccessibleTexts();
}

void LineChart::setTitle(const QString& title)
{
    m_data.setTitle(title);
    changed();
}

void LineChart::setTitle(const QString& title, TextSpan shortenable)
{
    m_data.setTitle(title, shortenable);
    changed();
}

void LineChart::setTitleFont(const QFont& font)
{
    m_data.setTitleFont(font);
    changed();
}

void LineChart::setTextFont(const QFont& font)
{
    m_data.setTextFont(font);
    changed();
}

void LineChart::setXAxisLabel(const QString& label)
{
    m_data.xAxis().label = label;
    changed();
}

void LineChart::setYAxisLabel(const QString& label)
{
    m_data.yAxis().label = label;
    changed();
}

void LineChart::setXRange(double range, double min)
{
    m_data.xAxis().range = range;
    m_data.xAxis().min = min;
    changed();
}

void LineChart::setYRange(double range, double min)
{
    m_data.yAxis().range = range;
    m_data.yAxis().min = min;
    changed();
}

void LineChart::setMajorUnits(double x, double y)
{
    m_data.xAxis().majorUnit = x;
    m_data.yAxis().majorUnit = y;
    changed();
}

void LineChart::setXTickFormat(TickFormat format)
{
    m_data.xAxis().format = std::move(format);
    changed();
}

void LineChart::setYTickFormat(TickFormat format)
{
    m_data.yAxis().format = std::move(format);
    changed();
}

void LineChart::setLegendShown(bool shown)
{
    m_data.setLegendShown(shown);
    changed();
}

int LineChart::addSeries(const ChartSeries& series)
{
    const int index = m_data.addSeries(series);
    changed();
    return index;
}

int LineChart::addSeries(const QVector<QPointF>& points, const QString& legend, bool joined,
    const QColor& color, double markSize, double thickness)
{
    ChartSeries series;
    series.points = points;
    series.legend = legend;
    series.joined = joined;
    series.color = color;
    series.markSize = markSize;
    series.thickness = thickness;
    return addSeries(series);
}

void LineChart::removeAllSeries()
{
    m_data.removeAllSeries();
    changed();
}

void LineChart::setMarkStyle(int series, MarkStyle style)
{
    // The index is checked here so that ChartData::series is never asked for a series that does
    // not exist.
    if (series < 0 || series >= m_data.seriesCount())
        return;
    m_data.series(series).markStyle = style;
    changed();
}

void LineChart::setMarkSize(int series, double size)
{
    if (series < 0 || series >= m_data.seriesCount())
        return;
    m_data.series(series).markSize = size;
    changed();
}

void LineChart::setData(const ChartData& data)
{
    m_data = data;
    changed();
}

void LineChart::renderChart(QPainter& painter, const QSizeF& area, int scale) const
{
    ChartPainter(m_data, scale).paint(painter, area);
}

QImage LineChart::toImage(int scale) const
{
    const QSize chart = chartSize();
    // A scale below 1 or a chart with no width or height gives a null image.
    if (scale < 1 || chart.width() <= 0 || chart.height() <= 0)
        return {};
    // QImage takes int sides; a scale that overflows them gives no image rather than a wrapped one.
    constexpr int largest = std::numeric_limits<int>::max();
    // The check divides instead of multiplying, so it cannot overflow itself; a 480 by 268 chart
    // at scale 3 passes and gives a 1440 by 804 image.
    if (chart.width() > largest / scale || chart.height() > largest / scale)
        return {};
    QImage image(chart * scale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage holds undefined pixels, so it is cleared to transparent before any drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderChart(painter, QSizeF(image.size()), scale);
    // The painter is ended so that all drawing is finished in the image before it is returned.
    painter.end();
    return image;
}

void LineChart::drawInto(QPainter& painter, const QRectF& target, int scale) const
{
    const QSize chart = chartSize();
    if (chart.width() <= 0 || chart.height() <= 0 || target.isEmpty() || scale < 1)
        return;
    // The chart is laid out at its scaled size and then scaled back to fit; a 480 by 268 chart at
    // scale 6 is laid out at 2880 by 1608, and a 720-wide target gives an x factor of 0.25.
    const QSizeF area = QSizeF(chart) * scale;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / area.width(), target.height() / area.height());
    // The clip is set after the transform, so it is in chart units and keeps the drawing inside
    // the target.
    painter.setClipRect(QRectF(QPointF(0, 0), area), Qt::IntersectClip);
    renderChart(painter, area, scale);
    // This undoes the translation, the scale and the clip, leaving the caller's painter as it was
    // given.
    painter.restore();
}

QSize LineChart::sizeHint() const
{
    return { 480, 268 };
}

QSize LineChart::minimumSizeHint() const
{
    return { 160, 100 };
}

void LineChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The widget is opaque: the frame's band is painted whole, not only its lines.
    if (frameWidth() > 0) {
        // The band under the frame is filled first, then the frame lines are drawn over it.
        painter.fillRect(rect(), palette().window());
        drawFrame(&painter);
    }
    const QRect chart = contentsRect();
    if (chart.isEmpty())
        return;
    painter.translate(chart.topLeft());
    // The chart's origin is moved to the contents' corner, so the clip starts at (0, 0) and stops
    // drawing at the frame.
    painter.setClipRect(QRect(QPoint(0, 0), chart.size()));
    renderChart(painter, QSizeF(chart.size()), 1);
}

void LineChart::changed()
{
    // The texts are refreshed before the repaint is scheduled, so they always describe the data
    // just set.
    refreshAccessibleTexts();
    update();
}

void LineChart::refreshAccessibleTexts()
{
    // The program's own texts win; ours follow the chart while they are the ones shown.
    if (accessibleName() == m_automaticName) {
        // The stored automatic name changes together with the one that is set, so the next
        // comparison still recognises it as automatic.
        m_automaticName = m_data.title().isEmpty() ? tr_("Line chart") : m_data.title();
        setAccessibleName(m_automaticName);
    }
    if (accessibleDescription() == m_automaticDescription) {
        m_automaticDescription = describe();
        setAccessibleDescription(m_automaticDescription);
    }
}

QString LineChart::describeAxis(const ChartAxis& axis) const
{
    const auto label
        = [&axis](double value) { return axis.format ? axis.format(value) : AxisSteps::defaultLabel(value); };
    const QString name = axis.label.isEmpty() ? tr_("values") : axis.label;
    // The two ends are min and min + range, each formatted with the axis's own tick format when it
    // has one.
    return fillFormat(tr_("%s from %s to %s"), { name, label(axis.min), label(axis.min + axis.range) });
}

QString LineChart::describe() const
{
    QStringList lines;
    for (int index = 0; index < m_data.seriesCount(); ++index) {
        const ChartSeries& series = m_data.series(index);
        const QString name = series.legend.isEmpty() ? tr_("unnamed line") : series.legend;
        lines.append(fillFormat(tr_("%s with %d points"), { name, QString::number(series.points.size()) }));
    }
    const QString shown = lines.isEmpty() ? tr_("no lines") : lines.join(QStringLiteral(", "));
    return fillFormat(tr_("Across: %s. Up: %s. Lines: %s."),
        { describeAxis(m_data.xAxis()), describeAxis(m_data.yAxis()), shown });
}

} // namespace mv
