/*
 * Checks how LayoutZoom turns font metrics into one zoom factor per axis, and how that zoom scales
 * layout units into pixels. forMetrics and forFont are checked as plain functions. The layout test
 * sets the process-wide current zoom through ZoomScope, builds an AnchorLayout in design units and
 * reads back pixel geometry, while the layout still reports its rects and declared size in design
 * units. Rounding of single numbers, sizes and control rects is checked last.
 */
#include "framework/ui/LayoutZoom.h"
#include "framework/ui/AnchorLayout.h"
#include "framework/ui/LayoutTable.h"

#include <QFont>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mv;

namespace {

// Metrics equal to these give factors of exactly 1, and every case below is written as a multiple
// of them.
constexpr double designWidth = LayoutZoom::DesignLetterWidth;
constexpr double designHeight = LayoutZoom::DesignLineHeight;

// One row of the table: the measured letter width and line height, and the horizontal and vertical
// factors forMetrics must return for them.
struct MetricsCase {
    const char* name;
    double letterWidth;
    double lineHeight;
    double horizontal;
    double vertical;
};

void PrintTo(const MetricsCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each axis follows its own metric divided by the design one, floored at 1: for example 0.9 width
// and 1.2 height give 1.0 and 1.2. Zero, NaN, infinite and negative metrics all give 1.
const MetricsCase metricsCases[] = {
    { "DesignFontKeepsDesignSize", designWidth, designHeight, 1.0, 1.0 },
    { "SmallerFontNeverShrinks", designWidth * 0.75, designHeight * 0.8, 1.0, 1.0 },
    { "WiderLettersWidenOnly", designWidth * 1.25, designHeight, 1.25, 1.0 },
    { "TallerLinesHeightenOnly", designWidth, designHeight * 1.5, 1.0, 1.5 },
    { "LargerFontZoomsEachAxisByItsOwnMetric", designWidth * 1.5, designHeight * 2, 1.5, 2.0 },
    { "NarrowButTallFontHeightensOnly", designWidth * 0.9, designHeight * 1.2, 1.0, 1.2 },
    { "UnmeasuredFontKeepsDesignSize", 0.0, std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0 },
    { "EndlessMetricsKeepDesignSize", std::numeric_limits<double>::infinity(), -1.0, 1.0, 1.0 },
};

class ZoomForMetrics : public ::testing::TestWithParam<MetricsCase> { };

TEST_P(ZoomForMetrics, GivesOneFactorPerAxisNeverBelowOne)
{
    const MetricsCase& c = GetParam();
    const LayoutZoom zoom = LayoutZoom::forMetrics(c.letterWidth, c.lineHeight);
    EXPECT_DOUBLE_EQ(zoom.horizontal(), c.horizontal);
    EXPECT_DOUBLE_EQ(zoom.vertical(), c.vertical);
}

// Test names are taken from the case names, so each name must stay a valid, unique gtest
// identifier.
INSTANTIATE_TEST_SUITE_P(Fonts, ZoomForMetrics, ::testing::ValuesIn(metricsCases),
    [](const auto& info) { return info.param.name; });

QFont fontOfPixels(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

TEST(LayoutZoom, FollowsTheFontsSizeOnBothAxes)
{
    const LayoutZoom large = LayoutZoom::forFont(fontOfPixels(40));
    const LayoutZoom twiceAsLarge = LayoutZoom::forFont(fontOfPixels(80));
    EXPECT_GT(large.horizontal(), 1.0);
    EXPECT_GT(large.vertical(), 1.0);
    EXPECT_NEAR(twiceAsLarge.horizontal() / large.horizontal(), 2.0, 0.1);
    EXPECT_NEAR(twiceAsLarge.vertical() / large.vertical(), 2.0, 0.1);
    // A font too small to reach the design metrics gives the same zoom as a default-constructed
    // LayoutZoom.
    EXPECT_EQ(LayoutZoom::forFont(fontOfPixels(2)), LayoutZoom());
}

// Sets a zoom for one test and puts the previous one back.
class ZoomScope {
public:
    explicit ZoomScope(const LayoutZoom& zoom) { LayoutZoom::setCurrent(zoom); }
    ~ZoomScope() { LayoutZoom::setCurrent(m_saved); }
    ZoomScope(const ZoomScope&) = delete;
    ZoomScope& operator=(const ZoomScope&) = delete;

private:
    // Default member initialisers run before the constructor body, so the previous zoom is saved
    // before setCurrent replaces it. Copying is deleted so that it is put back exactly once.
    const LayoutZoom m_saved = LayoutZoom::current();
};

TEST(LayoutZoom, PlacesLayoutUnitsZoomedFromEachEdgeAndKeepsTheTableInUnits)
{
    // Factors 1.5 across and 2 down: the declared 400 by 228 becomes 600 by 456. Each offset and
    // extent scales on its own axis, e.g. fromLeft(4, 80) gives x 6 and width 120, and
    // fromBottom(4, 24) gives 8 pixels from the bottom and height 48.
    const ZoomScope zoom(LayoutZoom::forMetrics(designWidth * 1.5, designHeight * 2));
    QWidget window;
    auto* layout = new AnchorLayout(&window);
    auto* nearControl = new QWidget;
    auto* farControl = new QWidget;
    auto* stretchedControl = new QWidget;
    const ControlRect farRect { fromRight(80, 72), fromBottom(4, 24) };
    layout->addControl(nearControl, { fromLeft(4, 80), fromTop(20, 19) });
    layout->addControl(farControl, farRect);
    layout->addControl(stretchedControl, { stretched(8, 104), stretched(28, 40) });
    layout->setDeclaredSize({ 400, 228 });
    resizeToLayout(window);
    window.show();
    layout->activate();
    EXPECT_EQ(window.size(), QSize(600, 456));
    EXPECT_EQ(nearControl->geometry(), QRect(6, 40, 120, 38));
    EXPECT_EQ(farControl->geometry(), QRect(600 - 120 - 108, 456 - 8 - 48, 108, 48));
    EXPECT_EQ(stretchedControl->geometry(), QRect(12, 56, 600 - 12 - 156, 456 - 56 - 80));
    EXPECT_EQ(layout->controlRect(farControl), farRect);
    EXPECT_EQ(layout->declaredSize(), QSize(400, 228));

    // After a resize the far control keeps its zoomed offsets of 120 and 8 from the right and
    // bottom edges, so only its position moves.
    window.resize(700, 500);
    layout->activate();
    EXPECT_EQ(farControl->geometry(), QRect(700 - 120 - 108, 500 - 8 - 48, 108, 48));
}

TEST(LayoutZoom, RoundsEachNumberToWholePixels)
{
    // Factors 1.25 and 1.1, with each number rounded after zooming: 860 by 560 gives 1075 by 616,
    // and centred(100, -14) gives 125 and -17.5, which becomes -18.
    const LayoutZoom zoom = LayoutZoom::forMetrics(designWidth * 1.25, designHeight * 1.1);
    EXPECT_EQ(zoom.x(4), 5);
    EXPECT_EQ(zoom.x(6), 8); // 7.5 rounds away from zero
    EXPECT_EQ(zoom.y(19), 21); // 20.9
    EXPECT_EQ(zoom.size({ 860, 560 }), QSize(1075, 616));
    EXPECT_EQ(zoom.rect({ centred(100, -14), fromTop(10, 20) }),
        (ControlRect { centred(125, -18), fromTop(11, 22) }));
}

} // namespace
