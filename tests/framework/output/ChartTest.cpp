/*
 * Tests the axis tick steps and the drawing of line charts into images, widget grabs, QPicture
 * recordings and a PDF page. Small helpers class pixels by colour and count them or box them
 * within an area, and fillTwoLines builds the shared two-line chart. Tests that need the plot
 * rectangle paint a ChartData through ChartPainter themselves, and the rest go through LineChart's
 * toImage, grab and drawInto. A scale argument is expected to multiply the image size, line
 * thickness and text size together.
 */
#include "framework/chart/AxisSteps.h"
#include "framework/chart/ChartPainter.h"
#include "framework/chart/LineChart.h"

#include <QDate>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace mv;

namespace {

using PixelTest = std::function<bool(QRgb)>;

// Strict thresholds match only fully covered red pixels, not the blended edges of a line drawn
// with Qt::red.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 70 && qBlue(pixel) < 70;
}

// The blue counterpart of isRed, with the same strict thresholds.
bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 70 && qGreen(pixel) < 70;
}

// Anti-aliased edges of a red line count too.
bool isReddish(QRgb pixel)
{
    // A red line half blended over white gives (255, 128, 128) and counts, while a 30% blend gives
    // (255, 178, 178) and does not.
    return qRed(pixel) > 150 && qGreen(pixel) < 150 && qBlue(pixel) < 150;
}

// The alpha test keeps transparent black (0, 0, 0, 0) from passing as ink, since its colour
// channels alone would match.
bool isInk(QRgb pixel)
{
    return qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) < 60 && qAlpha(pixel) > 200;
}

// A default QRect is null, so leaving area out scans the whole image.
int countPixels(const QImage& image, const PixelTest& test, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    int count = 0;
    // QRect's right() and bottom() are inclusive, hence the <= bounds.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// Joins a 1x1 rectangle for each matching pixel, so the result is empty when nothing in the area
// matches.
QRect boundingBox(const QImage& image, const PixelTest& test, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Builds a series with a mark size of 6 and leaves its mark style at the ChartSeries default.
ChartSeries line(
    const QVector<QPointF>& points, const QString& legend, const QColor& color, double thickness = 2.0)
{
    ChartSeries series;
    series.points = points;
    series.legend = legend;
    series.color = color;
    series.markSize = 6;
    series.thickness = thickness;
    return series;
}

// A burn-down-like chart: a red staircase and a blue diagonal.
void fillTwoLines(LineChart& chart)
{
    chart.setTitle(QStringLiteral("Burn Down Chart of Sprint 1"));
    chart.setXAxisLabel(QStringLiteral("Time in Days"));
    chart.setYAxisLabel(QStringLiteral("Story Points"));
    chart.setXRange(14);
    chart.setYRange(40);
    // One tick a day on x and one every four story points on y, which the accessible and PDF tests
    // read back.
    chart.setMajorUnits(1, 4);
    chart.addSeries(
        line({ { 0, 40 }, { 2, 40 }, { 2, 35 }, { 7, 35 }, { 7, 30 } }, QStringLiteral("Actual"), Qt::red));
    chart.addSeries(line({ { 0, 40 }, { 14, 0 } }, QStringLiteral("Ideal"), Qt::blue));
    // Index 1 is the blue "Ideal" series, since series indexes count from zero.
    chart.setMarkStyle(1, MarkStyle::Square);
}

} // namespace

TEST(AxisStepsTest, KeepsTheMajorUnitWhenItFitsAndWidensItToAMultipleOtherwise)
{
    struct Case {
        double range, unit;
        int maxIntervals;
        double step;
    };
    // In the rows with a unit, the step is a multiple of that unit and covers at least range /
    // maxIntervals: 60 / 10 = 6 gives 10, and 40 / 3 ≈ 13.3 gives 20.
    const Case cases[] = {
        { 14, 1, 20, 1 }, // a sprint of 14 days on a wide chart: one tick a day
        { 14, 1, 14, 1 }, // exactly fits
        { 14, 1, 5, 5 }, // 2.8 days a tick wanted: five whole days
        { 60, 1, 10, 10 }, // six days wanted: ten
        { 40, 4, 20, 4 }, // story points stepped by a tenth of the velocity
        { 40, 4, 3, 20 }, // ten steps into three: five units
        { 100, 0, 5, 20 }, // no unit: a 1-2-5 step
        { 1, 0, 4, 0.5 }, // 0.25 wanted: 0.5
        { 0.3, 0, 3, 0.1 }, // no rounding up of 0.3 / 3
        { 1e6, 1e-12, 10, 1e5 } // a unit far too fine for its range
    };
    for (const Case& c : cases) {
        // The tolerance is relative to the expected step, so 0.1 and 0.1000000001 both pass.
        EXPECT_NEAR(AxisSteps::step(c.range, c.unit, c.maxIntervals), c.step, c.step * 1e-9)
            << c.range << " by " << c.unit << " in " << c.maxIntervals;
    }
}

TEST(AxisStepsTest, NothingToStepOverGivesNoStepAndOnlyTheStartTick)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const double range : { 0.0, -5.0, nan, infinity }) {
        EXPECT_EQ(AxisSteps::step(range, 1, 10), 0.0) << range;
        EXPECT_EQ(AxisSteps::ticks(3, range, 1), QVector<double> { 3 }) << range;
    }
    // With zero intervals allowed, the step spans the whole range, as if one interval were asked
    // for.
    EXPECT_EQ(AxisSteps::step(10, 1, 0), 10.0) << "at least one interval";
    // A start that is not a number gives no ticks at all, not even the start tick.
    EXPECT_TRUE(AxisSteps::ticks(nan, 10, 1).isEmpty());
}

TEST(AxisStepsTest, TicksRunFromMinToTheEndIncludedAndLabelsHideBinaryNoise)
{
    // 3 * 0.1 is 0.30000000000000004, so the last tick lies past 0.3 and must still be kept.
    const QVector<double> ticks = AxisSteps::ticks(0, 0.3, 0.1);
    ASSERT_EQ(ticks.size(), 4) << "0.1 * 3 lands a hair above 0.3 and still counts";
    EXPECT_EQ(AxisSteps::defaultLabel(ticks.at(3)), QStringLiteral("0.3"));
    // -0.3 + 0.30000000000000004 is about 5.6e-17, which must label as "0".
    EXPECT_EQ(AxisSteps::defaultLabel(-0.3 + 3 * 0.1), QStringLiteral("0"));
    EXPECT_EQ(AxisSteps::defaultLabel(40), QStringLiteral("40"));
    // 1e9 / 1e-9 would ask for 1e18 ticks; the tick count is capped at 1000.
    EXPECT_EQ(AxisSteps::ticks(0, 1e9, 1e-9).size(), 1000) << "bounded";
}

TEST(LineChartTest, ImageIsScaleTimesTheWidgetWithBothLinesInTheirColours)
{
    LineChart chart;
    chart.resize(240, 160);
    fillTwoLines(chart);
    for (const int scale : { 1, 3 }) {
        const QImage image = chart.toImage(scale);
        ASSERT_EQ(image.size(), QSize(240 * scale, 160 * scale)) << scale;
        EXPECT_GT(countPixels(image, isRed), 10 * scale) << scale;
        EXPECT_GT(countPixels(image, isBlue), 10 * scale) << scale;
        // Checked at each scale, so both the 1x and 3x images have an opaque background.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255) << "the background is painted, not left clear";
    }
}

TEST(LineChartTest, OnScreenPaintingIsTheScaleOneImage)
{
    LineChart chart;
    chart.resize(240, 160);
    fillTwoLines(chart);
    // Both images are converted to one format so their pixels compare alike; only the counts of
    // red and blue pixels are compared, not each pixel.
    const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage rendered = chart.toImage(1).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), rendered.size());
    EXPECT_EQ(countPixels(shown, isRed), countPixels(rendered, isRed));
    EXPECT_EQ(countPixels(shown, isBlue), countPixels(rendered, isBlue));
}

TEST(LineChartTest, ScaleThreeRedrawsLinesThreeTimesAsThick)
{
    LineChart chart;
    chart.resize(200, 120);
    chart.setXRange(10);
    chart.setYRange(100);
    ChartSeries flat = line({ { 0, 50 }, { 10, 50 } }, QString(), Qt::red, 2.0);
    flat.markStyle = MarkStyle::None;
    chart.addSeries(flat);

    // The flat line crosses the middle column, so the reddish pixels in that column measure its
    // thickness; marks are off so they do not add to the count.
    const auto thicknessAt = [&chart](int scale) {
        const QImage image = chart.toImage(scale);
        const int column = image.width() / 2;
        return countPixels(image, isReddish, QRect(column, 0, 1, image.height()));
    };
    const int thin = thicknessAt(1);
    const int thick = thicknessAt(3);
    ASSERT_GE(thin, 2);
    // The integer bounds allow 2.5 to 3.5 times: a thin line of 3 pixels allows 7 to 10 at scale
    // 3.
    EXPECT_GE(thick, thin * 5 / 2);
    EXPECT_LE(thick, thin * 7 / 2);
}

TEST(LineChartTest, ScaleThreeRedrawsTheTitleThreeTimesAsLarge)
{
    ChartData data;
    data.setTitle(QStringLiteral("Sprint"));
    const auto titleBox = [&data](int scale) {
        QImage image(QSize(200, 120) * scale, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        ChartPainter chartPainter(data, scale);
        chartPainter.paint(painter, QSizeF(image.size()));
        painter.end();
        // Stops 2 * scale pixels above the plot so that the frame is left out of the title's box.
        const int above = static_cast<int>(chartPainter.plotRect().top()) - 2 * scale;
        return boundingBox(image, isInk, QRect(0, 0, image.width(), above));
    };
    const QRect small = titleBox(1);
    const QRect large = titleBox(3);
    ASSERT_FALSE(small.isEmpty());
    EXPECT_NEAR(static_cast<double>(large.width()) / small.width(), 3.0, 0.4);
    EXPECT_NEAR(static_cast<double>(large.height()) / small.height(), 3.0, 0.5);
}

TEST(LineChartTest, DegenerateChartsDrawTheirFrameAndKeepTheLineInsideThePlot)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double xRange, yRange, xUnit, yUnit;
        QVector<QPointF> points;
        bool lineShows;
    };
    const Case cases[] = {
        { "empty", 0, 0, 0, 0, {}, false },
        { "points on zero ranges", 0, 0, 1, 1, { { 0, 0 }, { 1, 1 } }, true },
        { "negative ranges", -3, -1, 1, 1, { { 0, 0 } }, true },
        { "not-a-number everywhere", nan, nan, nan, nan,
            { { nan, 1 }, { 1, nan }, { 0.2, 0.2 }, { 0.8, 0.8 } }, true },
        { "infinite", infinity, infinity, 1, 1, { { 0, infinity }, { 1, 1 } }, true },
        { "far outside", 10, 10, 1, 1, { { -1e300, 1e300 }, { 5, 5 }, { 1e300, -1e300 } }, true },
        { "unit larger than range", 10, 10, 1e9, 1e9, { { 0, 0 }, { 10, 10 } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartData data;
        // The axes are set on ChartData directly, so the ranges and units reach the painter with
        // no LineChart setter in between.
        data.xAxis().range = c.xRange;
        data.yAxis().range = c.yRange;
        data.xAxis().majorUnit = c.xUnit;
        data.yAxis().majorUnit = c.yUnit;
        if (!c.points.isEmpty())
            data.addSeries(line(c.points, QStringLiteral("Line"), Qt::red));
        data.setLegendShown(false);
        QImage image(QSize(600, 400), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        ChartPainter chartPainter(data, 2);
        chartPainter.paint(painter, QSizeF(image.size()));
        painter.end();

        const QRect plot = chartPainter.plotRect().toAlignedRect();
        ASSERT_GT(plot.width(), 100);
        ASSERT_GT(plot.height(), 100);
        // Three pixels from the plot's left edge at its vertical middle, where the frame runs.
        const QRect frameLine(plot.left(), plot.center().y(), 3, 1);
        // Equal red and blue below 160 matches the dark frame but never white or the red line,
        // whose red is above its blue.
        const auto grey = [](QRgb p) { return qRed(p) < 160 && qRed(p) == qBlue(p); };
        EXPECT_GT(countPixels(image, grey, frameLine), 0) << "the plot frame is drawn";
        // Marks may stand half over the edge; nothing of the line goes further.
        const QRect reach = plot.adjusted(-12, -12, 12, 12);
        // Reddish pixels inside a 12 pixel margin around the plot must be all the reddish pixels
        // in the image; the "empty" case has no series, so none may show there.
        const int redInside = countPixels(image, isReddish, reach);
        EXPECT_EQ(countPixels(image, isReddish), redInside) << "red outside the plot";
        EXPECT_EQ(redInside > 0, c.lineShows);
    }
}

// Long lines are drawn in pieces (Qt's time for one wide antialiased segment grows with
// the square of its length): the pieces lie on the line as Qt draws it whole, in a
// plot 1,000 pixels wide, at the scale of the image exports and upside down.
TEST(LineChartTest, ALongLineDrawnInPiecesIsTheLineQtDrawsWhole)
{
    const struct {
        const char* name;
        QPointF from, to;
        int scale;
    } cases[] = {
        { "diagonal", { 0, 40 }, { 14, 0 }, 1 },
        { "diagonal at scale 3", { 0, 40 }, { 14, 0 }, 3 },
        { "rising off centre", { 1.3, 2.7 }, { 13.1, 37.9 }, 1 },
        { "flat", { 0, 20 }, { 14, 20 }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChartData data;
        data.xAxis().range = 14;
        data.yAxis().range = 40;
        data.setLegendShown(false);
        ChartSeries series = line({ c.from, c.to }, QString(), Qt::blue);
        series.markStyle = MarkStyle::None;
        data.addSeries(series);
        // The size grows with the scale so the plot stays more than 900 * scale pixels wide, as
        // asserted below.
        const QSize size = QSize(1100, 700) * c.scale;
        // Paints a chart on a white image of the shared size and returns the plot rectangle the
        // painter chose.
        const auto paint = [&](const ChartData& chart, QImage& image) {
            image = QImage(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            ChartPainter chartPainter(chart, c.scale);
            chartPainter.paint(painter, QSizeF(size));
            return chartPainter.plotRect();
        };
        QImage pieces;
        paint(data, pieces);

        // The same chart without the line, and the line drawn whole on it as the chart maps it.
        ChartData bare = data;
        bare.removeAllSeries();
        QImage whole;
        const QRectF plot = paint(bare, whole);
        ASSERT_GT(plot.width(), 900 * c.scale);
        const auto mapped = [&plot](const QPointF& point) {
            // x maps over the range of 14 and y over 40, with y flipped because image rows grow
            // downward: (0, 40) maps to the plot's top left corner.
            return QPointF(
                plot.left() + point.x() / 14 * plot.width(), plot.bottom() - point.y() / 40 * plot.height());
        };
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(plot.adjusted(-20, -20, 20, 20));
        // The pen is the series thickness of 2 from line(), times the scale, with round caps and
        // joins.
        painter.setPen(QPen(Qt::blue, 2.0 * c.scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(mapped(c.from), mapped(c.to));
        painter.end();

        // Inside the plot, where nothing is drawn over the line (the frame and its labels are).
        const QRect inside
            = plot.toAlignedRect().adjusted(8 * c.scale, 8 * c.scale, -8 * c.scale, -8 * c.scale);
        int mostApart = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb a = pieces.pixel(x, y);
                const QRgb b = whole.pixel(x, y);
                // The largest difference in any single colour channel at this pixel.
                const int apart = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)) });
                mostApart = std::max(mostApart, apart);
            }
        }
        // Makes sure the line was really drawn, or two blank plots would compare equal.
        ASSERT_GT(countPixels(whole, isBlue, inside), 500 * c.scale);
        // The pieces' antialiased edges differ by a few levels of 255 at most; a piece
        // off the line, or one missing, would differ by far more.
        EXPECT_LE(mostApart, 8);
    }
}

TEST(LineChartTest, ChartsTooSmallForAPlotStillDraw)
{
    // Each size is too narrow or too low for a plot, yet the image must still be three times the
    // widget.
    for (const QSize size : { QSize(1, 1), QSize(10, 300), QSize(300, 10) }) {
        LineChart chart;
        chart.resize(size);
        fillTwoLines(chart);
        EXPECT_EQ(chart.toImage(3).size(), size * 3);
    }
}

TEST(LineChartTest, ZeroSizeChartGivesNoImageAndDrawsNothing)
{
    LineChart chart;
    chart.resize(0, 0);
    fillTwoLines(chart);
    EXPECT_TRUE(chart.toImage(1).isNull());
    EXPECT_TRUE(chart.toImage(3).isNull());

    QPicture picture;
    QPainter painter(&picture);
    // Even with a large, non-empty target, a chart of zero size must record nothing.
    chart.drawInto(painter, QRectF(0, 0, 6377, 4488), 6);
    chart.renderChart(painter, QSizeF(0, 0), 1);
    painter.end();
    EXPECT_TRUE(picture.boundingRect().isEmpty());

    chart.resize(100, 100);
    // A zero scale yields no image even once the widget has a size.
    EXPECT_TRUE(chart.toImage(0).isNull()) << "scale 0";
}

TEST(LineChartTest, TickFormatGetsWholeUnitsEvenWhenTheStepWidens)
{
    for (const int width : { 1200, 160 }) {
        LineChart chart;
        chart.resize(width, 200);
        chart.setXRange(14);
        chart.setYRange(40);
        chart.setMajorUnits(1, 4);
        QSet<double> asked;
        const QDate start(2009, 3, 2);
        // Records every x value the chart asks to label and formats it as the start date plus that
        // many days.
        chart.setXTickFormat([&asked, start](double day) {
            asked.insert(day);
            return start.addDays(std::lround(day)).toString(Qt::ISODate);
        });
        ASSERT_FALSE(chart.toImage(1).isNull());
        // Each asked value must be whole, so lround shifts no label to another day.
        for (const double day : asked)
            EXPECT_EQ(day, std::round(day)) << "width " << width;
        // At 1200 pixels, a step of one day from 0 to 14 gives 15 ticks; the 160 pixel chart must
        // widen the step.
        if (width == 1200)
            EXPECT_EQ(asked.size(), 15) << "one tick a day from 0 to 14";
        else
            EXPECT_LT(asked.size(), 15) << "dates cannot sit a day apart on a narrow chart";
    }
}

TEST(LineChartTest, AccessibleTextsFollowTheChartUnlessTheProgramSetsItsOwn)
{
    LineChart chart;
    fillTwoLines(chart);
    // With no name of its own set, the accessible name follows the title.
    EXPECT_EQ(chart.accessibleName(), QStringLiteral("Burn Down Chart of Sprint 1"));
    const QString description = chart.accessibleDescription();
    // The description names both axes and each series with its point count: 5 for the staircase
    // and 2 for the diagonal.
    for (const char* part :
        { "Time in Days", "Story Points", "Actual with 5 points", "Ideal with 2 points", "40" })
        EXPECT_TRUE(description.contains(QString::fromUtf8(part)))
            << part << " in " << description.toStdString();

    chart.setAccessibleName(QStringLiteral("Progress"));
    chart.setTitle(QStringLiteral("Another title"));
    // Once a name is set, a later title does not replace it.
    EXPECT_EQ(chart.accessibleName(), QStringLiteral("Progress"));

    chart.removeAllSeries();
    EXPECT_TRUE(chart.accessibleDescription().contains(QStringLiteral("no lines")));
}

TEST(LineChartTest, SeriesIndexesCountFromZeroAndBadIndexesAreIgnored)
{
    LineChart chart;
    // addSeries returns the new series' index.
    EXPECT_EQ(chart.addSeries({ { 0, 1 } }, QStringLiteral("A"), true, Qt::red, 30, 6), 0);
    EXPECT_EQ(chart.addSeries({ { 0, 1 } }, QStringLiteral("B"), true, Qt::blue, 30, 6), 1);
    chart.setMarkStyle(1, MarkStyle::Square);
    chart.setMarkSize(1, 24);
    // Index 2 and index -1 name no series, so these two calls change nothing.
    chart.setMarkStyle(2, MarkStyle::Cross);
    chart.setMarkSize(-1, 5);
    // Series 0 keeps the mark style this addSeries overload gave it.
    EXPECT_EQ(chart.data().series(0).markStyle, MarkStyle::Circle);
    EXPECT_EQ(chart.data().series(1).markStyle, MarkStyle::Square);
    EXPECT_EQ(chart.data().series(1).markSize, 24);
    chart.removeAllSeries();
    // removeAllSeries restarts the indexes at zero.
    EXPECT_EQ(chart.addSeries({ { 0, 1 } }, QStringLiteral("C"), true, Qt::red, 30, 6), 0);
}

TEST(LineChartTest, VectorDrawingFillsItsTargetOnAPicture)
{
    LineChart chart;
    chart.resize(240, 160);
    fillTwoLines(chart);
    const QRectF target(10, 20, 600, 400);
    QPicture picture;
    QPainter painter(&picture);
    chart.drawInto(painter, target, 6);
    painter.end();
    const QRect bounds = picture.boundingRect();
    // The target's inclusive right and bottom edges are 609 and 419; a pixel or two of slack
    // covers pen width and rounding.
    EXPECT_LE(std::abs(bounds.left() - 10), 1);
    EXPECT_LE(std::abs(bounds.top() - 20), 1);
    EXPECT_LE(std::abs(bounds.right() - 609), 2);
    EXPECT_LE(std::abs(bounds.bottom() - 419), 2);

    QImage replayed(700, 500, QImage::Format_ARGB32_Premultiplied);
    // Replaying onto green means any pixel drawn outside the target would show as not green.
    replayed.fill(Qt::green);
    QPainter replay(&replayed);
    replay.drawPicture(0, 0, picture);
    replay.end();
    EXPECT_GT(countPixels(replayed, isRed), 20);
    EXPECT_GT(countPixels(replayed, isBlue), 20);
    // (5, 5) lies above and left of the target and (650, 450) lies below and right of it.
    EXPECT_EQ(replayed.pixel(5, 5), QColor(Qt::green).rgb()) << "nothing outside the target";
    EXPECT_EQ(replayed.pixel(650, 450), QColor(Qt::green).rgb()) << "nothing outside the target";
}

TEST(LineChartTest, PdfPageKeepsTheTextsAsText)
{
    const QString pdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test depends on an outside tool and is skipped where it is missing.
    if (pdfToText.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));

    LineChart chart;
    chart.resize(480, 268);
    fillTwoLines(chart);
    {
        // The writer and painter live in an inner scope, so the PDF is finished and written before
        // pdftotext reads it.
        QPdfWriter writer(path);
        writer.setResolution(600);
        // At 600 dots per inch the page is 6377 by 4488 dots, about 10.6 by 7.5 inches.
        writer.setPageSize(QPageSize(QSizeF(6377, 4488) / 600.0, QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // 6377 * 268 / 480 is 3560 in integer arithmetic, keeping the widget's 480 by 268
        // proportions.
        chart.drawInto(painter, QRectF(0, 0, 6377, 6377 * 268 / 480), 6);
    }
    QProcess process;
    // An output file of "-" makes pdftotext write the text to standard output.
    process.start(pdfToText, { path, QStringLiteral("-") });
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* expected :
        { "Burn Down Chart of Sprint 1", "Time in Days", "Story Points", "Actual", "Ideal", "14" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in: " << text.toStdString();
}
