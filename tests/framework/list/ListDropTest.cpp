/*
 * Tests how a list control moves rows by dragging. `dropRows` moves the given rows before a target
 * row and makes them the selection and cursor. `renumberImportances` then rewrites the importance
 * column in the list's sort direction. Real drag-enter and drop events sent to the viewport move
 * rows only when the drag data came from that same list. A fixture shows a small list and counts
 * drop callbacks, and a mouse-driven test checks that a drag-start callback returning false stops
 * the drag.
 */
#include "ListTestSupport.h"

#include "framework/ui/list/ListDrop.h"
#include "framework/ui/list/ListMimeData.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace listtest;

namespace {

// Reads the IMPORTANCE cell of each row, in current row order, as doubles so whole columns can be
// compared with expected numbers.
std::vector<double> importances(const mv::ListControl& list)
{
    std::vector<double> result;
    for (int row = 0; row < list.rowCount(); ++row)
        result.push_back(list.get(row, IMPORTANCE).toDouble());
    return result;
}

TEST(ListDrop, MovesRowsBeforeTheDropRowAndSelectsThem)
{
    mv::ListControl list;
    defineColumns(list);
    loadRows(list, 8);
    // Rows 1 and 2 lie above drop row 6, so the rows land at 6 - 2 = 4.
    mv::dropRows(list, { 1, 2, 7 }, 6);
    EXPECT_EQ(keys(list), (std::vector<int> { 1, 4, 5, 6, 2, 3, 8, 7 }));
    // The moved rows become the selection and the cursor lands on the last of them.
    EXPECT_EQ(list.selectedRows(), (std::vector<int> { 4, 5, 6 }));
    EXPECT_EQ(list.cursorRow(), 6);

    // Rows 6 and 7 hold keys 8 and 7 and are dropped before row 0; they keep the order they were
    // listed in, giving 8, 7 at the top.
    mv::dropRows(list, { 6, 7 }, 0);
    EXPECT_EQ(keys(list), (std::vector<int> { 8, 7, 1, 4, 5, 6, 2, 3 }));
    // A drop row equal to the row count appends at the end, so the moved key 7 becomes the last
    // row and the cursor goes to row 7.
    mv::dropRows(list, { 0 }, 8);
    EXPECT_EQ(keys(list), (std::vector<int> { 7, 1, 4, 5, 6, 2, 3, 8 }));
    EXPECT_EQ(list.cursorRow(), 7);
}

// One renumbering direction with the importances expected from the top row down.
struct RenumberCase {
    bool descending;
    std::vector<double> expected;
};

// Lets gtest print a case by its direction instead of raw bytes.
void PrintTo(const RenumberCase& c, std::ostream* out)
{
    *out << (c.descending ? "Descending" : "Ascending");
}

class ListRenumber : public ::testing::TestWithParam<RenumberCase> { };

TEST_P(ListRenumber, ThreeOfEightMovedThenEveryRowRenumbered)
{
    mv::ListControl list;
    defineColumns(list);
    loadRows(list, 8);
    list.sortBy(1, GetParam().descending);
    const std::vector<int> before = keys(list);
    // All three moved rows lie above row 7, so they land at rows 4 to 6; the first of them is
    // checked below.
    mv::dropRows(list, { 0, 3, 5 }, 7);
    // Renumbering follows the sort direction: descending gives 80 down to 10 in steps of 10,
    // ascending gives 10 up to 80.
    mv::renumberImportances(list.listModel(), IMPORTANCE, list.isSortDescending());
    EXPECT_EQ(importances(list), GetParam().expected);
    // Renumbering does not sort: the moved rows stay where they were dropped.
    EXPECT_EQ(keys(list)[4], before[0]);
    // The rewritten cells are stored as doubles, not ints.
    EXPECT_EQ(list.get(0, IMPORTANCE).kind(), mv::ValueKind::Double);
}

INSTANTIATE_TEST_SUITE_P(Directions, ListRenumber,
    ::testing::Values(RenumberCase { true, { 80, 70, 60, 50, 40, 30, 20, 10 } },
        RenumberCase { false, { 10, 20, 30, 40, 50, 60, 70, 80 } }),
    [](const auto& info) { return std::string(info.param.descending ? "Descending" : "Ascending"); });

class ListDropEvents : public ::testing::Test {
protected:
    // The list must be shown and exposed so that visualRect and viewport events work on real
    // geometry; a failed ASSERT here ends the test before its body runs.
    void SetUp() override
    {
        defineColumns(list);
        loadRows(list, 4);
        list.resize(300, 300);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.setOnDropped([this] { ++drops; });
    }

    // Sends a drag-enter and then a drop at a point just inside row 0, so any accepted rows move
    // to the top; returns true only when both events were accepted.
    bool send(const QMimeData& data)
    {
        const QPoint at = list.visualRect(list.listModel().index(0, 0)).topLeft() + QPoint(2, 1);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &drop);
        return enter.isAccepted() && drop.isAccepted();
    }

    mv::ListControl list;
    int drops = 0;
};

TEST_F(ListDropEvents, OwnRowsAreTaken)
{
    list.setCursorRow(3);
    // The drag data carries the cursor row, key 4, which the drop at row 0 moves to the top, and
    // the callback fires once.
    const std::unique_ptr<mv::ListMimeData> data = list.dragData();
    EXPECT_TRUE(send(*data));
    EXPECT_EQ(keys(list), (std::vector<int> { 4, 1, 2, 3 }));
    EXPECT_EQ(list.cursorRow(), 0);
    EXPECT_EQ(drops, 1);
}

TEST_F(ListDropEvents, RowsOfAnotherListAreRefused)
{
    mv::ListControl other;
    defineColumns(other);
    loadRows(other, 4);
    other.setCursorRow(3);
    const std::unique_ptr<mv::ListMimeData> foreignRows = other.dragData();
    // Data made by another list is refused even though that list has the same columns and rows.
    EXPECT_FALSE(send(*foreignRows));

    // Anything else merely claiming the format is refused too.
    QMimeData claimed;
    // Copies only the bytes of this list's own drag data into a plain QMimeData; the list refuses
    // it as well.
    claimed.setData(mv::ListMimeData::format(), list.dragData()->data(mv::ListMimeData::format()));
    EXPECT_FALSE(send(claimed));
    EXPECT_EQ(keys(list), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(drops, 0);
}

TEST_F(ListDropEvents, DragStartsOnlyWhenTheProgramAgrees)
{
    int asked = 0;
    list.setOnDragStart([&] {
        ++asked;
        return false;
    });
    list.setCursorRow(1);
    const QPoint from = list.visualRect(list.listModel().index(1, 0)).center();
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, from);
    // The first move arms the drag, the next one starts it.
    for (int step = 1; step <= 2; ++step) {
        // Steps of 30 and 60 pixels down keep the pointer moving away from the pressed row.
        const QPointF to(from + QPoint(0, 30 * step));
        QMouseEvent move(QEvent::MouseMove, to, list.viewport()->mapToGlobal(to), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &move);
    }
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, from + QPoint(0, 60));
    // The callback was asked once and refused, so no row moved.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(keys(list), (std::vector<int> { 1, 2, 3, 4 }));
}

} // namespace
