/*
 * Tests TagDisplay, which looks up each id of a comma-separated text, or a single integer id, in
 * its TagMap and draws the found tags as coloured chips. Painting is checked pixel by pixel. Chips
 * run left to right with 4-pixel gaps and are centred vertically. A tag without colours takes the
 * cell's or selected row's colours, and unknown ids and empty parts leave neither chip nor gap.
 * Other value types show "[Invalid data]" in the cell colours. Further tests cover preferred size,
 * accessible name and description, and the shared instance. They also check TagMap order with
 * duplicates, painting inside a ListControl, and the QTF markup written by TagIdsToQtf.
 */
#include "common/TagDisplay.h"

#include "framework/ui/list/ListControl.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Exact colours that the pixel checks compare for equality, so any blended pixel at a chip edge
// shows up as "other" in the runs.
const QColor Red(255, 0, 0);
const QColor Green(0, 160, 0);
const QColor White(255, 255, 255);
const QColor CellPaper(230, 230, 250);
const QColor CellInk(20, 20, 20);

// Names of blanks have a width but no glyph pixels, so every column of their
// chips shows the chip's paper alone and the chip edges can be checked exactly.
const QString Wide = QStringLiteral("      ");
const QString Narrow = QStringLiteral("   ");

// Default-constructed colours mean the tag has none, which the tests expect to fall back to the
// cell's or row's paper and ink.
void AddTag(TagMap& map, int id, const QString& name, const QColor& paper = {}, const QColor& ink = {})
{
    map.Add(id, TagText { name, paper, ink });
}

// A chip is as wide as its name's advance in the application font, with no padding, so expected
// positions are computed the same way.
int WidthOf(const QString& name)
{
    return QFontMetrics(QGuiApplication::font()).horizontalAdvance(name);
}
// A chip is as high as the font, which CentresChipsVerticallyAndOverhangsALowRow checks.
int TextHeight()
{
    return QFontMetrics(QGuiApplication::font()).height();
}

class TagDisplayPainting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tag 3 has paper and ink, 7 paper only and 5 neither, so each colour fallback is covered.
        AddTag(display.Map(), 3, Wide, Red, White);
        AddTag(display.Map(), 7, Narrow, Green);
        AddTag(display.Map(), 5, Narrow);
    }

    // The value painted into a fresh image whose cell is the whole image.
    QImage Painted(const mv::Value& value, QSize size = { 200, 30 }) const
    {
        // The black fill shows where Paint drew nothing; Paint is expected to cover the whole cell
        // with chips or cell paper, so black would appear as an "other" run.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        display.Paint(painter, QRect(QPoint(0, 0), size), value, CellInk, CellPaper);
        painter.end();
        return image;
    }

    TagDisplay display;
};

// The colours across a row of pixels, as runs: "red 0-37 paper 37-41 ...".
std::string RunsAlongRow(const QImage& image, int y)
{
    const auto nameOf = [](QRgb pixel) -> std::string {
        const QColor c(pixel);
        if (c == Red)
            return "red";
        if (c == Green)
            return "green";
        if (c == CellPaper)
            return "paper";
        return "other";
    };
    std::string runs;
    int start = 0;
    // x runs one past the last column so the final run is closed at the image width; a 200-wide
    // row all in paper gives "paper 0-200".
    for (int x = 1; x <= image.width(); ++x) {
        if (x < image.width() && nameOf(image.pixel(x, y)) == nameOf(image.pixel(start, y)))
            continue;
        runs += (runs.empty() ? "" : " ") + nameOf(image.pixel(start, y)) + ' ' + std::to_string(start) + '-'
            + std::to_string(x);
        start = x;
    }
    return runs;
}

struct Chip {
    const char* color;
    QString name;
};

// The runs that chips laid out from the left edge with 4-pixel gaps give.
std::string ExpectedRuns(const std::vector<Chip>& chips, int imageWidth)
{
    // extend merges runs of the same colour, so a colourless chip beside a paper gap becomes one
    // "paper" run, just as RunsAlongRow sees it.
    std::vector<std::pair<std::string, int>> ends; // colour and end of each run
    const auto extend = [&ends](const std::string& color, int end) {
        if (!ends.empty() && ends.back().first == color)
            ends.back().second = end;
        else
            ends.emplace_back(color, end);
    };
    int x = 0;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        // A gap comes before every chip but the first, and x advances in place: Wide then Narrow
        // gives red up to WidthOf(Wide), paper for 4 more pixels, then green for WidthOf(Narrow).
        if (i > 0)
            extend("paper", x += 4);
        extend(chips[i].color, x += WidthOf(chips[i].name));
    }
    // The rest of the row is cell paper; with no chips at all this yields the single run "paper
    // 0-imageWidth".
    if (x < imageWidth)
        extend("paper", imageWidth);
    std::string runs;
    int start = 0;
    for (const auto& [color, end] : ends) {
        runs += (runs.empty() ? "" : " ") + color + ' ' + std::to_string(start) + '-' + std::to_string(end);
        start = end;
    }
    return runs;
}

struct LayoutCase {
    const char* name;
    mv::Value value;
    std::vector<Chip> chips;
};

void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class TagChipLayout : public TagDisplayPainting, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(TagChipLayout, PlacesChipsLeftToRightWithFourPixelGaps)
{
    const QImage image = Painted(GetParam().value);
    // The middle row crosses every chip, since the chips are centred in the 30-pixel cell.
    const int middle = image.height() / 2;
    EXPECT_EQ(RunsAlongRow(image, middle), ExpectedRuns(GetParam().chips, image.width()));
}

// "UnknownIdLeavesNoGap" puts the green chip at x 0 although 9 comes first. In
// "NoColoursTakeTheCellPaper", tag 5's chip merges with the gap into one paper run, so the green
// chip starts at WidthOf(Narrow) plus 4.
const LayoutCase layoutCases[] = {
    { "OneTag", "3", { { "red", Wide } } },
    { "EmptyPartDropped", "3,,7", { { "red", Wide }, { "green", Narrow } } },
    { "OrderOfTheText", "7,3", { { "green", Narrow }, { "red", Wide } } },
    { "UnknownIdLeavesNoGap", "9,7,9", { { "green", Narrow } } },
    { "NoColoursTakeTheCellPaper", "5,7", { { "paper", Narrow }, { "green", Narrow } } },
    { "SingleIntegerId", 7, { { "green", Narrow } } },
    { "NoneFound", "9,10", {} },
    { "EmptyText", "", {} },
    { "Null", mv::Value(), {} },
    { "NullInteger", mv::NullInt, {} },
};

INSTANTIATE_TEST_SUITE_P(Cases, TagChipLayout, ::testing::ValuesIn(layoutCases),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(TagDisplayPainting, CentresChipsVerticallyAndOverhangsALowRow)
{
    const int height = TextHeight();
    const int tall = height + 11;
    const QImage roomy = Painted("3", { 50, tall });
    // With text height h in a cell h + 11 high, top is 5 (11 / 2 truncated), so row 4 is paper,
    // rows 5 to 4 + h are red and row 5 + h is paper again.
    const int top = (tall - height) / 2;
    EXPECT_EQ(QColor(roomy.pixel(1, top - 1)), CellPaper);
    EXPECT_EQ(QColor(roomy.pixel(1, top)), Red);
    EXPECT_EQ(QColor(roomy.pixel(1, top + height - 1)), Red);
    EXPECT_EQ(QColor(roomy.pixel(1, top + height)), CellPaper);

    // A cell of 5 pixels in the middle of a larger image: nothing clips the chip,
    // which starts above the cell by half the difference, truncated towards zero.
    QImage image(50, 3 * height, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRect low(0, height, 50, 5);
    QPainter painter(&image);
    display.Paint(painter, low, "3", CellInk, CellPaper);
    painter.end();
    // When the font is taller than 5 pixels, the offset is negative and truncates towards zero:
    // height 16 gives (5 - 16) / 2 = -5. The chip then starts 5 rows above the cell, and the row
    // above it is still the black fill.
    const int lowTop = low.top() + (5 - height) / 2;
    EXPECT_EQ(QColor(image.pixel(1, lowTop - 1)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(1, lowTop)), Red);
}

// Counts pixels in the area, right and bottom edges included, that are closer by summed channel
// difference to color than to other. Antialiased text gives mixed pixels, so a positive count
// shows some text in that colour was drawn.
int PixelsNearer(const QImage& image, const QRect& area, const QColor& color, const QColor& other)
{
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += distance(QColor(image.pixel(x, y)), color) < distance(QColor(image.pixel(x, y)), other);
    return count;
}

TEST(TagDisplayRowColours, ATagWithoutColoursTakesTheSelectedRowsPaperAndInk)
{
    TagDisplay display;
    AddTag(display.Map(), 1, QStringLiteral("Urgent"), Red, White);
    AddTag(display.Map(), 2, QStringLiteral("Docs"));
    const QColor highlight(0, 0, 200);
    const QColor highlightedText(255, 255, 0);
    QStyleOptionViewItem option;
    // A selected, enabled and active state makes the Active palette's Highlight and
    // HighlightedText the row's paper and ink.
    option.state = QStyle::State_Selected | QStyle::State_Enabled | QStyle::State_Active;
    option.palette.setColor(QPalette::Active, QPalette::Highlight, highlight);
    option.palette.setColor(QPalette::Active, QPalette::HighlightedText, highlightedText);

    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // CellPainter is the callback a list column uses; here it is called directly with the styled
    // option.
    display.CellPainter()(painter, image.rect(), "1,2", option);
    painter.end();

    const int urgentWidth = WidthOf(QStringLiteral("Urgent"));
    const int top = (30 - TextHeight()) / 2;
    const QRect urgent(0, top, urgentWidth, TextHeight());
    // Docs starts after Urgent's width plus the 4-pixel gap.
    const QRect docs(urgentWidth + 4, top, WidthOf(QStringLiteral("Docs")), TextHeight());
    EXPECT_EQ(QColor(image.pixel(urgent.topLeft())), Red);
    EXPECT_GT(PixelsNearer(image, urgent, White, Red), 0) << "the name in the tag's own ink";
    EXPECT_EQ(QColor(image.pixel(docs.topLeft())), highlight);
    EXPECT_GT(PixelsNearer(image, docs, highlightedText, highlight), 0) << "the name in the row's ink";
    EXPECT_EQ(QColor(image.pixel(0, 0)), highlight) << "the cell is filled with the row's paper";
}

struct InvalidCase {
    const char* name;
    mv::Value value;
};

void PrintTo(const InvalidCase& c, std::ostream* out)
{
    *out << c.name;
}

class TagDisplayInvalid : public ::testing::TestWithParam<InvalidCase> { };

TEST_P(TagDisplayInvalid, ShowsInvalidDataInTheCellsColours)
{
    TagDisplay display;
    AddTag(display.Map(), 3, QStringLiteral("Urgent"), Red);
    const QString invalid = QStringLiteral("[Invalid data]");
    // An invalid value is sized as the text "[Invalid data]" alone, with no chip.
    EXPECT_EQ(display.PreferredSize(GetParam().value), QSize(WidthOf(invalid), TextHeight()));
    EXPECT_EQ(display.AccessibleName(GetParam().value), invalid);

    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    display.Paint(painter, image.rect(), GetParam().value, CellInk, CellPaper);
    painter.end();
    const QRect text(0, 0, WidthOf(invalid), 30);
    EXPECT_GT(PixelsNearer(image, text, CellInk, CellPaper), 0);
    // Tag 3 exists and is red, yet 3 given as Int64, double or date draws no chip, so no pixel may
    // be red.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(QColor(image.pixel(x, y)), Red) << "no chip is drawn";
    // The cell is filled with its paper even beyond the text.
    EXPECT_EQ(QColor(image.pixel(199, 0)), CellPaper);
}

const InvalidCase invalidCases[] = {
    { "Int64", std::int64_t { 3 } },
    { "Double", 3.0 },
    { "Date", mv::Date(2024, 5, 1) },
};

INSTANTIATE_TEST_SUITE_P(Cases, TagDisplayInvalid, ::testing::ValuesIn(invalidCases),
    [](const ::testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.name); });

TEST(TagDisplaySize, SumsFoundChipsAndGapsAndIsAtLeastEightHigh)
{
    TagDisplay display;
    AddTag(display.Map(), 3, QStringLiteral("Urgent"), Red);
    AddTag(display.Map(), 7, QStringLiteral("Docs"));
    // The height is at least 8 pixels even with a smaller font.
    const int height = std::max(8, TextHeight());
    EXPECT_EQ(display.PreferredSize("3,9,7"),
        QSize(WidthOf(QStringLiteral("Urgent")) + 4 + WidthOf(QStringLiteral("Docs")), height));
    EXPECT_EQ(display.PreferredSize("9,7"), QSize(WidthOf(QStringLiteral("Docs")), height));
    EXPECT_EQ(display.PreferredSize(3), QSize(WidthOf(QStringLiteral("Urgent")), height));
    // With no tag found the size is 0 by 8, while a null value gives the text height without the
    // 8-pixel minimum.
    EXPECT_EQ(display.PreferredSize("9,10"), QSize(0, 8));
    EXPECT_EQ(display.PreferredSize(""), QSize(0, 8));
    EXPECT_EQ(display.PreferredSize(mv::Value()), QSize(0, TextHeight()));
}

TEST(TagDisplayAccessibility, NamesTheChipsAndTheirColours)
{
    TagDisplay display;
    AddTag(display.Map(), 3, QStringLiteral("Urgent"), Red, White);
    AddTag(display.Map(), 7, QStringLiteral("Docs"));
    // Unknown id 9 is skipped in the name. The description lists paper and ink as "r,g,b" only for
    // tags that have colours, in the order of the text.
    EXPECT_EQ(display.AccessibleName("3,9,7"), QStringLiteral("Urgent, Docs"));
    EXPECT_EQ(display.AccessibleName(mv::Value()), QString());
    EXPECT_EQ(display.AccessibleDescription("7,3"),
        QStringLiteral("Docs, Urgent (paper 255,0,0; ink 255,255,255)"));
}

TEST(TagDisplayShared, IsOneInstanceWhoseMapLoadsKeepTheirOrder)
{
    EXPECT_EQ(&GetTagDisplay(), &GetTagDisplay());
    TagMap map;
    AddTag(map, 9, QStringLiteral("Zeta"));
    AddTag(map, 2, QStringLiteral("Alpha"));
    // Adding id 9 again appends a third entry instead of replacing the first; the count is 3 and
    // Find returns the first, "Zeta".
    AddTag(map, 9, QStringLiteral("Shadowed"));
    ASSERT_EQ(map.GetCount(), 3);
    EXPECT_EQ(map.GetKey(0), 9);
    EXPECT_EQ(map[1].name, QStringLiteral("Alpha"));
    ASSERT_NE(map.Find(9), nullptr);
    EXPECT_EQ(map.Find(9)->name, QStringLiteral("Zeta"));
    EXPECT_EQ(map.Find(4), nullptr);
    map.Clear();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.Find(9), nullptr);
}

TEST(TagDisplayInList, PaintsChipsInsideAListCell)
{
    constexpr mv::SqlId ID { "ID" };
    constexpr mv::SqlId TAGS { "TAGS" };
    TagDisplay display;
    AddTag(display.Map(), 3, Wide, Red);
    mv::ListControl list;
    list.addIndex(ID);
    const int column = list.addColumn(TAGS, QStringLiteral("Tags"), 1);
    list.listModel().setColumnDisplay(column, mv::ListDisplayKind::Painted);
    list.listModel().setColumnPainter(column, display.CellPainter());
    list.appendRow({ 1, "3" });
    list.resize(300, 120);
    list.show();
    const QImage image = list.viewport()->grab().toImage();
    // More than half the chip's area, WidthOf(Wide) times the text height, must be nearer red than
    // white.
    EXPECT_GT(PixelsNearer(image, image.rect(), Red, White), WidthOf(Wide) * TextHeight() / 2);
}

struct QtfCase {
    const char* name;
    const char* tagIds;
    const char* expected;
};

void PrintTo(const QtfCase& c, std::ostream* out)
{
    *out << c.name;
}

class TagIdsToQtfWrites : public ::testing::TestWithParam<QtfCase> { };

TEST_P(TagIdsToQtfWrites, BoxesInTheTagsColours)
{
    TagMap map;
    AddTag(map, 3, QStringLiteral("Urgent"), Red);
    AddTag(map, 7, QStringLiteral("Docs"));
    // Together the tags have paper only, no colours, both colours and ink only. The last name
    // holds characters that the Escaping case expects prefixed with a backquote.
    AddTag(map, 4, QStringLiteral("Hot"), QColor(1, 2, 3), QColor(250, 251, 252));
    AddTag(map, 5, QStringLiteral("Ink"), {}, QColor(0, 0, 255));
    AddTag(map, 8, QString::fromUtf8("R&D [x] $5 @home `a` a-b_c ~{}|\x7f\xc3\xbc 9:;"));
    EXPECT_EQ(TagIdsToQtf(map, QString::fromUtf8(GetParam().tagIds)).toStdString(), GetParam().expected);
}

// A found tag becomes "[", then "$(r.g.b)" for paper and "@(r.g.b)" for ink, then a space, the
// name and "]", with one space between tags. Unlike the painted chips, an unknown first id still
// leaves its separating space, while empty parts add nothing.
const QtfCase qtfCases[] = {
    { "Example", "3,7", "[$(255.0.0) Urgent] [ Docs]" },
    { "FirstNotFoundStillBlank", "9,7", " [ Docs]" },
    { "BothColours", "4", "[$(1.2.3)@(250.251.252) Hot]" },
    { "InkOnly", "5", "[@(0.0.255) Ink]" },
    { "EmptyPartsNotCounted", ",7,,3", "[ Docs] [$(255.0.0) Urgent]" },
    { "NoneFound", "9,10", "" },
    { "Empty", "", "" },
    { "Escaping", "8", "[ R`&D `[x`] `$5 `@home ``a`` a`-b`_c `~`{`}`|`\x7f\xc3\xbc 9`:`;]" },
};

INSTANTIATE_TEST_SUITE_P(Cases, TagIdsToQtfWrites, ::testing::ValuesIn(qtfCases),
    [](const ::testing::TestParamInfo<QtfCase>& info) { return std::string(info.param.name); });

} // namespace
