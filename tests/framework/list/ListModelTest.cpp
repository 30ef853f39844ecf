/*
 * Tests the list model behind the list control. A Qt model-tester watch records protocol failures
 * across loading, sorting, removing, moving, converting and clearing. The tests check that
 * removing a set of rows keeps the selection and cursor where Qt's own removal would, tells of it
 * at most once, and that a shown view follows. Parameterised cases check sort order, including
 * nulls, NaN, converters and stability. Other tests check converter call counts, that edits and
 * new rows are not re-sorted, column-to-index binding, display formats, and single insertion
 * notices for bulk and staged loads.
 */
#include "ListTestSupport.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <cmath>

using namespace listtest;

namespace {

TEST(ListModel, PassesTheModelTesterThroughLoadSortRemoveAndMove)
{
    mv::ListControl list;
    // The watch is attached before any column or row exists, so it sees every change that follows.
    ModelTesterWatch watch(&list.listModel());
    defineColumns(list);
    loadRows(list, 8);
    // A row whose other cells are void, null double and null date lets the model tester meet empty
    // cells of several kinds.
    list.appendRow({ mv::Value(9), mv::Value(), mv::Value(mv::NullDouble), mv::Value(mv::Date()) });
    list.setCursorRow(3);
    list.setRowSelected(5, true);
    list.sortBy(1, false);
    list.sortBy(2, true);
    list.set(0, NAME, mv::Value("renamed"));
    list.removeRow(2);
    list.listModel().moveRowsBefore({ 0, 4, 6 }, 3);
    list.listModel().setColumnConverter(0, [](const mv::Value& v) { return v.toQString().toUpper(); });
    list.clear();
    // Failures are joined one per line so a failing run prints all of them.
    EXPECT_TRUE(watch.failures().isEmpty()) << watch.failures().join(u'\n').toStdString();
}

TEST(ListModel, RemovesARowSetInAnyOrderKeepingTheSelectionOfTheRest)
{
    mv::ListControl list;
    ModelTesterWatch watch(&list.listModel());
    defineColumns(list);
    loadRows(list, 9);
    list.setRowSelected(1, true);
    list.setRowSelected(4, true);
    list.setRowSelected(8, true);
    // Runs (2-3, 5-6), single rows (0) and repeats.
    list.removeRowSet({ 6, 0, 2, 5, 3, 6 });
    EXPECT_EQ(keys(list), (std::vector<int> { 2, 5, 8, 9 }));
    // The selected keys 2, 5 and 9 were on rows 1, 4 and 8 and now sit on rows 0, 1 and 3.
    EXPECT_EQ(list.selectedRows(), (std::vector<int> { 0, 1, 3 }));
    list.removeRowSet({});
    EXPECT_EQ(list.rowCount(), 4);
    // Rows outside the list are none to remove; the rows beside them still go.
    list.removeRowSet({ -1, 0, 3, 4 });
    EXPECT_EQ(keys(list), (std::vector<int> { 5, 8 }));
    EXPECT_TRUE(watch.failures().isEmpty()) << watch.failures().join(u'\n').toStdString();
}

TEST(ListModel, RemovingARowSetTellsOfTheSelectionOnceWithTheRowsLeft)
{
    mv::ListControl list;
    defineColumns(list);
    loadRows(list, 9);
    for (int row : { 0, 2, 4, 6, 8 })
        list.setRowSelected(row, true);
    std::vector<std::vector<int>> told;
    list.setOnCursorOrSelection([&] { told.push_back(list.selectedRows()); });
    // Of the selected keys 1, 3, 5, 7 and 9, only key 9 survives; it moves from row 8 to row 4,
    // and that single result is what the callback reports.
    list.removeRowSet({ 0, 2, 4, 6 });
    EXPECT_EQ(told, (std::vector<std::vector<int>> { { 4 } }));
    told.clear();
    // Rows 1 and 2 hold keys 4 and 6; key 9 moves to row 2 and stays selected.
    list.removeRowSet({ 1, 2 });
    EXPECT_LE(told.size(), 1u);
    EXPECT_EQ(list.selectedRows(), (std::vector<int> { 2 }));
}

// Removing exactly the selected rows leaves no selection and the cursor where it would
// be had one more row stayed selected (the removal's other path).
TEST(ListModel, RemovingTheSelectedRowsLeavesTheCursorAsAnyRemovalDoes)
{
    // Six of twelve rows go: 1, 3, 4, 5, 8 and 10.
    const std::vector<int> removed { 1, 3, 4, 5, 8, 10 };
    for (int cursor : { 0, 1, 4, 9, 10, 11 }) {
        SCOPED_TRACE(cursor);
        mv::ListControl exact, wider;
        for (mv::ListControl* list : { &exact, &wider }) {
            defineColumns(*list);
            loadRows(*list, 12);
            list->setCursorRow(cursor, false);
            for (int row : removed)
                list->setRowSelected(row, true);
        }
        // Row 6 survives and has four removed rows above it, so it ends on row 2; this is the only
        // difference between the two lists.
        wider.setRowSelected(6, true);
        int told = 0;
        exact.setOnCursorOrSelection([&] { ++told; });
        exact.removeRowSet(removed);
        wider.removeRowSet(removed);
        EXPECT_EQ(exact.rowCount(), 6);
        EXPECT_EQ(exact.selectedRows(), std::vector<int>());
        EXPECT_EQ(wider.selectedRows(), std::vector<int> { 2 });
        EXPECT_EQ(exact.cursorRow(), wider.cursorRow());
        EXPECT_LE(told, 1);
    }
}

// Qt's own removal, one row at a time from the last up, is the reference for where
// the cursor lands when rows in several runs go at once.
TEST(ListModel, RemovingRowsInRunsPutsTheCursorWhereQtsOwnRemovalWould)
{
    // The last set removes every row, leaving no row for the cursor.
    const std::vector<std::vector<int>> rowSets { { 1, 3, 4, 5, 8, 10 }, { 0, 1, 5 }, { 0, 2, 11 }, { 9, 11 },
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } };
    for (const std::vector<int>& removed : rowSets) {
        // Cursor -1 leaves the list with no current index.
        for (int cursor = -1; cursor < 12; ++cursor) {
            SCOPED_TRACE(::testing::Message() << "cursor " << cursor << ", " << removed.size() << " rows");
            mv::ListControl atOnce, oneByOne;
            for (mv::ListControl* list : { &atOnce, &oneByOne }) {
                defineColumns(*list);
                loadRows(*list, 12);
                if (cursor >= 0)
                    list->selectionModel()->setCurrentIndex(
                        list->listModel().index(cursor, 2), QItemSelectionModel::NoUpdate);
            }
            ModelTesterWatch watch(&atOnce.listModel());
            atOnce.removeRowSet(removed);
            // Removing from the last row up keeps each remaining row number valid for the next
            // removal.
            for (auto row = removed.rbegin(); row != removed.rend(); ++row)
                oneByOne.removeRow(*row);
            EXPECT_EQ(keys(atOnce), keys(oneByOne));
            // The current index must be on the row Qt's one-by-one removal leaves and must stay in
            // column 2.
            EXPECT_EQ(atOnce.currentIndex(), atOnce.listModel().index(oneByOne.cursorRow(), 2));
            EXPECT_TRUE(watch.failures().isEmpty()) << watch.failures().join(u'\n').toStdString();
        }
    }
}

// Qt keeps a whole selection over more than 1,000 cells by its corners across a layout
// change: rows left stay selected when a corner row goes.
TEST(ListModel, RemovingSomeRowsInRunsOfAWholeSelectionKeepsTheRestSelected)
{
    // Sets 0, 2, 4 and 0, 1, 2 take the first corner row, 1, 3, 499 takes the last, and 1, 3, 5
    // takes neither.
    const std::vector<std::vector<int>> rowSets { { 0, 2, 4 }, { 1, 3, 499 }, { 1, 3, 5 }, { 0, 1, 2 } };
    for (const std::vector<int>& removed : rowSets) {
        SCOPED_TRACE(::testing::Message() << removed.front() << ".." << removed.back());
        mv::ListControl list;
        defineColumns(list);
        loadRows(list, 500);
        list.selectAll();
        ASSERT_EQ(list.selectedRows().size(), 500u);
        list.removeRowSet(removed);
        // Three rows go in every set, so 497 rows remain and every one of them stays selected.
        EXPECT_EQ(list.rowCount(), 497);
        EXPECT_EQ(list.selectedRows().size(), 497u);
    }
}

// The view and its row header follow a removal in many runs: no row stands where
// none is left, and the last row left can be scrolled to.
TEST(ListModel, AShownListFollowsARemovalInManyRuns)
{
    mv::ListControl list;
    defineColumns(list);
    // Every even row is removed, so 1000 rows remain with keys 2, 4 and so on up to 2000; the last
    // row, 999, holds key 2000.
    loadRows(list, 2000);
    list.resize(400, 300);
    list.show();
    std::vector<int> everyOther;
    for (int row = 0; row < 2000; row += 2)
        everyOther.push_back(row);
    // The twenty selected rows from 1500 include ten odd rows, which survive and keep the
    // selection.
    list.selectSpan({ 1500, 20 });
    list.removeRowSet(everyOther);
    EXPECT_EQ(list.rowCount(), 1000);
    EXPECT_EQ(list.verticalHeader()->count(), 1000);
    EXPECT_EQ(list.selectedRows().size(), 10u);
    EXPECT_EQ(list.key(999).toInt(), 2000);
    list.scrollToBottom();
    // Processing events lets the scroll take effect before the last row's rect is checked against
    // the viewport.
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.viewport()->rect().intersects(list.visualRect(list.listModel().index(999, 1))));
}

// Ids shown as names: 1 "Zoe", 2 "Adam", 3 "Mia"; an id without a name shows "".
QString nameOfId(const mv::Value& id)
{
    static const QStringList names { QStringLiteral("Zoe"), QStringLiteral("Adam"), QStringLiteral("Mia") };
    // Ids are 1-based, so any id outside 1 to 3 gives an empty string.
    const int at = id.toInt() - 1;
    return at >= 0 && at < names.size() ? names.at(at) : QString();
}

// One sort case: a name for the test, the column's values in load order, the direction, and the
// keys expected from the top.
struct SortCase {
    const char* name;
    std::vector<mv::Value> values;
    bool descending;
    std::vector<int> expectedKeys;
    // A column shown through a converter sorts by what it shows.
    mv::ListConverter converter {};
};

void PrintTo(const SortCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListSort : public ::testing::TestWithParam<SortCase> { };

// Keys are the position each value was loaded at.
TEST_P(ListSort, ComparesStoredValuesOrShownTextsNullFirstAndStable)
{
    const SortCase& test = GetParam();
    mv::ListControl list;
    list.addIndex(ID);
    list.addColumn(NAME, QStringLiteral("Value"), 1);
    // The converter is installed only when the case has one; otherwise the stored values are
    // compared.
    if (test.converter)
        list.listModel().setColumnConverter(0, test.converter);
    for (std::size_t i = 0; i < test.values.size(); ++i)
        list.appendRow({ mv::Value(static_cast<int>(i)), test.values[i] });
    list.sortBy(0, test.descending);
    EXPECT_EQ(keys(list), test.expectedKeys);
}

// Worked examples. For numbers 10, 9, 100, -1, ascending order gives -1, 9, 10, 100, which are
// positions 3, 1, 0, 2. Nulls, empty texts and null dates come first ascending and last
// descending. Equal values keep load order in both directions. With names, ids 1, 2, 3 show Zoe,
// Adam, Mia and sort as Adam, Mia, Zoe, giving 1, 2, 0. An unknown id 9 shows an empty text and
// ties with the null, so both come first in load order.
INSTANTIATE_TEST_SUITE_P(Values, ListSort,
    ::testing::Values(SortCase { "numbers", { mv::Value(10), mv::Value(9), mv::Value(100), mv::Value(-1) },
                          false, { 3, 1, 0, 2 } },
        SortCase { "doubles_with_null", { mv::Value(2.5), mv::Value(mv::NullDouble), mv::Value(-3.0) }, false,
            { 1, 2, 0 } },
        SortCase { "doubles_with_null_descending",
            { mv::Value(2.5), mv::Value(mv::NullDouble), mv::Value(-3.0) }, true, { 0, 2, 1 } },
        // PostgreSQL sends NaN; it sorts after every number, as the database orders it
        // (a NaN equal to every number left these rows as they were).
        SortCase { "doubles_with_nan", { mv::Value(2.0), mv::Value(std::nan("")), mv::Value(1.0) }, false,
            { 2, 0, 1 } },
        SortCase { "doubles_with_nan_descending",
            { mv::Value(2.0), mv::Value(std::nan("")), mv::Value(1.0), mv::Value(mv::NullDouble) }, true,
            { 1, 0, 2, 3 } },
        SortCase {
            "ints_with_null", { mv::Value(5), mv::Value(mv::NullInt), mv::Value(1) }, false, { 1, 2, 0 } },
        SortCase {
            "texts_with_empty", { mv::Value("b"), mv::Value(""), mv::Value("a") }, false, { 1, 2, 0 } },
        SortCase { "dates",
            { mv::Value(mv::Date(2024, 5, 1)), mv::Value(mv::Date()), mv::Value(mv::Date(2023, 12, 31)) },
            false, { 1, 2, 0 } },
        SortCase { "stable_ascending", { mv::Value(1), mv::Value(0), mv::Value(1), mv::Value(0) }, false,
            { 1, 3, 0, 2 } },
        SortCase { "stable_descending", { mv::Value(1), mv::Value(0), mv::Value(1), mv::Value(0) }, true,
            { 0, 2, 1, 3 } },
        SortCase {
            "names_not_ids", { mv::Value(1), mv::Value(2), mv::Value(3) }, false, { 1, 2, 0 }, nameOfId },
        SortCase {
            "names_descending", { mv::Value(1), mv::Value(2), mv::Value(3) }, true, { 0, 2, 1 }, nameOfId },
        SortCase { "names_null_first", { mv::Value(3), mv::Value(mv::NullInt), mv::Value(2) }, false,
            { 1, 2, 0 }, nameOfId },
        SortCase { "names_null_last_descending", { mv::Value(3), mv::Value(mv::NullInt), mv::Value(2) }, true,
            { 0, 2, 1 }, nameOfId },
        SortCase { "names_unknown_id_shows_empty_like_null",
            { mv::Value(1), mv::Value(9), mv::Value(mv::NullInt) }, false, { 1, 2, 0 }, nameOfId },
        SortCase { "names_equal_stable", { mv::Value(2), mv::Value(1), mv::Value(2) }, false, { 0, 2, 1 },
            nameOfId }),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST(ListModel, ConvertsEachRowOncePerSort)
{
    mv::ListControl list;
    list.addIndex(ID);
    list.addColumn(NAME, QStringLiteral("Assigned To"), 1);
    int conversions = 0;
    // Counts every converter call so the test can check how often a sort converts.
    list.listModel().setColumnConverter(0, [&conversions](const mv::Value& id) {
        ++conversions;
        return nameOfId(id);
    });
    std::vector<mv::ListModel::Row> rows;
    for (int i = 0; i < 100000; ++i)
        rows.push_back({ mv::Value(i), mv::Value(i % 3 + 1) });
    list.appendRows(std::move(rows));
    list.sortBy(0, false);
    // One call per row for the sort means converted texts are reused across comparisons instead of
    // being converted again on each compare.
    EXPECT_EQ(conversions, 100000);
    // Ids cycle 1, 2, 3, so the ascending text sort puts an Adam first and a Zoe last.
    EXPECT_EQ(list.listModel().displayText(0, 0), QStringLiteral("Adam"));
    EXPECT_EQ(list.listModel().displayText(99999, 0), QStringLiteral("Zoe"));
}

TEST(ListModel, ChangedCellsAndNewRowsAreNotResorted)
{
    mv::ListControl list;
    defineColumns(list);
    loadRows(list, 3);
    list.sortBy(1, true);
    // Setting a cell and appending a row leave the row order as it was, even though the list is
    // sorted.
    list.set(2, IMPORTANCE, mv::Value(1000.0));
    list.appendRow({ mv::Value(4), mv::Value("new"), mv::Value(500.0) });
    EXPECT_EQ(keys(list), (std::vector<int> { 1, 2, 3, 4 }));
    // The resort reapplies the last sort, putting key 3 (1000) and then the new key 4 (500) ahead
    // of the rest.
    list.listModel().resort();
    EXPECT_EQ(keys(list), (std::vector<int> { 3, 4, 1, 2 }));
}

TEST(ListModel, ColumnsBindIndexesById)
{
    mv::ListControl list;
    list.addIndex(ID);
    list.addIndex(DONE);
    // A column of an id that is already an index shows that index.
    EXPECT_EQ(list.addColumn(ID, QStringLiteral("Key"), 1), 0);
    EXPECT_EQ(list.addColumn(NAME, QStringLiteral("Name"), 1), 1);
    EXPECT_EQ(list.listModel().column(0).index, 0);
    // NAME was not an index yet, so it becomes index 2 after ID and DONE; row values follow index
    // order: ID, DONE, NAME.
    EXPECT_EQ(list.listModel().column(1).index, 2);
    list.appendRow({ mv::Value(7), mv::Value(mv::Date(2024, 2, 29)), mv::Value("seven") });
    EXPECT_EQ(list.get(0, DONE).toDate(), mv::Date(2024, 2, 29));
    EXPECT_EQ(list.listModel().displayText(0, 0), QStringLiteral("7"));
    list.set(0, NAME, mv::Value("changed"));
    EXPECT_EQ(list.listModel().data(list.listModel().index(0, 1), Qt::DisplayRole).toString(),
        QStringLiteral("changed"));
    // findRow looks a row up by its key and returns -1 when no row has it.
    EXPECT_EQ(list.findRow(mv::Value(7)), 0);
    EXPECT_EQ(list.findRow(mv::Value(8)), -1);
}

TEST(ListModel, ShowsNumbersRightAlignedAndDatesIso)
{
    mv::ListControl list;
    defineColumns(list);
    // Only column 1 is switched to number display; column 0 keeps left alignment for comparison.
    list.listModel().setColumnDisplay(1, mv::ListDisplayKind::Number);
    list.appendRow({ mv::Value(1), mv::Value("a"), mv::Value(12.5), mv::Value(mv::Date(2024, 3, 7)) });
    const mv::ListModel& model = list.listModel();
    const auto alignment = [&](int column) {
        return Qt::Alignment(model.data(model.index(0, column), Qt::TextAlignmentRole).toInt());
    };
    EXPECT_TRUE(alignment(1) & Qt::AlignRight);
    EXPECT_TRUE(alignment(0) & Qt::AlignLeft);
    EXPECT_EQ(model.displayText(0, 1), QStringLiteral("12.5"));
    // Dates are shown as year-month-day with zero padding.
    EXPECT_EQ(model.displayText(0, 2), QStringLiteral("2024-03-07"));
}

TEST(ListModel, LoadsHundredThousandRowsInOneInsertion)
{
    mv::ListControl list;
    defineColumns(list);
    int insertions = 0;
    // Counts insertion notices so the test can check that the whole batch arrives as one.
    QObject::connect(&list.listModel(), &QAbstractItemModel::rowsInserted, &list, [&] { ++insertions; });
    std::vector<mv::ListModel::Row> rows;
    rows.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        rows.push_back({ mv::Value(i), mv::Value(QStringLiteral("story %1").arg(i)), mv::Value(i * 0.5) });
    list.appendRows(std::move(rows));
    EXPECT_EQ(insertions, 1);
    ASSERT_EQ(list.rowCount(), 100000);
    EXPECT_EQ(list.get(99999, NAME).toQString(), QStringLiteral("story 99999"));
    // Short rows are padded to the list's indexes.
    EXPECT_TRUE(list.get(5, DONE).isNull());
    list.sortBy(1, true);
    // Importance is i * 0.5, so the descending sort puts the last loaded row, key 99999, first.
    EXPECT_EQ(list.key(0).toInt(), 99999);
}

// A load stages its rows and adds them with one insertion notice once they are all in.
TEST(ListModel, StagedRowsArriveInOneInsertion)
{
    mv::ListControl list;
    ModelTesterWatch watch(&list.listModel());
    defineColumns(list);
    loadRows(list, 2);
    int insertions = 0;
    QObject::connect(&list.listModel(), &QAbstractItemModel::rowsInserted, &list,
        [&](const QModelIndex&, int first, int last) {
            ++insertions;
            EXPECT_EQ(first, 2);
            EXPECT_EQ(last, 4);
        });
    mv::ListModel& model = list.listModel();
    for (int key = 3; key <= 5; ++key) {
        // A staged row is given as views of its values: a key and a text, with no value for any
        // later index.
        const mv::ValueView row[] = { mv::ValueView(key), mv::ValueView(std::string_view("staged")) };
        model.stageRow(row);
    }
    // Staging alone adds no row, so the count stays at the two loaded rows.
    EXPECT_EQ(list.rowCount(), 2);
    model.appendStagedRows();
    model.appendStagedRows(); // nothing left to add
    EXPECT_EQ(insertions, 1);
    EXPECT_EQ(keys(list), (std::vector<int> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(list.get(4, NAME), mv::Value("staged"));
    // Columns with no staged value are left void.
    EXPECT_TRUE(list.get(4, IMPORTANCE).isVoid());
    EXPECT_TRUE(watch.failures().isEmpty()) << watch.failures().join(u'\n').toStdString();
}

} // namespace
