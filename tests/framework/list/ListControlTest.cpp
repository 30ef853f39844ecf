/*
 * Tests ListControl, a Qt item view over a list model, through its public calls and through
 * simulated mouse and key events. The areas covered are header state save and restore, column
 * widths by ratio, sorting by header click, a painter hook, a cursor kept apart from the
 * selection, Enter and double-click callbacks, arrow keys, menu shortcuts, line height and a check
 * column. The fixture defines the columns through the support header and sizes the list. Tests
 * that look at widths or input first show the window and wait until it is exposed, since section
 * sizes and event delivery depend on a laid-out window.
 */
#include "ListTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace listtest;

namespace {

class ListControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        defineColumns(list);
        list.resize(400, 300);
    }

    // Waits until the window is exposed and the list holds focus, because activation is
    // asynchronous. An ASSERT inside a helper only returns from the helper, so callers carry on
    // after a failure here.
    void showFocused()
    {
        list.show();
        list.activateWindow();
        list.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }));
    }

    mv::ListControl list;
};

TEST_F(ListControlTest, HeaderStateRoundTripsOrderRatiosVisibilityAndSort)
{
    loadRows(list, 4);
    // Column 2 moves to the front of the display, column 1 is hidden, column 0 gets ratio 7.5, and
    // the rows are sorted by column 2 descending.
    list.moveColumn(2, 0);
    list.setColumnVisible(1, false);
    list.setColumnRatio(0, 7.5);
    list.sortBy(2, true);
    const mv::ListHeaderState saved = list.getHeaderState();
    ASSERT_EQ(saved.columns.size(), 3u);
    // The saved columns come in display order as {column, ratio, visible}.
    EXPECT_EQ(saved.columns[0], (mv::ListHeaderState::Column { 2, 4, true }));
    EXPECT_EQ(saved.columns[1], (mv::ListHeaderState::Column { 0, 7.5, true }));
    EXPECT_EQ(saved.columns[2], (mv::ListHeaderState::Column { 1, 4, false }));
    EXPECT_EQ(saved.sortColumn, 2);
    EXPECT_TRUE(saved.descending);

    mv::ListControl other;
    defineColumns(other);
    loadRows(other, 4);
    // The state is applied to a second list with the same columns: order, visibility and sort come
    // back, and keys 4, 3, 2, 1 show that the descending sort was redone on its rows.
    other.applyHeaderState(saved);
    EXPECT_EQ(other.getHeaderState(), saved);
    EXPECT_EQ(other.displayOrder(), (std::vector<int> { 2, 0, 1 }));
    EXPECT_FALSE(other.isColumnVisible(1));
    EXPECT_EQ(keys(other), (std::vector<int> { 4, 3, 2, 1 }));
}

TEST_F(ListControlTest, HeaderStateOfAnotherColumnCountKeepsLayoutButSorts)
{
    loadRows(list, 3);
    const mv::ListHeaderState before = list.getHeaderState();
    mv::ListHeaderState foreign;
    // A state for two columns does not fit three. Its layout is ignored, but its sort column and
    // direction are still applied.
    foreign.columns = { { 1, 9, false }, { 0, 9, true } };
    foreign.sortColumn = 1;
    foreign.descending = false;
    list.applyHeaderState(foreign);
    EXPECT_EQ(list.getHeaderState().columns, before.columns);
    EXPECT_EQ(list.sortColumn(), 1);
    EXPECT_EQ(keys(list), (std::vector<int> { 3, 2, 1 }));
}

TEST_F(ListControlTest, HeaderStateWithoutSortSortsByFirstSortableColumnAscending)
{
    // With column 0 unsortable, a state with no sort column falls back to column 1, the first
    // sortable one, and ascending, whatever descending says.
    list.listModel().setColumnSortable(0, false);
    loadRows(list, 3);
    list.sortBy(0, true);
    mv::ListHeaderState state = list.getHeaderState();
    state.sortColumn = -1;
    state.descending = true;
    list.applyHeaderState(state);
    EXPECT_EQ(list.sortColumn(), 1);
    EXPECT_FALSE(list.isSortDescending());
}

TEST_F(ListControlTest, ColumnsShareTheWidthByTheirRatios)
{
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const int width = list.viewport()->width();
    const QHeaderView* header = list.horizontalHeader();
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), width);
    // The ratios 10, 4, 4 give column 0 ten eighteenths of the viewport; the tolerance of 1 allows
    // for rounding to whole pixels. Hiding it leaves 4:4, that is halves.
    EXPECT_NEAR(header->sectionSize(0), width * 10 / 18.0, 1);
    list.setColumnVisible(0, false);
    EXPECT_EQ(header->sectionSize(1) + header->sectionSize(2), width);
    EXPECT_NEAR(header->sectionSize(1), width / 2.0, 1);
}

TEST(ListColumnsAtOnce, EndAsColumnsAddedOneByOne)
{
    // A narrow list, so that titles hold some columns at their minimum width.
    const auto shown = [](mv::ListControl& list) {
        list.resize(260, 200);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        std::vector<int> widths;
        for (int column = 0; column < list.columnTotal(); ++column)
            widths.push_back(list.horizontalHeader()->sectionSize(column));
        return std::pair(widths, list.getHeaderState());
    };
    mv::ListControl oneByOne;
    oneByOne.addIndex(ID);
    oneByOne.addColumn(NAME, QStringLiteral("Name"), 10);
    oneByOne.addColumn(IMPORTANCE, QStringLiteral("Importance"), 4);
    // Hidden before the next column is added, matching the false in the visibility list given to
    // addColumns.
    oneByOne.setColumnVisible(1, false);
    oneByOne.addColumn(DONE, QStringLiteral("Done of the story"), 2);
    oneByOne.addColumn(ID, QStringLiteral("Key"), 1);

    mv::ListControl atOnce;
    atOnce.addIndex(ID);
    std::vector<mv::ListColumn> columns(4);
    const std::pair<mv::SqlId, const char*> titles[]
        = { { NAME, "Name" }, { IMPORTANCE, "Importance" }, { DONE, "Done of the story" }, { ID, "Key" } };
    const double ratios[] = { 10, 4, 2, 1 };
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columns[i].id = titles[i].first;
        columns[i].header = QString::fromUtf8(titles[i].second);
        columns[i].ratio = ratios[i];
    }
    atOnce.addColumns(std::move(columns), { true, false, true, true });

    EXPECT_EQ(shown(atOnce), shown(oneByOne));
    EXPECT_EQ(atOnce.listModel().indexCount(), 4);
    // The Key column reuses index 0, made by addIndex(ID). Done gets a new index 3 after ID, Name
    // and Importance, which makes four indexes.
    EXPECT_EQ(atOnce.listModel().column(3).index, 0);
    EXPECT_EQ(atOnce.listModel().column(2).index, 3);
}

TEST_F(ListControlTest, DraggingADividerTradesWidthWithTheNeighbour)
{
    // Wide enough that the neighbour still holds its title after giving up the width.
    list.resize(600, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.horizontalHeader();
    const int width = list.viewport()->width();
    const int first = header->sectionSize(0);
    const int second = header->sectionSize(1);
    // Moving divider 0 by 30 pixels takes them from column 1 only. The total stays the viewport
    // width, and the ratios are recomputed so they still sum to 18.
    header->resizeSection(0, first + 30);
    EXPECT_NEAR(header->sectionSize(0), first + 30, 1);
    EXPECT_NEAR(header->sectionSize(1), second - 30, 1);
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), width);
    const mv::ListHeaderState state = list.getHeaderState();
    EXPECT_GT(state.columns[0].ratio, 10);
    EXPECT_NEAR(state.columns[0].ratio + state.columns[1].ratio + state.columns[2].ratio, 18, 1e-9);
}

TEST_F(ListControlTest, DraggingADividerStopsWhereTheNeighboursTitleWouldBeCut)
{
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.horizontalHeader();
    const int width = list.viewport()->width();
    // An attempt to widen column 0 to the whole width stops where the neighbours' titles would no
    // longer fit.
    header->resizeSection(0, width);
    EXPECT_GT(header->sectionSize(1), header->fontMetrics().horizontalAdvance(QStringLiteral("Importance")));
    EXPECT_GT(header->sectionSize(2), header->fontMetrics().horizontalAdvance(QStringLiteral("Done")));
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), width);
}

TEST_F(ListControlTest, TheSortArrowGetsRoomBesideANarrowColumnsTitle)
{
    // So narrow that "Importance" is held at the width of its title.
    list.resize(260, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QHeaderView* header = list.horizontalHeader();
    const int unsorted = header->sectionSize(1);
    // Sorting by column 1 widens it beyond its title-only width to fit the arrow. Sorting by
    // another column gives that width back.
    list.sortBy(1, true);
    EXPECT_GT(header->sectionSize(1), unsorted);
    list.sortBy(0, false);
    EXPECT_EQ(header->sectionSize(1), unsorted);
}

TEST_F(ListControlTest, PaintedColumnIsDrawnByItsHookInsideTheCell)
{
    loadRows(list, 2);
    std::vector<QString> drawn;
    // Stays true only if every call of the hook drew with a clip equal to its cell's rectangle.
    bool clipped = true;
    list.listModel().setColumnPainter(
        0, [&](QPainter& painter, const QRect& cell, const mv::Value& value, const QStyleOptionViewItem&) {
            drawn.push_back(value.toQString());
            clipped = clipped && painter.hasClipping() && painter.clipBoundingRect().toAlignedRect() == cell;
        });
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // grab paints the viewport at once, so the hook has run before the checks.
    list.viewport()->grab();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), QStringLiteral("row2")), drawn.end());
    EXPECT_TRUE(clipped);
}

TEST_F(ListControlTest, HeaderClickSortsSortableColumnsOnly)
{
    loadRows(list, 3);
    list.listModel().setColumnSortable(0, false);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.horizontalHeader();
    const auto clickHeader = [&](int column) {
        // Clicks the middle of a section, taken from its viewport position and size.
        const QPoint centre(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    };
    clickHeader(1);
    EXPECT_EQ(list.sortColumn(), 1);
    EXPECT_FALSE(list.isSortDescending());
    EXPECT_EQ(keys(list), (std::vector<int> { 3, 2, 1 }));
    clickHeader(1);
    EXPECT_TRUE(list.isSortDescending());
    EXPECT_EQ(keys(list), (std::vector<int> { 1, 2, 3 }));
    // Column 0 is unsortable: clicking it keeps both the sort and the header's indicator on column
    // 1, descending.
    clickHeader(0);
    EXPECT_EQ(list.sortColumn(), 1);
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(ListControlTest, HidingAColumnKeepsTheSort)
{
    loadRows(list, 3);
    // Sorting by column 1 and then hiding and showing it leaves the sort column and the row order
    // as they were.
    list.sortBy(1, false);
    list.setColumnVisible(1, false);
    list.setColumnVisible(1, true);
    EXPECT_EQ(list.sortColumn(), 1);
    EXPECT_EQ(keys(list), (std::vector<int> { 3, 2, 1 }));
}

TEST_F(ListControlTest, FocusDoesNotPlaceTheCursor)
{
    loadRows(list, 3);
    showFocused();
    EXPECT_FALSE(list.hasCursor());
    QTest::keyClick(&list, Qt::Key_Down);
    // With no cursor, the first Down key places the cursor on row 0 and does not move it from a
    // row.
    EXPECT_EQ(list.cursorRow(), 0);
}

TEST_F(ListControlTest, CursorIsApartFromTheSelection)
{
    loadRows(list, 5);
    // setCursorRow with its default also makes the row the only selected one. With false, as for
    // row 4 below, the cursor moves and the selection of rows 0 and 3 stays.
    list.setCursorRow(1);
    EXPECT_EQ(list.selectedRows(), (std::vector<int> { 1 }));
    list.setCursorRow(0);
    list.setRowSelected(3, true);
    list.setCursorRow(4, false);
    EXPECT_EQ(list.cursorRow(), 4);
    EXPECT_EQ(list.selectedRows(), (std::vector<int> { 0, 3 }));
    EXPECT_FALSE(list.isRowSelected(4));
    // Both follow their rows through a sort.
    list.sortBy(1, false);
    EXPECT_EQ(keys(list), (std::vector<int> { 5, 4, 3, 2, 1 }));
    // After the sort the cursor's row stands at row 0, where key 5 now is, and the two selected
    // rows end at rows 1 and 4.
    EXPECT_EQ(list.cursorRow(), 0);
    EXPECT_EQ(list.selectedRows(), (std::vector<int> { 1, 4 }));
    list.clearCursor();
    EXPECT_FALSE(list.hasCursor());
    EXPECT_EQ(list.selectedCount(), 2);
}

TEST_F(ListControlTest, EnterAndDoubleClickGoToTheProgram)
{
    loadRows(list, 3);
    showFocused();
    list.setCursorRow(1);
    int enters = 0;
    int doubleClicks = 0;
    int activations = 0;
    list.setOnEnter([&] {
        ++enters;
        return true;
    });
    list.setOnDoubleClick([&] { ++doubleClicks; });
    QObject::connect(&list, &QAbstractItemView::activated, &list, [&] { ++activations; });

    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&list, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(&list, Qt::Key_Return, Qt::ControlModifier);
    // Return and keypad Enter reach onEnter; Return with Shift or Control does not, so the count
    // is 2.
    EXPECT_EQ(enters, 2);

    const QRect cell = list.visualRect(list.listModel().index(2, 0));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(list.cursorRow(), 2);
    // A double click below the three rows calls no hook, and the view's activated signal never
    // fires.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, list.viewport()->height() - 3));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(activations, 0);
}

// A window moves the focus on an arrow key its control passes on: the list keeps
// every arrow, also where its cursor cannot move.
TEST_F(ListControlTest, ArrowKeysStayInTheListAtItsEnds)
{
    loadRows(list, 3);
    showFocused();
    for (const int row : { 0, 2 })
        for (const Qt::Key key : { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right }) {
            list.setCursorRow(row);
            // Sent directly rather than through QTest, so the test can read whether the list
            // accepted the event.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&list, &press);
            EXPECT_TRUE(press.isAccepted()) << "row " << row << ", key " << key;
        }
    list.setCursorRow(2);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.cursorRow(), 1);
}

// The menu of the work lists: Add always, Edit and Delete with a cursor, copy with a selection.
void buildMenu(mv::ListControl& list, QMenu& menu, std::vector<QString>& ran)
{
    // The slot copies text, because add's parameter is gone by the time the action fires; ran is
    // captured by reference and lives in the caller.
    const auto add = [&](const QString& text, QKeySequence key, bool enabled) {
        QAction* action = menu.addAction(text, &menu, [&ran, text] { ran.push_back(text); });
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    add(QStringLiteral("Add"), QKeySequence(Qt::Key_Insert), true);
    add(QStringLiteral("Edit"), QKeySequence(Qt::Key_F2), list.hasCursor());
    add(QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete), list.hasCursor());
    if (!list.selectedRows().empty()) {
        menu.addSeparator();
        add(QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), true);
    }
    // Added last, so its menu action is actions().back() in the test below.
    menu.addMenu(QStringLiteral("Visible Columns"))->addAction(QStringLiteral("Name"));
}

TEST_F(ListControlTest, MenuKeysFireOnlyEnabledItemsWithTheMenuClosed)
{
    loadRows(list, 3);
    std::vector<QString> ran;
    int builds = 0;
    list.setContextMenuBuilder([&](QMenu& menu) {
        ++builds;
        buildMenu(list, menu, ran);
    });
    showFocused();
    // With no cursor and no selection, only Add is enabled and Copy is not in the menu, so only
    // Add runs. The builder has to be called to learn the shortcuts, as builds > 0 confirms.
    QTest::keyClick(&list, Qt::Key_Insert);
    QTest::keyClick(&list, Qt::Key_F2);
    QTest::keyClick(&list, Qt::Key_Delete);
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ran, (std::vector<QString> { QStringLiteral("Add") }));

    // Placing the cursor also selects row 0, which enables Edit and Delete and adds Copy.
    list.setCursorRow(0);
    QTest::keyClick(&list, Qt::Key_F2);
    QTest::keyClick(&list, Qt::Key_Delete);
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ran,
        (std::vector<QString> { QStringLiteral("Add"), QStringLiteral("Edit"), QStringLiteral("Delete"),
            QStringLiteral("Copy") }));
    EXPECT_GT(builds, 0);
}

TEST_F(ListControlTest, ContextMenuIsBuiltAfreshEachTime)
{
    std::vector<QString> ran;
    list.setContextMenuBuilder([&](QMenu& menu) { buildMenu(list, menu, ran); });
    const std::unique_ptr<QMenu> first = list.buildContextMenu();
    const std::unique_ptr<QMenu> second = list.buildContextMenu();
    ASSERT_TRUE(first && second);
    // Each build makes a new QMenu with new actions. The second action is Edit, disabled while
    // there is no cursor.
    EXPECT_NE(first->actions().front(), second->actions().front());
    EXPECT_EQ(second->actions().back()->text(), QStringLiteral("Visible Columns"));
    EXPECT_FALSE(second->actions().at(1)->isEnabled());
}

TEST_F(ListControlTest, LineHeightCanBeSetAndRead)
{
    // The height is set before any rows exist and still applies to rows loaded after it.
    list.setLineHeight(16);
    EXPECT_EQ(list.lineHeight(), 16);
    loadRows(list, 2);
    EXPECT_EQ(list.rowHeight(1), 16);
}

} // namespace

namespace {

constexpr mv::SqlId TICK { "TICK" };

TEST(ListCheckColumn, TicksInPlaceOnAClickAndShowsNullAsUnticked)
{
    mv::ListControl list;
    list.addIndex(ID);
    list.addColumn(NAME, QStringLiteral("Name"), 20);
    const int tick = list.addColumn(TICK, QStringLiteral("Select"), 3);
    // The Check display makes the column's cells user-checkable. A loaded row holds Null there,
    // which shows as unchecked with no text.
    list.listModel().setColumnDisplay(tick, mv::ListDisplayKind::Check);
    listtest::ModelTesterWatch watch(&list.listModel());
    list.appendRows({ { mv::Value(1), mv::Value("a") }, { mv::Value(2), mv::Value("b") } });
    list.resize(400, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    const QModelIndex cell = list.listModel().index(1, tick);
    EXPECT_TRUE(list.listModel().flags(cell) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(list.listModel().flags(list.listModel().index(1, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(cell.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked)
        << "a loaded row holds Null";
    EXPECT_TRUE(cell.data(Qt::DisplayRole).toString().isEmpty());

    // Where the style draws the cell's tick box.
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = list.visualRect(cell);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QPoint box
        = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();
    // Each click writes a Bool into the clicked row only: first true, then false. The watch then
    // must report no model failures.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(list.get(1, TICK), mv::Value(true));
    EXPECT_TRUE(list.get(0, TICK).isNull()) << "the other row is untouched";
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(list.get(1, TICK), mv::Value(false));
    EXPECT_EQ(watch.failures(), QStringList());
}

} // namespace
