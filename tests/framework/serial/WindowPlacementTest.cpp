/*
 * Tests WindowPlacement, which holds a normal and a current rectangle with minimized and maximized
 * flags. It serializes them through SerialStream as a version byte, both rectangles and a flags
 * byte, and fit places them in a screen's work area. The fitting tests cover moved, cut, minimized
 * and maximized windows, custom margins, and rectangles whose corners sit at the limits of int.
 * The parameterised suite feeds stored rectangles edge by edge: one that no window could have is
 * dropped, the old rectangle stays, and the rest of the record is still read.
 */
#include "SampleSettings.h"

#include "framework/serial/WindowPlacement.h"

#include <gtest/gtest.h>

using mv::SerialStream;
using mv::WindowPlacement;
using serialtest::hex;

TEST(WindowPlacementTest, StoresVersionBothRectanglesAndFlags)
{
    WindowPlacement placement { QRect(10, 20, 304, 200), QRect(0, 0, 1920, 1080), false, true };
    SerialStream out = SerialStream::forStoring();
    placement.serialize(out);
    // A version byte, sixteen bytes for each rectangle and one closing byte for the flags. Reading
    // the bytes back must give an equal placement with no stream error.
    EXPECT_EQ(serialtest::spaced(out.bytes()),
        serialtest::spaced(hex("01"
                               "0A 00 00 00  14 00 00 00  3A 01 00 00  DC 00 00 00"
                               "00 00 00 00  00 00 00 00  80 07 00 00  38 04 00 00"
                               "44")));
    WindowPlacement read;
    SerialStream in = SerialStream::forLoading(out.bytes());
    read.serialize(in);
    EXPECT_FALSE(in.isError());
    EXPECT_EQ(read, placement);
}

TEST(WindowPlacementTest, FitsTheRectangleIntoTheUsableArea)
{
    // Work area 0,0 1920x1080 less the default margins: usable 8,32 to 1912,1072.
    const QRect work(0, 0, 1920, 1080);
    struct Case {
        const char* label;
        WindowPlacement placement;
        WindowPlacement::Fit expected;
    };
    const QRect normal(100, 100, 400, 300);
    // A rectangle that sticks out is moved, not shrunk: 1800,900 at 400 x 300 ends at 1912 - 400 =
    // 1512 and 1072 - 300 = 772. A minimized window opens from its normal rectangle, maximized if
    // that flag is set, never minimized, and its current rectangle is ignored.
    const Case cases[] = {
        { "inside stays", { normal, QRect(200, 150, 800, 600), false, false },
            { QRect(200, 150, 800, 600), false } },
        { "larger is cut", { normal, QRect(0, 0, 3000, 2000), false, false },
            { QRect(8, 32, 1904, 1040), false } },
        { "left of the area moves in", { normal, QRect(-500, 100, 400, 300), false, false },
            { QRect(8, 100, 400, 300), false } },
        { "beyond the right moves in", { normal, QRect(1800, 900, 400, 300), false, false },
            { QRect(1512, 772, 400, 300), false } },
        { "wholly outside moves in", { normal, QRect(5000, -5000, 400, 300), false, false },
            { QRect(1512, 32, 400, 300), false } },
        { "minimized takes the normal rectangle", { normal, QRect(0, 0, 160, 30), true, false },
            { QRect(100, 100, 400, 300), false } },
        { "maximized is kept", { normal, QRect(8, 32, 1904, 1040), false, true },
            { QRect(8, 32, 1904, 1040), true } },
        { "minimized from maximized opens maximized, never minimized", { normal, QRect(), true, true },
            { QRect(100, 100, 400, 300), true } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.placement.fit(work), c.expected) << c.label;
}

TEST(WindowPlacementTest, UsesTheMarginsItIsGivenAndTheWorkAreaOrigin)
{
    WindowPlacement placement { QRect(), QRect(0, 0, 5000, 5000), false, false };
    // With zero margins the result is the work area itself, including its origin at x 1920. With
    // margins 2,20,2,4 it becomes 1922, 20, 1280 - 4 = 1276 wide and 1024 - 24 = 1000 high.
    EXPECT_EQ(
        placement.fit(QRect(1920, 0, 1280, 1024), QMargins(0, 0, 0, 0)).rect, QRect(1920, 0, 1280, 1024));
    EXPECT_EQ(
        placement.fit(QRect(1920, 0, 1280, 1024), QMargins(2, 20, 2, 4)).rect, QRect(1922, 20, 1276, 1000));
}

TEST(WindowPlacementTest, ExtremeRectanglesFromADamagedFileStayInside)
{
    const QRect work(0, 0, 1920, 1080);
    const QRect usable = work.marginsRemoved(WindowPlacement::DefaultFrameMargins);
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    // Corners at the int limits make the width overflow, or come out negative when the corners are
    // swapped. The third rectangle lies one pixel short of the largest x.
    for (const QRect& r : { QRect(QPoint(small, small), QPoint(big, big)),
             QRect(QPoint(big, big), QPoint(small, small)), QRect(QPoint(big - 1, 0), QPoint(big, 10)) }) {
        const WindowPlacement::Fit fit = WindowPlacement { QRect(), r, false, false }.fit(work);
        // An empty result is allowed, but even then its left and top must not lie before the
        // usable area.
        EXPECT_TRUE(usable.contains(fit.rect) || fit.rect.isEmpty())
            << fit.rect.x() << ',' << fit.rect.width();
        EXPECT_GE(fit.rect.left(), usable.left());
        EXPECT_GE(fit.rect.top(), usable.top());
    }
}

namespace {

// A stored rectangle (left, top, right, bottom as int32) and whether a window takes it.
struct StoredRectCase {
    const char* name;
    const char* edges;
    bool taken;
};

void PrintTo(const StoredRectCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rectangles that are merely large or off screen are taken and adjusted later by fit. Those with
// no or negative size, or beyond the largest window or farthest screen the loader accepts, are
// refused.
const StoredRectCase storedRectCases[] = {
    { "Ordinary", "0A 00 00 00  14 00 00 00  3A 01 00 00  DC 00 00 00", true },
    { "LargerThanTheScreenIsCutLater", "00 00 00 00  00 00 00 00  30 75 00 00  20 4E 00 00", true },
    { "AsLargeAsAnyWindow", "00 00 00 00  00 00 00 00  FF FF FF 00  01 00 00 00", true },
    { "OutsideTheScreenIsMovedLater", "18 FC FF FF  18 FC FF FF  E8 03 00 00  E8 03 00 00", true },
    { "NoWidth", "0A 00 00 00  14 00 00 00  0A 00 00 00  DC 00 00 00", false },
    { "NoHeight", "0A 00 00 00  14 00 00 00  3A 01 00 00  14 00 00 00", false },
    { "NegativeWidth", "3A 01 00 00  14 00 00 00  0A 00 00 00  DC 00 00 00", false },
    { "NegativeHeight", "0A 00 00 00  DC 00 00 00  3A 01 00 00  14 00 00 00", false },
    { "WiderThanAnyWindow", "00 00 00 00  00 00 00 00  00 00 00 01  64 00 00 00", false },
    { "TallerThanAnyWindow", "00 00 00 00  00 00 00 00  64 00 00 00  00 00 00 01", false },
    { "FartherOutThanAnyScreen", "00 00 00 80  00 00 00 00  64 00 00 80  64 00 00 00", false },
    { "EveryEdgeAtItsExtreme", "00 00 00 80  00 00 00 80  FF FF FF 7F  FF FF FF 7F", false },
};

class WindowPlacementStoredRect : public ::testing::TestWithParam<StoredRectCase> { };

TEST_P(WindowPlacementStoredRect, ARectangleNoWindowCanHaveIsDroppedAndTheOldOneKept)
{
    const QRect before(7, 8, 90, 60);
    // A version byte, the same edges once as the normal and once as the current rectangle, and a
    // closing flags byte.
    const QByteArray bytes = hex(QByteArray("01") + GetParam().edges + GetParam().edges + "40");
    WindowPlacement placement { before, before, false, false };
    SerialStream in = SerialStream::forLoading(bytes);
    placement.serialize(in);
    ASSERT_FALSE(in.isError());
    // The whole record is consumed even when a rectangle is dropped, so whatever follows in a
    // stream stays aligned.
    EXPECT_EQ(in.position(), bytes.size());

    QRect read;
    // Reads the edges alone through SerialStream::rect to get the rectangle a taken case must
    // yield, instead of writing it out per case.
    SerialStream raw = SerialStream::forLoading(hex(GetParam().edges));
    raw.rect(read);
    // A refused rectangle leaves both fields at the values they held before the load.
    const QRect expected = GetParam().taken ? read : before;
    EXPECT_EQ(placement.normal, expected);
    EXPECT_EQ(placement.current, expected);
    EXPECT_TRUE(placement.maximized) << "the state is read whatever the rectangles";
}

INSTANTIATE_TEST_SUITE_P(Rectangles, WindowPlacementStoredRect, ::testing::ValuesIn(storedRectCases),
    [](const ::testing::TestParamInfo<StoredRectCase>& info) { return std::string(info.param.name); });

} // namespace
