/*
 * Lays out and draws a line chart from ChartData at an integer scale, every length passing through
 * px. paint fills the background and records the painter's device, which the text metrics use. It
 * then runs layOut, which measures title, legend, axis labels and tick labels, chooses ticks for
 * both axes and fixes the plot rectangle. The draw steps only read those rectangles and ticks, in
 * this order: title, legend, grid, series, frame with ticks, tick labels and axis labels. Data
 * values reach the plot only through mapX and mapY, which clamp to coordinateLimit.
 */
#include "framework/chart/ChartPainter.h"

#include "framework/chart/AxisSteps.h"
#include "framework/chart/Hairlines.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace mv {

namespace {

// Scale-1 lengths, in device-independent pixels.
constexpr double padding = 6.0;
// gap separates the stacked parts of the layout, and half a gap separates tick labels from their
// ticks.
constexpr double gap = 4.0;
constexpr double tickLength = 4.0;
constexpr double legendSampleLength = 24.0;
constexpr double legendSpacing = 14.0;
// Tick labels closer than this many text heights apart crowd each other.
constexpr double yLabelPitch = 1.8;

// Points far outside the plot are held here so that the painter never sees
// coordinates it cannot represent; the clip hides them anyway.
constexpr double coordinateLimit = 1e6;

const QColor gridColor(225, 225, 225);
const QColor frameColor(90, 90, 90);
const QColor textColor(0, 0, 0);

bool usableRange(double range)
{
    return std::isfinite(range) && range > 0.0;
}

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

bool finitePoint(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// A pixel-sized font is taken as it is. A point-sized one is read at 96 dots per inch, so 9 points
// gives 12 pixels. A font with neither size gets 12 pixels.
double pixelSizeAtScaleOne(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() > 0 ? font.pointSizeF() * 96.0 / 72.0 : 12.0;
}

// Qt's raster engine takes time in proportion to the square of a wide antialiased
// segment's length: one line across a plot of 1,100 pixels took 0.5 ms, the same line
// in 16 pieces 0.1 ms. Collinear pieces of at most this many device pixels draw the
// same pixels (within a few levels of antialiasing) in a fraction of the time; a
// segment far out of sight is split into no more than the most pieces.
constexpr double longestPiece = 64.0;
constexpr int mostPieces = 64;

// Example: a segment 150 device pixels long wants ceil(150 / 64) = 3 pieces, so points at one and
// two thirds go in before the point itself. A segment 10,000 pixels long would want 157 pieces and
// gets 64.
void appendInPieces(QPolygonF& run, const QPointF& point, const QTransform& toDevice)
{
    // The first point of a run has nothing to join to, so it is only appended.
    if (!run.isEmpty()) {
        const QPointF from = run.last();
        // Measured in device pixels through the device transform, so pieces stay short whatever
        // the scale or the painter's own transform.
        const double length = QLineF(toDevice.map(from), toDevice.map(point)).length();
        // A transform that loses the points (not a number) leaves the segment whole.
        const double wanted = length > longestPiece ? std::ceil(length / longestPiece) : 1.0;
        const int pieces = static_cast<int>(std::min(wanted, double(mostPieces)));
        for (int piece = 1; piece < pieces; ++piece)
            run.append(from + (point - from) * (double(piece) / pieces));
    }
    run.append(point);
}

// Puts a one-pixel axis-parallel line on the middle of a pixel so it stays crisp.
double crisp(double coordinate, double penWidth)
{
    // An odd pen width such as 1 puts the line on a pixel centre, turning 10.3 into 10.5. An even
    // width, such as 2 at scale 2, puts it on the nearest pixel edge, turning 10.3 into 10.0, so
    // the pen covers whole pixels on both sides.
    const long width = std::lround(penWidth);
    return width % 2 == 1 ? std::floor(coordinate) + 0.5 : std::round(coordinate);
}

} // namespace

// A scale below 1 becomes 1, and fonts are scaled once here. data is held by reference and must
// outlive the painter.
ChartPainter::ChartPainter(const ChartData& data, int scale)
    : m_data(data)
    , m_scale(scale < 1 ? 1 : scale)
    , m_titleFont(scaledFont(data.titleFont()))
    , m_textFont(scaledFont(data.textFont()))
{
    m_x.axis = &data.xAxis();
    m_y.axis = &data.yAxis();
}

QFont ChartPainter::scaledFont(const QFont& font) const
{
    QFont scaled(font);
    // Rounded and never below one pixel: at scale 3 an 11-pixel font becomes 33 pixels.
    scaled.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSizeAtScaleOne(font) * m_scale))));
    return scaled;
}

void ChartPainter::paint(QPainter& painter, const QSizeF& area)
{
    // The negated test also rejects a NaN width or height, so a zero, negative or NaN area draws
    // nothing.
    if (!(area.width() > 0.0 && area.height() > 0.0))
        return;
    // Stored before layOut, because every text measurement from here on uses metrics for this
    // device.
    m_device = painter.device();
    // save and restore keep the hints, pens, fonts and brushes set below from reaching the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), area), m_data.background());
    // Must run before any draw step, since they all read the rectangles, ticks and labels that
    // layOut sets.
    layOut(area);
    drawTitle(painter);
    drawLegend(painter);
    // With no room for a plot, only the background, title and legend are drawn.
    if (!m_plot.isEmpty()) {
        drawGrid(painter);
        drawSeries(painter);
        drawFrameAndTicks(painter);
        drawTickLabels(painter);
        drawAxisLabels(painter);
    }
    painter.restore();
}

QString ChartPainter::tickLabel(const ChartAxis& axis, double value) const
{
    return axis.format ? axis.format(value) : AxisSteps::defaultLabel(value);
}

double ChartPainter::textWidth(const QString& text) const
{
    return QFontMetricsF(m_textFont, m_device).horizontalAdvance(text);
}

double ChartPainter::textHeight() const
{
    return QFontMetricsF(m_textFont, m_device).height();
}

double ChartPainter::titleHeight() const
{
    return m_data.title().isEmpty() ? 0.0 : QFontMetricsF(m_titleFont, m_device).height();
}

// A hidden legend and series without legend text give no entries. With no entries, legendHeight is
// 0 and drawLegend draws nothing.
QVector<const ChartSeries*> ChartPainter::legendEntries() const
{
    QVector<const ChartSeries*> entries;
    if (!m_data.legendShown())
        return entries;
    for (int index = 0; index < m_data.seriesCount(); ++index) {
        if (!m_data.series(index).legend.isEmpty())
            entries.append(&m_data.series(index));
    }
    return entries;
}

double ChartPainter::legendHeight() const
{
    const auto entries = legendEntries();
    if (entries.isEmpty())
        return 0.0;
    // The legend row is as tall as the tallest of the text line, the marks and the line widths, so
    // a large mark is not cut off by a shorter line of text.
    double height = textHeight();
    for (const ChartSeries* series : entries)
        height
            = std::max({ height, px(finiteOr(series->markSize, 0.0)), px(finiteOr(series->thickness, 0.0)) });
    return height;
}

// Works inward. Title and legend come off the top, the x axis label and the x tick labels off the
// bottom, which fixes the plot height. The y ticks chosen for that height give the widest y label
// and so the left edge. The x ticks are chosen last, once the plot width is known.
void ChartPainter::layOut(const QSizeF& area)
{
    m_area = area;
    const double lineHeight = textHeight();
    // Taken as 0 or 1 so that a missing label's line and gap are multiplied away below.
    const double hasXLabel = m_data.xAxis().label.isEmpty() ? 0.0 : 1.0;
    const double hasYLabel = m_data.yAxis().label.isEmpty() ? 0.0 : 1.0;

    double top = px(padding);
    m_title = QRectF(0, top, area.width(), titleHeight());
    // A title wider than the chart is shortened rather than cut at both of its sides.
    m_shownTitle = fitTitle(m_data.title(), m_data.titleShortenable(), QFontMetricsF(m_titleFont, m_device),
        area.width() - 2 * px(padding));
    top += m_title.height() > 0 ? m_title.height() + px(gap) : 0.0;
    const double legend = legendHeight();
    m_legend = QRectF(0, top, area.width(), legend);
    top += legend > 0 ? legend + px(gap) : 0.0;
    // The top tick label is centred on the top edge of the plot.
    top += lineHeight / 2;

    double bottom = area.height() - px(padding);
    m_xLabel = QRectF(0, bottom - lineHeight * hasXLabel, area.width(), lineHeight * hasXLabel);
    bottom -= (lineHeight + px(gap)) * hasXLabel;
    // Room for one line of x tick labels, the ticks and half a gap, matching labelTop in
    // drawTickLabels.
    bottom -= lineHeight + px(tickLength) + px(gap) / 2;

    const double plotHeight = bottom - top;
    chooseTicks(m_y, plotHeight, lineHeight * yLabelPitch);
    double widestYLabel = 0.0;
    for (const QString& label : std::as_const(m_y.labels))
        widestYLabel = std::max(widestYLabel, textWidth(label));

    double left = px(padding);
    m_yLabel = QRectF(left, top, lineHeight * hasYLabel, std::max(0.0, plotHeight));
    left += (lineHeight + px(gap)) * hasYLabel;
    // The tick, half a gap and the widest y label, matching labelRight in drawTickLabels.
    left += widestYLabel + px(gap) / 2 + px(tickLength);

    const ChartAxis& xAxis = m_data.xAxis();
    // The label at the axis end is centred on the plot's right edge, so half of its width has to
    // fit before the padding.
    const double lastLabel
        = textWidth(tickLabel(xAxis, finiteOr(xAxis.min, 0.0) + finiteOr(xAxis.range, 0.0)));
    const double right = area.width() - px(padding) - lastLabel / 2;
    const double plotWidth = right - left;

    // A plot under one pixel in either direction is dropped. The x ticks are then not chosen, and
    // paint draws no grid, series, frame or tick labels.
    if (plotWidth < 1.0 || plotHeight < 1.0) {
        m_plot = QRectF();
        return;
    }
    m_plot = QRectF(left, top, plotWidth, plotHeight);
    // Each x interval must hold the widest label plus a gap on either side of it.
    chooseTicks(m_x, plotWidth, widestXLabel() + 2 * px(gap));
}

void ChartPainter::chooseTicks(Axis& axis, double length, double labelExtent)
{
    axis.ticks.clear();
    axis.labels.clear();
    // An axis too short to draw keeps no ticks and no labels.
    if (length < 1.0)
        return;
    const ChartAxis& source = *axis.axis;
    // Example: a plot 300 pixels tall with 15-pixel text gives an extent of 27 and at most
    // floor(300 / 27) = 11 intervals. The count stays between 1 and 1000 even for a tiny label
    // extent.
    const int intervals
        = static_cast<int>(std::clamp(std::floor(length / std::max(labelExtent, 1.0)), 1.0, 1000.0));
    const double step = AxisSteps::step(source.range, source.majorUnit, intervals);
    axis.ticks = AxisSteps::ticks(source.min, source.range, step);
    for (const double value : std::as_const(axis.ticks))
        axis.labels.append(tickLabel(source, value));
}

double ChartPainter::widestXLabel() const
{
    // The ends and the middle stand for all labels: a date or a number is widest there.
    const ChartAxis& axis = m_data.xAxis();
    const double min = finiteOr(axis.min, 0.0);
    // With an unusable range, all three values are the minimum.
    const double range = usableRange(axis.range) ? axis.range : 0.0;
    double widest = 0.0;
    for (const double value : { min, min + range / 2, min + range })
        widest = std::max(widest, textWidth(tickLabel(axis, value)));
    return widest;
}

double ChartPainter::mapX(double x) const
{
    const ChartAxis& axis = m_data.xAxis();
    // An unusable range is taken as 1 so the division stays finite. Example: min 0, range 10 and a
    // plot 200 wide starting at 50 put x = 2.5 at 50 + 0.25 * 200 = 100.
    const double range = usableRange(axis.range) ? axis.range : 1.0;
    const double mapped = m_plot.left() + (x - finiteOr(axis.min, 0.0)) / range * m_plot.width();
    return std::clamp(mapped, -coordinateLimit, coordinateLimit);
}

double ChartPainter::mapY(double y) const
{
    const ChartAxis& axis = m_data.yAxis();
    const double range = usableRange(axis.range) ? axis.range : 1.0;
    // The y axis grows upward: min lands on the plot's bottom edge, and min + range on its top
    // edge.
    const double mapped = m_plot.bottom() - (y - finiteOr(axis.min, 0.0)) / range * m_plot.height();
    return std::clamp(mapped, -coordinateLimit, coordinateLimit);
}

void ChartPainter::drawTitle(QPainter& painter) const
{
    // An empty title gets zero height in layOut, which makes this rectangle empty.
    if (m_title.isEmpty())
        return;
    painter.setFont(m_titleFont);
    painter.setPen(textColor);
    painter.drawText(m_title, Qt::AlignHCenter | Qt::AlignVCenter, m_shownTitle);
}

void ChartPainter::drawLegend(QPainter& painter) const
{
    const auto entries = legendEntries();
    if (entries.isEmpty())
        return;
    painter.setFont(m_textFont);
    // Each entry is a line sample, a gap and its text, with legendSpacing between entries. The
    // total lets the row start at half the leftover width, centring it.
    double total = 0.0;
    for (const ChartSeries* series : entries)
        total += px(legendSampleLength) + px(gap) + textWidth(series->legend);
    total += px(legendSpacing) * (entries.size() - 1);

    double x = (m_area.width() - total) / 2;
    const double middle = m_legend.center().y();
    for (const ChartSeries* series : entries) {
        const QPointF start(x, middle);
        const QPointF end(x + px(legendSampleLength), middle);
        // The sample line follows the same rule as drawLine: joined series with a positive
        // thickness only. The mark goes in the middle of the sample.
        if (series->joined && series->thickness > 0) {
            painter.setPen(QPen(series->color, px(series->thickness), Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(start, end);
        }
        drawMark(painter, (start + end) / 2, *series);
        x = end.x() + px(gap);
        const double width = textWidth(series->legend);
        painter.setPen(textColor);
        painter.drawText(QRectF(x, m_legend.top(), width + 1, m_legend.height()),
            Qt::AlignLeft | Qt::AlignVCenter, series->legend);
        x += width + px(legendSpacing);
    }
}

void ChartPainter::drawGrid(QPainter& painter) const
{
    const double width = px(1);
    // One call for all of them: the painter sets itself up once rather than per line.
    QVector<QLineF> lines;
    lines.reserve(m_x.ticks.size() + m_y.ticks.size());
    for (const double value : m_x.ticks) {
        const double x = crisp(mapX(value), width);
        lines.append(QLineF(x, m_plot.top(), x, m_plot.bottom()));
    }
    for (const double value : m_y.ticks) {
        const double y = crisp(mapY(value), width);
        lines.append(QLineF(m_plot.left(), y, m_plot.right(), y));
    }
    // Only an exact one-pixel width, which means scale 1, goes to drawHairlines. At larger scales
    // the lines are drawn with a pen of that width.
    if (width == 1.0) {
        drawHairlines(painter, lines, gridColor);
    } else {
        painter.setPen(QPen(gridColor, width));
        painter.drawLines(lines);
    }
}

void ChartPainter::drawFrameAndTicks(QPainter& painter) const
{
    const double width = px(1);
    painter.setPen(QPen(frameColor, width));
    painter.setBrush(Qt::NoBrush);
    // Frame edges and tick positions are snapped with crisp, like the grid lines, so frame, ticks
    // and grid meet on the same pixels.
    const double left = crisp(m_plot.left(), width);
    const double right = crisp(m_plot.right(), width);
    const double top = crisp(m_plot.top(), width);
    const double bottom = crisp(m_plot.bottom(), width);
    painter.drawRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
    QVector<QLineF> ticks;
    ticks.reserve(m_x.ticks.size() + m_y.ticks.size());
    for (const double value : m_x.ticks) {
        const double x = crisp(mapX(value), width);
        // x ticks hang below the frame and y ticks to the left of it, into the room that layOut
        // reserved for them.
        ticks.append(QLineF(x, bottom, x, bottom + px(tickLength)));
    }
    for (const double value : m_y.ticks) {
        const double y = crisp(mapY(value), width);
        ticks.append(QLineF(left - px(tickLength), y, left, y));
    }
    painter.drawLines(ticks);
}

void ChartPainter::drawTickLabels(QPainter& painter) const
{
    painter.setFont(m_textFont);
    painter.setPen(textColor);
    const double lineHeight = textHeight();
    // x labels are centred under their ticks, half a gap below the tick marks. labels and ticks
    // have the same length because chooseTicks fills both together.
    const double labelTop = m_plot.bottom() + px(tickLength) + px(gap) / 2;
    for (int index = 0; index < m_x.ticks.size(); ++index) {
        const QString& label = m_x.labels.at(index);
        const double width = textWidth(label) + 1;
        const double x = mapX(m_x.ticks.at(index));
        painter.drawText(QRectF(x - width / 2, labelTop, width, lineHeight), Qt::AlignCenter, label);
    }
    // y labels are right-aligned half a gap left of the ticks and centred on them vertically.
    const double labelRight = m_plot.left() - px(tickLength) - px(gap) / 2;
    for (int index = 0; index < m_y.ticks.size(); ++index) {
        const QString& label = m_y.labels.at(index);
        const double width = textWidth(label) + 1;
        const double y = mapY(m_y.ticks.at(index));
        painter.drawText(QRectF(labelRight - width, y - lineHeight / 2, width, lineHeight),
            Qt::AlignRight | Qt::AlignVCenter, label);
    }
}

void ChartPainter::drawAxisLabels(QPainter& painter) const
{
    painter.setFont(m_textFont);
    painter.setPen(textColor);
    if (!m_xLabel.isEmpty()) {
        // Centred under the plot, not across the whole chart width.
        const QRectF under(m_plot.left(), m_xLabel.top(), m_plot.width(), m_xLabel.height());
        painter.drawText(under, Qt::AlignCenter, m_data.xAxis().label);
    }
    if (!m_yLabel.isEmpty()) {
        painter.save();
        // Rotated a quarter turn counterclockwise about the label rectangle's centre. In the
        // turned system width and height swap, so the text runs upward along the plot's height.
        painter.translate(m_yLabel.center());
        painter.rotate(-90);
        const QRectF turned(
            -m_yLabel.height() / 2, -m_yLabel.width() / 2, m_yLabel.height(), m_yLabel.width());
        painter.drawText(turned, Qt::AlignCenter, m_data.yAxis().label);
        painter.restore();
    }
}

double ChartPainter::seriesOverhang() const
{
    double overhang = 0.0;
    for (int index = 0; index < m_data.seriesCount(); ++index) {
        const ChartSeries& series = m_data.series(index);
        // Half the widest mark plus the thickest line. Example: 6-pixel marks and a 1-pixel line
        // at scale 2 give (3 + 1) * 2 = 8 pixels.
        overhang = std::max(overhang, finiteOr(series.markSize, 0.0) / 2 + finiteOr(series.thickness, 0.0));
    }
    return px(overhang);
}

void ChartPainter::drawSeries(QPainter& painter) const
{
    painter.save();
    // Marks on the edges of the plot stay whole; lines running off it are cut.
    const double overhang = seriesOverhang();
    // IntersectClip keeps any clip the caller had already set and narrows it further.
    painter.setClipRect(m_plot.adjusted(-overhang, -overhang, overhang, overhang), Qt::IntersectClip);
    // Every line is drawn before any mark, so marks of all series lie on top of all lines.
    for (int index = 0; index < m_data.seriesCount(); ++index)
        drawLine(painter, m_data.series(index));
    for (int index = 0; index < m_data.seriesCount(); ++index)
        drawMarks(painter, m_data.series(index));
    painter.restore();
}

void ChartPainter::drawLine(QPainter& painter, const ChartSeries& series) const
{
    // Series that are not joined, and any zero, negative or non-finite thickness, draw no line.
    if (!series.joined || !(series.thickness > 0) || !std::isfinite(series.thickness))
        return;
    painter.setPen(QPen(series.color, px(series.thickness), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // A point that is not a number breaks the line rather than ending it.
    QPolygonF run;
    const auto flush = [&] {
        // A run of a single point draws nothing; a lone finite point between unusable ones shows
        // only as its mark.
        if (run.size() > 1)
            painter.drawPolyline(run);
        run.clear();
    };
    // Read once for the whole series; appendInPieces measures every segment with it.
    const QTransform toDevice = painter.deviceTransform();
    for (const QPointF& point : series.points) {
        if (finitePoint(point))
            appendInPieces(run, map(point), toDevice);
        else
            flush();
    }
    flush();
}

void ChartPainter::drawMarks(QPainter& painter, const ChartSeries& series) const
{
    for (const QPointF& point : series.points) {
        if (finitePoint(point))
            drawMark(painter, map(point), series);
    }
}

void ChartPainter::drawMark(QPainter& painter, const QPointF& centre, const ChartSeries& series) const
{
    // A zero, negative or non-finite size draws no mark, whatever the style.
    if (!(series.markSize > 0) || !std::isfinite(series.markSize))
        return;
    const double half = px(series.markSize) / 2;
    // The filled shapes have no outline; only Cross switches to a pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(series.color);
    switch (series.markStyle) {
    case MarkStyle::None:
        return;
    case MarkStyle::Circle:
        painter.drawEllipse(centre, half, half);
        return;
    case MarkStyle::Square:
        painter.drawRect(QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half));
        return;
    case MarkStyle::Triangle:
        // Apex at the top and base at the bottom, inside the same square that Square fills.
        painter.drawPolygon(QPolygonF(
            { centre + QPointF(0, -half), centre + QPointF(half, half), centre + QPointF(-half, half) }));
        return;
    case MarkStyle::Diamond:
        painter.drawPolygon(QPolygonF({ centre + QPointF(0, -half), centre + QPointF(half, 0),
            centre + QPointF(0, half), centre + QPointF(-half, 0) }));
        return;
    case MarkStyle::Cross:
        // The arm width is a third of half the size and at least one scaled pixel: a 6-pixel mark
        // at scale 1 gives max(1, 1) = 1.
        painter.setPen(QPen(series.color, std::max(px(1), half / 3), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(centre + QPointF(-half, 0), centre + QPointF(half, 0));
        painter.drawLine(centre + QPointF(0, -half), centre + QPointF(0, half));
        return;
    }
}

} // namespace mv
