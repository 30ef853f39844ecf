/*
 * Checks the sprint burn-down chart against a test database: Load reads a sprint and its done
 * stories and fills the scatter chart with a red "Actual" staircase, a blue "Ideal" straight line,
 * axes, a title and, for unusable dates, a message instead of lines. Each test inserts sprints and
 * stories through the SprintDatabaseTest helpers, calls Load, then reads what would be painted
 * through the fixture's data(). Read failures surface as warnings through the fixture's prompt
 * recorder, answered from its queue. Parameterised suites cover edge cases of dates, points and
 * estimates, and the BurnDownPage tests cover how the chart is framed and scaled onto a printed
 * page.
 */
#include "SprintListTestSupport.h"

#include "framework/chart/ChartPainter.h"
#include "framework/chart/ChartSeries.h"
#include "sprints/BurnDownChart.h"
#include "support/OtherUser.h"

#include <QFrame>
#include <QImage>
#include <QPainter>

#include <vector>

using namespace sprinttest;
using mv::PromptAnswer;

namespace {

using Points = QVector<QPointF>;

// A fresh chart per test; data() reaches the scatter widget's chart data, so assertions see
// exactly what the widget paints.
class BurnDownChartTest : public SprintDatabaseTest {
protected:
    const mv::ChartData& data() const { return chart.m_scatter.data(); }
    Points seriesPoints(int index) const { return data().series(index).points; }

    BurnDownChart chart;
};

TEST_F(BurnDownChartTest, SprintOfTwoWeeksBurnsDownAsAStaircaseAgainstTheIdealLine)
{
    const int sprint = insertSprint("Sprint Seven", "1", "2009-03-02", "2009-03-16", "40");
    // Days count from the start date: 2009-03-04 is day 2 and 2009-03-09 day 7, where the 3- and
    // 2-point stories merge into a single drop from 35 to 30.
    insertStory(sprint, "5", 2, "2009-03-04");
    insertStory(sprint, "3", 2, "2009-03-09");
    insertStory(sprint, "2", 2, "2009-03-09");
    insertStory(sprint, "8", 1); // not done

    chart.Load(sprint);

    ASSERT_EQ(data().seriesCount(), 2);
    const mv::ChartSeries& actual = data().series(0);
    EXPECT_EQ(actual.legend, QStringLiteral("Actual"));
    // Each drop is a pair of points on the same day, so the line stays level until the day a story
    // is done; the 8-point story in state 1 never burns.
    EXPECT_EQ(actual.points, (Points { { 0, 40 }, { 2, 40 }, { 2, 35 }, { 7, 35 }, { 7, 30 } }));
    EXPECT_EQ(actual.color, QColor(255, 0, 0));
    EXPECT_TRUE(actual.joined);
    EXPECT_EQ(actual.markStyle, mv::MarkStyle::Circle);

    const mv::ChartSeries& ideal = data().series(1);
    EXPECT_EQ(ideal.legend, QStringLiteral("Ideal"));
    // The ideal line runs from the estimate at day 0 to zero at the demo date, 14 days after the
    // start.
    EXPECT_EQ(ideal.points, (Points { { 0, 40 }, { 14, 0 } }));
    EXPECT_EQ(ideal.color, QColor(0, 0, 255));
    EXPECT_TRUE(ideal.joined);
    EXPECT_EQ(ideal.markStyle, mv::MarkStyle::Square);
    EXPECT_LT(ideal.markSize, actual.markSize);
    EXPECT_EQ(ideal.thickness, actual.thickness);

    // The x range is the sprint's length in days, and the y range is the estimate, here with a
    // step of 4.
    EXPECT_EQ(data().xAxis().range, 14.0);
    EXPECT_EQ(data().xAxis().majorUnit, 1.0);
    EXPECT_EQ(data().yAxis().range, 40.0);
    EXPECT_EQ(data().yAxis().majorUnit, 4.0);
    EXPECT_EQ(chart.Title(), QStringLiteral("Burn Down Chart of Sprint Seven (2009-03-02 - 2009-03-16)"));
    EXPECT_EQ(data().title(), chart.Title());
    EXPECT_EQ(data().xAxis().label, QStringLiteral("Time in Days"));
    EXPECT_EQ(data().yAxis().label, QStringLiteral("Story Points"));
    EXPECT_TRUE(chart.NoChartMessage().isEmpty());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// One story to insert: points as SQL text, the state passed to insertStory, its done date, and
// otherSprint to put it into a second sprint with the same dates.
struct DoneStory {
    std::string points;
    int state;
    std::string done;
    bool otherSprint = false;
};

// The velocity is the sprint's estimate as SQL text, so "null" leaves it empty; actual and ideal
// are the expected points of series 0 and 1.
struct BurnDownCase {
    const char* name;
    std::string velocity;
    std::vector<DoneStory> stories;
    Points actual;
    Points ideal;
    double yRange;
    double yStep;
};

// Gives gtest the case name to print instead of a dump of the struct's bytes.
void PrintTo(const BurnDownCase& c, std::ostream* out)
{
    *out << c.name;
}

class BurnDownCases : public BurnDownChartTest, public ::testing::WithParamInterface<BurnDownCase> { };

TEST_P(BurnDownCases, ComputesTheSeriesAndAxes)
{
    const BurnDownCase& c = GetParam();
    const int sprint = insertSprint("S", "1", "2009-03-02", "2009-03-16", c.velocity);
    // The second sprint has the same dates, so only the sprint filter keeps its stories off this
    // chart.
    const int other = insertSprint("Other", "1", "2009-03-02", "2009-03-16", "10");
    for (const DoneStory& story : c.stories)
        insertStory(story.otherSprint ? other : sprint, story.points, story.state, story.done);

    chart.Load(sprint);

    ASSERT_EQ(data().seriesCount(), 2);
    EXPECT_EQ(seriesPoints(0), c.actual);
    EXPECT_EQ(seriesPoints(1), c.ideal);
    EXPECT_EQ(data().yAxis().range, c.yRange);
    EXPECT_EQ(data().yAxis().majorUnit, c.yStep);
}

// Worked cases: with an estimate of 10, 6 points on day 1 leave 4, the 7 points on day 3 would
// give -3 but stop at 0, and the 4 points on day 4 add a flat pair at 0. Done on the start date
// (day 0) or the demo date (day 14) counts, a day outside does not, and only state 2 burns. The
// expected steps run 40→4, 35→3, 20→2, 12 and 10→1, while 0.5 points or no estimate give a range
// and step of 1.
INSTANTIATE_TEST_SUITE_P(EdgeCases, BurnDownCases,
    ::testing::Values(BurnDownCase { "PointsAboveTheEstimateFlattenAtZero", "10",
                          { { "6", 2, "2009-03-03" }, { "7", 2, "2009-03-05" }, { "4", 2, "2009-03-06" } },
                          { { 0, 10 }, { 1, 10 }, { 1, 4 }, { 3, 4 }, { 3, 0 }, { 4, 0 }, { 4, 0 } },
                          { { 0, 10 }, { 14, 0 } }, 10, 1 },
        BurnDownCase { "DoneOnTheDemoDateCounts", "20", { { "5", 2, "2009-03-16" } },
            { { 0, 20 }, { 14, 20 }, { 14, 15 } }, { { 0, 20 }, { 14, 0 } }, 20, 2 },
        BurnDownCase { "DoneOnTheStartDateCounts", "20", { { "5", 2, "2009-03-02" } },
            { { 0, 20 }, { 0, 20 }, { 0, 15 } }, { { 0, 20 }, { 14, 0 } }, 20, 2 },
        BurnDownCase { "DoneTheDayAfterTheDemoDoesNotCount", "20", { { "5", 2, "2009-03-17" } },
            { { 0, 20 } }, { { 0, 20 }, { 14, 0 } }, 20, 2 },
        BurnDownCase { "DoneBeforeTheStartDoesNotCount", "20", { { "5", 2, "2009-03-01" } }, { { 0, 20 } },
            { { 0, 20 }, { 14, 0 } }, 20, 2 },
        BurnDownCase { "StoriesNotDoneOrInAnotherSprintDoNotCount", "20",
            { { "5", 1, "2009-03-04" }, { "5", 3, "2009-03-04" }, { "5", 2, "2009-03-04", true } },
            { { 0, 20 } }, { { 0, 20 }, { 14, 0 } }, 20, 2 },
        BurnDownCase { "HalfAPointGivesARangeAndStepOfOne", "0.5", { { "0.5", 2, "2009-03-10" } },
            { { 0, 0.5 }, { 8, 0.5 }, { 8, 0 } }, { { 0, 0.5 }, { 14, 0 } }, 1, 1 },
        BurnDownCase {
            "ThirtyFivePointsStepByThree", "35", {}, { { 0, 35 } }, { { 0, 35 }, { 14, 0 } }, 35, 3 },
        BurnDownCase { "WithoutAnEstimateTheLinesStartAtZero", "null", { { "5", 2, "2009-03-04" } },
            { { 0, 0 }, { 2, 0 }, { 2, 0 } }, { { 0, 0 }, { 14, 0 } }, 1, 1 },
        BurnDownCase { "DoneStoriesWithoutPointsBurnNothing", "12", { { "null", 2, "2009-03-05" } },
            { { 0, 12 }, { 3, 12 }, { 3, 12 } }, { { 0, 12 }, { 14, 0 } }, 12, 1 }),
    [](const ::testing::TestParamInfo<BurnDownCase>& info) { return std::string(info.param.name); });

// Drawn on screen and as an exported image, the chart keeps what it is read by.
TEST_F(BurnDownChartTest, ALongSprintNameGivesWayToTheDates)
{
    const QString name
        = QStringLiteral("Sprint of the great migration to the new billing platform and beyond");
    // The name is long enough that the title cannot fit the chart width and must be shortened.
    const int sprint = insertSprint(name.toStdString(), "1", "2009-03-02", "2009-03-16", "40");
    chart.resize(484, 296);
    chart.show();
    chart.Load(sprint);
    EXPECT_EQ(chart.Title(),
        QStringLiteral("Burn Down Chart of ") + name + QStringLiteral(" (2009-03-02 - 2009-03-16)"));
    // Both the on-screen scale and the export scale must keep the start of the name and the whole
    // date part, cutting the name and marking the cut with an ellipsis.
    for (const int scale : { 1, BurnDownChart::ImageScale }) {
        mv::ChartPainter painter(data(), scale);
        // The image has the chart's size times the scale, as an export would draw it.
        QImage image(chart.m_scatter.chartSize() * scale, QImage::Format_RGB32);
        QPainter onImage(&image);
        painter.paint(onImage, QSizeF(image.size()));
        const QString shown = painter.shownTitle();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Burn Down Chart of Sprint"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026) + QStringLiteral(" (2009-03-02 - 2009-03-16)")))
            << shown.toStdString();
    }
}

TEST_F(BurnDownChartTest, TwoLoadsInARowLeaveTheSecondSprintsTwoSeries)
{
    const int first = insertSprint("First", "1", "2009-03-02", "2009-03-16", "40");
    const int second = insertSprint("Second", "1", "2009-04-01", "2009-04-08", "9");
    insertStory(second, "4", 2, "2009-04-03");

    chart.Load(first);
    // The second load must replace the first sprint's series rather than add to them; 9 minus 4 on
    // day 2 gives 5, over the 7 days from 04-01 to 04-08.
    chart.Load(second);

    ASSERT_EQ(data().seriesCount(), 2);
    EXPECT_EQ(seriesPoints(0), (Points { { 0, 9 }, { 2, 9 }, { 2, 5 } }));
    EXPECT_EQ(seriesPoints(1), (Points { { 0, 9 }, { 7, 0 } }));
    EXPECT_EQ(data().xAxis().range, 7.0);
}

TEST_F(BurnDownChartTest, MissingSprintIsReportedAndLeavesNoLines)
{
    const int sprint = insertSprint("First", "1", "2009-03-02", "2009-03-16", "40");
    chart.Load(sprint);
    // The warning is modal and takes its answer from this queue, so the answer must be queued
    // before the load.
    prompts.queue(PromptAnswer::Ok);

    // An id that no inserted sprint has.
    chart.Load(sprint + 100);

    EXPECT_EQ(
        prompts.shownTexts(), QStringList { QStringLiteral("Unable to load Sprint data from database.") });
    EXPECT_EQ(prompts.shown().first().kind, mv::PromptKind::Warning);
    EXPECT_EQ(data().seriesCount(), 0);
    // The rest of the chart stays as it was.
    EXPECT_EQ(chart.Title(), QStringLiteral("Burn Down Chart of First (2009-03-02 - 2009-03-16)"));
    EXPECT_EQ(data().xAxis().range, 14.0);
}

TEST_F(BurnDownChartTest, DoneStoriesThatCannotBeReadAreReportedAndDrawNoLines)
{
    const int sprint = insertSprint("First", "1", "2009-03-02", "2009-03-16", "40");
    insertStory(sprint, "5", 2, "2009-03-04");
    // Another user holds the stories; the sprint itself can still be read.
    OtherUser other { database().connectString() };
    // The other connection keeps an exclusive lock on STORY, so reading the stories cannot go
    // through while the sprint row stays readable.
    other.hold("lock table STORY in access exclusive mode");
    // Makes the story query fail after 50 ms instead of waiting for the lock to be released.
    session().run("set lock_timeout to '50ms'");
    prompts.queue(PromptAnswer::Ok);

    chart.Load(sprint);

    // Restored before the lock is released, so the rest of the session waits for locks as usual.
    session().run("reset lock_timeout");
    other.release();
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    EXPECT_EQ(prompts.shown().first().kind, mv::PromptKind::Warning);
    EXPECT_EQ(data().seriesCount(), 0) << "no line may show the sprint as not burnt down";
}

// Start and demo are SQL text, so "null" leaves a date empty; message and title are the texts
// expected for that pair.
struct UnusableDates {
    const char* name;
    std::string start;
    std::string demo;
    const char* message;
    const char* title;
};

void PrintTo(const UnusableDates& c, std::ostream* out)
{
    *out << c.name;
}

class UnusableDateCases : public BurnDownChartTest, public ::testing::WithParamInterface<UnusableDates> { };

TEST_P(UnusableDateCases, ShowWhyThereIsNoChart)
{
    const UnusableDates& c = GetParam();
    const int sprint = insertSprint("Odd", "1", c.start, c.demo, "20");
    insertStory(sprint, "5", 2, "2009-03-04");

    chart.Load(sprint);

    EXPECT_EQ(data().seriesCount(), 0);
    EXPECT_EQ(chart.NoChartMessage(), QString::fromUtf8(c.message));
    EXPECT_EQ(chart.Title(), QString::fromUtf8(c.title));
    // A finite, small x axis: nothing endless is drawn behind the message.
    EXPECT_EQ(data().xAxis().range, 1.0);
    // With no chart to show, printing and PNG export are turned off.
    EXPECT_FALSE(chart.m_print.isEnabled());
    EXPECT_FALSE(chart.m_export_png.isEnabled());
    EXPECT_TRUE(prompts.shown().isEmpty());

    // A later sprint with proper dates gets its chart back.
    chart.Load(insertSprint("Fine", "1", "2009-03-02", "2009-03-16", "20"));
    EXPECT_TRUE(chart.NoChartMessage().isEmpty());
    EXPECT_TRUE(chart.m_print.isEnabled());
    EXPECT_EQ(data().seriesCount(), 2);
}

// NoDates applies when either date is missing, NoDays when the demo date is not after the start
// date.
const char* const NoDates = "The burn-down chart needs the start date and the demo date of the sprint.";
const char* const NoDays
    = "The demo date of the sprint is not after its start date, so there are no days to show "
      "the burn-down over.";

// The title gets a parenthesised range only when at least one date exists, and a missing side
// stays blank around " - ".
INSTANTIATE_TEST_SUITE_P(Dates, UnusableDateCases,
    ::testing::Values(UnusableDates { "NoDates", "null", "null", NoDates, "Burn Down Chart of Odd" },
        UnusableDates {
            "NoDemoDate", "2009-03-02", "null", NoDates, "Burn Down Chart of Odd (2009-03-02 - )" },
        UnusableDates {
            "NoStartDate", "null", "2009-03-16", NoDates, "Burn Down Chart of Odd ( - 2009-03-16)" },
        UnusableDates { "DemoOnTheStartDate", "2009-03-02", "2009-03-02", NoDays,
            "Burn Down Chart of Odd (2009-03-02 - 2009-03-02)" },
        UnusableDates { "DemoBeforeTheStart", "2009-03-16", "2009-03-02", NoDays,
            "Burn Down Chart of Odd (2009-03-16 - 2009-03-02)" }),
    [](const ::testing::TestParamInfo<UnusableDates>& info) { return std::string(info.param.name); });

TEST(BurnDownPage, ChartKeepsItsProportionsAndTouchesTheTopLeftOfThePage)
{
    // The chart is scaled to fit at most 6377 by 4488 dots, keeping its proportions: 480x240 is
    // bound by the width, 240*6377/480 = 3188.5 truncated to 3188; 300x300 and 100x400 are bound
    // by the height, 100*4488/400 = 1122. A zero side gives an empty size.
    EXPECT_EQ(BurnDownChart::PagePlacement(QSize(480, 240)), QSize(6377, 3188));
    EXPECT_EQ(BurnDownChart::PagePlacement(QSize(300, 300)), QSize(4488, 4488));
    EXPECT_EQ(BurnDownChart::PagePlacement(QSize(480, 268)), QSize(6377, 268 * 6377 / 480));
    EXPECT_EQ(BurnDownChart::PagePlacement(QSize(100, 400)), QSize(1122, 4488));
    EXPECT_TRUE(BurnDownChart::PagePlacement(QSize(0, 268)).isEmpty());
    EXPECT_TRUE(BurnDownChart::PagePlacement(QSize(480, 0)).isEmpty());
}

// The part of the page the drawing covered, in dots, measured on a page drawn at a tenth.
QRect drawnArea(const BurnDownChart& chart)
{
    // The page is drawn at a tenth of its size, and the 0.1 scale lets DrawPage work in full page
    // dots.
    QImage page(BurnDownChart::PageSize / 10, QImage::Format_ARGB32);
    page.fill(Qt::transparent);
    QPainter painter(&page);
    painter.scale(0.1, 0.1);
    chart.DrawPage(painter);
    painter.end();
    QRect covered;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qAlpha(page.pixel(x, y)) > 0)
                covered |= QRect(x * 10, y * 10, 10, 10);
    return covered;
}

// The chart sits in the same sunken frame as the entry fields; the frame is the
// window's, not the chart's, so pages and images hold the chart inside it only.
TEST(BurnDownPage, TheChartIsFramedLikeAField)
{
    BurnDownChart chart;
    // The cast succeeds only if the scatter widget itself derives from QFrame.
    const auto* frame = qobject_cast<const QFrame*>(&chart.m_scatter);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(frame->frameShadow(), QFrame::Sunken);
    EXPECT_GT(frame->frameWidth(), 0);
}

TEST(BurnDownPage, DrawPageFillsThePlacedRectangle)
{
    BurnDownChart chart;
    // The frame takes frameWidth on each side, so twice that is added to leave a 400x200 chart
    // inside it.
    const int frame = 2 * chart.m_scatter.frameWidth();
    chart.m_scatter.resize(400 + frame, 200 + frame);
    ASSERT_EQ(chart.m_scatter.chartSize(), QSize(400, 200));
    const QRect drawn = drawnArea(chart);
    EXPECT_EQ(drawn.topLeft(), QPoint(0, 0));
    // The tolerance of 10 matches drawnArea's block size; 400x200 places as 6377x3188, like
    // 480x240.
    EXPECT_NEAR(drawn.width(), 6377, 10);
    EXPECT_NEAR(drawn.height(), 3188, 10);
}

TEST(BurnDownPage, ChartWithoutAreaDrawsNothing)
{
    BurnDownChart chart;
    chart.m_scatter.resize(0, 0);
    EXPECT_TRUE(drawnArea(chart).isEmpty());
    // A zero height alone already gives an empty placement, so nothing is drawn.
    chart.m_scatter.resize(300, 0);
    EXPECT_TRUE(drawnArea(chart).isEmpty());
}

} // namespace
