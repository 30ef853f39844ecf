/*
 * Exercises AnchorLayout, which places each control by a horizontal and a vertical anchor measured
 * against a declared size, and placeLayout, which builds a form from a LayoutTable. Parameterised
 * cases check the placements at the declared 400 x 228 and again at 500 x 300. Further tests cover
 * keeping a control clear of others on its row, button heights, menu and status bars, swapping
 * anchors, and scrolling when a window is smaller than its declared size. The last tests cover the
 * texts, names, buddies, child order and accessible names that a table gives to its members.
 */
#include "framework/ui/AnchorLayout.h"
#include "framework/ui/Button.h"
#include "framework/ui/EditIntSpin.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LabelBox.h"
#include "framework/ui/LayoutTable.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace mv;

namespace {

// One anchor case, with the geometry expected at the declared size and again after the window
// grows by 100 x 72.
struct AnchorCase {
    const char* name;
    ControlRect rect;
    QRect atDeclaredSize; // 400 x 228
    QRect afterResize; // 500 x 300
};

// Lets gtest name a failing case by its text instead of dumping its bytes.
void PrintTo(const AnchorCase& c, std::ostream* out)
{
    *out << c.name;
}

// Right and bottom edges are checked as x + width and y + height: QRect::right() is one less.
const AnchorCase anchorCases[] = {
    { "near edges keep position and size", { fromLeft(8, 100), fromTop(4, 19) }, { 8, 4, 100, 19 },
        { 8, 4, 100, 19 } },
    { "far edges keep their distance", { fromRight(80, 72), fromBottom(4, 24) }, { 248, 200, 72, 24 },
        { 348, 272, 72, 24 } },
    { "both edges stretch", { stretched(8, 104), stretched(28, 40) }, { 8, 28, 288, 160 },
        { 8, 28, 388, 232 } },
    { "centred stays in the middle", { centred(100), centred(20, 5) }, { 150, 109, 100, 20 },
        { 200, 145, 100, 20 } },
    { "mixed: stretch across, keep to the bottom", { stretched(4, 4), fromBottom(10, 19) },
        { 4, 199, 392, 19 }, { 4, 271, 492, 19 } },
};

// Worked numbers for the far-edge case: fromRight(80, 72) gives x = 400 - 80 - 72 = 248, and 348
// at width 500. For the centred case: centred(20, 5) gives (228 - 20) / 2 + 5 = 109, and (300 -
// 20) / 2 + 5 = 145 at height 300. For the stretched case: stretched(8, 104) is 400 - 8 - 104 =
// 288 wide, and 388 at width 500.
class AnchorPlacement : public ::testing::TestWithParam<AnchorCase> { };

TEST_P(AnchorPlacement, PlacesAtDeclaredSizeAndAgainAfterResize)
{
    const AnchorCase& c = GetParam();
    QWidget window;
    auto* layout = new AnchorLayout(&window);
    auto* control = new QWidget;
    layout->addControl(control, c.rect);
    layout->setDeclaredSize({ 400, 228 });
    // Sizes the window to the declared size, which the first size check confirms.
    resizeToLayout(window);
    window.show();
    // activate places the controls now rather than on a later pass of the event loop, so their
    // geometry can be read at once.
    layout->activate();
    EXPECT_EQ(window.size(), QSize(400, 228));
    EXPECT_EQ(control->geometry(), c.atDeclaredSize);

    window.resize(500, 300);
    layout->activate();
    const QRect placed = control->geometry();
    EXPECT_EQ(placed, c.afterResize);
    EXPECT_EQ(placed.x() + placed.width(), c.afterResize.x() + c.afterResize.width());
}

INSTANTIATE_TEST_SUITE_P(
    EachAnchorKind, AnchorPlacement, ::testing::ValuesIn(anchorCases), [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// stretched(100, 100) in a 150-wide window would give 150 - 100 - 100 = -50; the layout makes it 0
// instead.
TEST(AnchorLayout, StretchedControlNeverGetsNegativeWidth)
{
    QWidget window;
    auto* layout = new AnchorLayout(&window);
    auto* control = new QWidget;
    layout->addControl(control, { stretched(100, 100), fromTop(0, 10) });
    window.resize(150, 50);
    window.show();
    layout->activate();
    EXPECT_EQ(control->width(), 0);
}

// The window width, whether the second button is hidden, and where the right-anchored control
// should end up.
struct KeepRightCase {
    const char* name;
    int windowWidth;
    bool secondButtonHidden;
    QRect placed;
};

void PrintTo(const KeepRightCase& c, std::ostream* out)
{
    *out << c.name;
}

// Two buttons at the left of a row, 80 wide each, and a control anchored 2 from the right
// edge, 100 wide, kept 4 clear of them; a wide control above them does not share the row.
const KeepRightCase keepRightCases[] = {
    { "RoomForAllStaysAsAnchored", 300, false, { 198, 76, 100, 19 } },
    { "OverTheSecondButtonStartsRightOfIt", 220, false, { 164, 76, 54, 19 } },
    { "AHiddenButtonLeavesItAsAnchored", 220, true, { 118, 76, 100, 19 } },
    { "NoRoomRightOfTheButtonsLeavesNothing", 150, false, { 164, 76, 0, 19 } },
};

// Worked numbers: the buttons cover 0..80 and 80..160, so the control may start no further left
// than 160 + 4 = 164. At width 300 it sits at 300 - 2 - 100 = 198, which is clear of the buttons.
// At 220 it would start at 118, so it starts at 164 and keeps its right edge at 218, which makes
// it 54 wide. At 150 its right edge of 148 is left of 164, so its width is 0. Its y is 100 - 5 -
// 19 = 76 in every case.
class KeepRightOf : public ::testing::TestWithParam<KeepRightCase> { };

TEST_P(KeepRightOf, KeepsTheControlOffTheShownOnesOnItsRow)
{
    const KeepRightCase& c = GetParam();
    QWidget window;
    auto* layout = new AnchorLayout(&window);
    auto* above = new QWidget;
    auto* first = new QWidget;
    auto* control = new QWidget;
    auto* second = new QWidget;
    layout->addControl(above, { fromLeft(0, 300), fromTop(0, 20) });
    layout->addControl(first, { fromLeft(0, 80), fromBottom(4, 24) });
    // Placed before the second button: the order of the layout must not matter.
    layout->addControl(control, { fromRight(2, 100), fromBottom(5, 19) });
    layout->addControl(second, { fromLeft(80, 80), fromBottom(4, 24) });
    // above is listed too, but it does not share the control's row, so its 300 width pushes
    // nothing aside.
    layout->keepRightOf(control, { above, first, second });
    // A hidden button no longer counts, which leaves the control at its anchored 118.
    second->setHidden(c.secondButtonHidden);
    window.resize(c.windowWidth, 100);
    window.show();
    layout->activate();
    EXPECT_EQ(control->geometry(), c.placed);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeepRightOf, ::testing::ValuesIn(keepRightCases),
    [](const auto& info) { return std::string(info.param.name); });

// The 60 height comes from the anchor; the geometry check shows the layout keeps it rather than
// the button's size hint.
TEST(AnchorLayout, ButtonGetsItsDrawnHeightNotItsSizeHint)
{
    QWidget window;
    auto* layout = new AnchorLayout(&window);
    auto* button = new Button(QStringLiteral("Ok"));
    layout->addControl(button, { fromLeft(0, 72), fromTop(0, 60) });
    window.resize(200, 100);
    window.show();
    layout->activate();
    EXPECT_EQ(button->geometry(), QRect(0, 0, 72, 60));
}

// The declared 300 x 200 is the area between the bars. The window grows by both bar heights, and
// the stretched control moves down by the menu height, 300 - 4 - 4 = 292 wide and 200 - 4 - 4 =
// 192 high.
TEST(AnchorLayout, MenuAndStatusBarsLieOutsideTheAnchoredArea)
{
    QWidget window;
    auto* layout = new AnchorLayout(&window);
    auto* control = new QWidget;
    layout->addControl(control, { stretched(4, 4), stretched(4, 4) });
    layout->setDeclaredSize({ 300, 200 });
    auto* menuBar = new QMenuBar;
    // A native menu bar could be drawn outside the window, and would then add nothing to the
    // window's height.
    menuBar->setNativeMenuBar(false);
    menuBar->addMenu(QStringLiteral("File"));
    layout->setMenuBar(menuBar);
    auto* statusBar = new QStatusBar;
    layout->setBottomBar(statusBar);
    resizeToLayout(window);
    window.show();
    layout->activate();

    const int menuHeight = menuBar->height();
    const int statusHeight = statusBar->height();
    ASSERT_GT(menuHeight, 0);
    ASSERT_GT(statusHeight, 0);
    EXPECT_EQ(window.height(), 200 + menuHeight + statusHeight);
    EXPECT_EQ(control->geometry(), QRect(4, menuHeight + 4, 292, 192));
    EXPECT_EQ(statusBar->y() + statusBar->height(), window.height());
    EXPECT_EQ(statusBar->width(), window.width());
}

// The anchors are read back through controlRect without any activation, so the checks see the
// stored placements rather than the placed geometry.
TEST(AnchorLayout, SwapPlacementExchangesTwoControlsAnchors)
{
    QWidget window;
    auto* layout = new AnchorLayout(&window);
    auto* ok = new QWidget;
    auto* cancel = new QWidget;
    layout->addControl(ok, { fromRight(80, 72), fromBottom(4, 24) });
    layout->addControl(cancel, { fromRight(4, 72), fromBottom(4, 24) });
    layout->swapPlacement(ok, cancel);
    EXPECT_EQ(layout->controlRect(ok), (ControlRect { fromRight(4, 72), fromBottom(4, 24) }));
    EXPECT_EQ(layout->controlRect(cancel), (ControlRect { fromRight(80, 72), fromBottom(4, 24) }));
}

// Only the bars the view needs are shown.
QList<QScrollBar*> shownScrollBars(const QWidget& window)
{
    QList<QScrollBar*> shown;
    // Only direct children are searched, so scroll bars inside the controls themselves are not
    // counted. isVisibleTo asks whether a bar would show with the window, whatever its own show
    // state.
    for (QScrollBar* bar : window.findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->isVisibleTo(&window))
            shown << bar;
    return shown;
}

// With setKeepsDeclaredSize, a 200 x 150 window keeps each control where it sits in the 400 x 228
// declared size and shows both scroll bars instead.
TEST(AnchorLayout, AWindowSmallerThanItsDeclaredSizeScrollsItsControlsInsteadOfSqueezingThem)
{
    QWidget window;
    auto* layout = new AnchorLayout(&window);
    auto* field = new QLineEdit;
    auto* across = new QWidget;
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    layout->addControl(field, { fromLeft(8, 100), fromTop(4, 19) });
    layout->addControl(across, { stretched(8, 104), fromTop(28, 19) });
    layout->addControl(ok, { fromRight(80, 72), fromBottom(4, 24) });
    layout->setDeclaredSize({ 400, 228 });
    layout->setKeepsDeclaredSize();
    window.resize(200, 150);
    window.show();
    // Focus moves only inside an active window, and the focus steps below need it to move.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    layout->activate();

    EXPECT_TRUE(layout->isScrolling());
    ASSERT_EQ(shownScrollBars(window).size(), 2);
    EXPECT_EQ(field->geometry(), QRect(8, 4, 100, 19));
    EXPECT_EQ(across->width(), 288) << "placed as in the declared size";
    EXPECT_EQ(ok->geometry(), QRect(248, 200, 72, 24)) << "out of view until scrolled to";

    // Reaching the button with the keyboard brings it into view, whole.
    ok->setFocus();
    // The focus change is waited for before the button's geometry is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok->hasFocus(); }));
    const QRect seen = ok->geometry();
    EXPECT_EQ(seen.size(), QSize(72, 24));
    EXPECT_TRUE(window.rect().contains(seen)) << seen.x() << "," << seen.y();
    for (const QScrollBar* bar : shownScrollBars(window))
        EXPECT_FALSE(bar->geometry().intersects(seen)) << "the bars leave the button in sight";
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    EXPECT_EQ(field->geometry(), QRect(8, 4, 100, 19)) << "and back";

    // A wheel turn that no control takes scrolls the window down.
    const QPointF inside(150, 100);
    // One wheel notch downward, -120 in eighths of a degree, sent straight to the window at a
    // point that no control covers.
    QWheelEvent wheel(inside, window.mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &wheel);
    // The controls move up to show the area below; x stays at 8 because the wheel turned
    // vertically.
    EXPECT_LT(field->y(), 4);
    EXPECT_EQ(field->x(), 8);

    // Room enough again: no bars, the anchors stretch as ever.
    window.resize(500, 300);
    layout->activate();
    EXPECT_FALSE(layout->isScrolling());
    EXPECT_TRUE(shownScrollBars(window).isEmpty());
    EXPECT_EQ(ok->geometry(), QRect(348, 272, 72, 24));
    EXPECT_EQ(across->width(), 388);
}

// In a 300 x 400 window only the width is short. The horizontal bar's range is 400 - 300 = 100,
// and the 172 spare pixels of height still hold the declared height after the bar takes its share,
// so no vertical bar appears.
TEST(AnchorLayout, AScrollBarTakesRoomFromTheOtherSideOnlyWhenItMust)
{
    QWidget window;
    auto* layout = new AnchorLayout(&window);
    layout->addControl(new QWidget, { stretched(0, 0), stretched(0, 0) });
    layout->setDeclaredSize({ 400, 228 });
    layout->setKeepsDeclaredSize();
    window.resize(300, 400);
    window.show();
    layout->activate();
    const QList<QScrollBar*> bars = shownScrollBars(window);
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.first()->orientation(), Qt::Horizontal);
    EXPECT_EQ(bars.first()->maximum(), 100);
}

// A small connection form, as a window class pairs its members with its layout table.
const LayoutTable& formLayout()
{
    // Each row gives a member name, a kind, a text and the anchors; a label row also names the
    // member it labels. The rows are in member order.
    static const LayoutTable layout { "FormLayout", { 400, 120 },
        {
            { "frame", ControlKind::LabelBox, "Data required", { stretched(8, 8), stretched(8, 40) } },
            { "hostLabel", ControlKind::Label, "Name or &address of the server",
                { fromLeft(16, 200), fromTop(24, 19) }, "m_host" },
            { "m_host", ControlKind::EditString, "", { stretched(16, 104), fromTop(44, 19) } },
            { "portLabel", ControlKind::Label, "Port", { fromRight(16, 84), fromTop(24, 19) }, "m_port" },
            { "m_port", ControlKind::EditIntSpin, "", { fromRight(16, 84), fromTop(44, 19) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(80, 72), fromBottom(4, 24) } },
        } };
    return layout;
}

// Members are declared in the same order as the table rows, and placeLayout receives them in that
// order.
struct Form : QWidget {
    LabelBox frame;
    Label hostLabel;
    EditString m_host;
    Label portLabel;
    EditIntSpin m_port;
    Button ok;
};

TEST(PlaceLayout, GivesTextsNamesBuddiesAndDeclaredSize)
{
    Form form;
    placeLayout(form, formLayout(),
        { &form.frame, &form.hostLabel, &form.m_host, &form.portLabel, &form.m_port, &form.ok });

    EXPECT_EQ(form.size(), QSize(400, 120));
    EXPECT_EQ(form.frame.title(), QStringLiteral("Data required"));
    EXPECT_EQ(form.ok.text(), QStringLiteral("&Ok"));
    EXPECT_EQ(form.m_host.objectName(), QStringLiteral("m_host"));
    EXPECT_EQ(form.hostLabel.buddy(), &form.m_host);
    EXPECT_EQ(form.portLabel.buddy(), &form.m_port);

    // The members become children in layout order: that is the acceptance and focus order.
    const QObjectList children = form.children();
    auto position = [&](QObject* o) { return children.indexOf(o); };
    EXPECT_LT(position(&form.frame), position(&form.m_host));
    EXPECT_LT(position(&form.m_host), position(&form.m_port));

    // Screen readers hear the label's words, without the access-key mark.
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(&form.m_host);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->text(QAccessible::Name), QStringLiteral("Name or address of the server"));
    EXPECT_EQ(form.m_port.accessibleName(), QStringLiteral("Port"));

    form.show();
    // At width 500, m_host with stretched(16, 104) is 500 - 16 - 104 = 380 wide, and m_port with
    // fromRight(16, 84) starts at 500 - 16 - 84 = 400.
    form.resize(500, 120);
    form.layout()->activate();
    EXPECT_EQ(form.m_host.geometry(), QRect(16, 44, 380, 19));
    EXPECT_EQ(form.m_port.geometry(), QRect(400, 44, 84, 19));
}

TEST(PlaceLayout, RefusesMembersThatDoNotMatchTheTable)
{
    Form form;
    // m_host and m_port swapped: the kind check catches the wrong member order.
    EXPECT_THROW(placeLayout(form, formLayout(),
                     { &form.frame, &form.hostLabel, &form.m_port, &form.portLabel, &form.m_host, &form.ok }),
        std::logic_error);
    Form other;
    // A list with fewer members than the table's six rows is refused as well.
    EXPECT_THROW(placeLayout(other, formLayout(), { &other.frame }), std::logic_error);
}

} // namespace
