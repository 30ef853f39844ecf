/*
 * Tests the list helpers: ArrayColumns naming a list's indexes for a select, FillArray loading a
 * select's result into a ListControl, and DeleteSelectedRows and DeleteListRows asking, deleting
 * the selected rows in one transaction and updating the list. The fixture gives a multi-select
 * list over IMPEDIMENT keyed by id, with name and importance columns. Tests insert impediments,
 * load them, select rows and queue prompt answers, then compare the list, the stored ids, the
 * boxes shown and the error reports. Failure cases break the select or the delete on the server
 * and check that the list keeps no part of a failed load and drops no row the database still
 * holds.
 */
#include "SchemaTestSupport.h"

#include "db/ListDatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/sql/Sql.h"
#include "framework/ui/list/ListControl.h"

#include <algorithm>
#include <optional>

using namespace mv;
using namespace schematest;

namespace {

// Report message expected from a failed delete; the hand-built deletion below uses it as its
// commit error text.
const QString DeleteError = QStringLiteral("Error deleting selected records");

class ListDatabaseHelpersTest : public FreshDatabaseTest {
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        createCurrentSchema();
        // Key first, then the two shown columns; ArrayColumns names them in this order, and
        // list.key reads the id.
        list.addIndex(IMPEDIMENT_ID);
        list.addColumn(IMPEDIMENT_NAME, QStringLiteral("Name"), 10);
        list.addColumn(IMPEDIMENT_IMPORTANCE, QStringLiteral("Importance"), 4);
        // Multi-select lets the delete tests select several rows at once.
        list.setMultiSelect(true);
    }

    // Impediments 1 to n named a, b, c, ... with importances 10, 20, 30, ...
    void insertImpediments(int n)
    {
        // For example, i = 3 inserts 'c' with importance 30; the serial gives a fresh table ids 1
        // to n.
        for (int i = 1; i <= n; ++i)
            exec("insert into IMPEDIMENT (IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE) values ('"
                + std::string(1, char('a' + i - 1)) + "', " + std::to_string(i * 10) + ")");
    }

    bool load()
    {
        // Ordered by id, so in a fresh table row r holds id r + 1.
        return FillArray(list, SqlSelect(ArrayColumns(list)).from(IMPEDIMENT).orderBy(IMPEDIMENT_ID));
    }

    std::vector<int> listedKeys() const
    {
        std::vector<int> keys;
        for (int row = 0; row < list.rowCount(); ++row)
            keys.push_back(list.key(row).toInt());
        return keys;
    }

    Rows storedIds() { return rows("select IMPEDIMENT_ID from IMPEDIMENT order by IMPEDIMENT_ID"); }

    void select(const std::vector<int>& rowsToSelect)
    {
        // Replaces the selection with the given rows and moves the cursor to the first of them;
        // with none, the cursor is left as it was.
        list.clearSelection();
        for (int row : rowsToSelect)
            list.setRowSelected(row, true);
        if (!rowsToSelect.empty())
            list.setCursorRow(rowsToSelect.front(), false);
    }

    ListControl list;
};

TEST_F(ListDatabaseHelpersTest, ArrayColumnsNamesTheIndexesInIndexOrderSkippingUnnamedOnes)
{
    // An index with an empty SqlId is left out of the list; IMPEDIMENT_NOTES, added last, comes
    // last.
    list.addIndex(SqlId());
    list.addIndex(IMPEDIMENT_NOTES);
    EXPECT_EQ(
        ArrayColumns(list).text(), "IMPEDIMENT_ID, IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE, IMPEDIMENT_NOTES");
}

TEST_F(ListDatabaseHelpersTest, FillArrayReplacesTheRowsByTheResultInItsOrderAndTyped)
{
    exec("insert into IMPEDIMENT (IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE) values ('a', 2.5), ('b', NULL)");
    // A stale row that the load must drop.
    list.appendRow({ Value(99), Value("old"), Value(1.0) });
    SqlCursor().execute("select * from NOSUCHTABLE"); // an old error must not fail the load
    // Descending by id, so row 0 is id 2, 'b', whose NULL importance must read as Null.
    ASSERT_TRUE(FillArray(list, SqlSelect(ArrayColumns(list)).from(IMPEDIMENT).orderBy(desc(IMPEDIMENT_ID))));
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.key(0).toInt(), 2);
    EXPECT_EQ(list.get(0, IMPEDIMENT_NAME), Value("b"));
    EXPECT_TRUE(list.get(0, IMPEDIMENT_IMPORTANCE).isNull());
    EXPECT_EQ(list.get(1, IMPEDIMENT_IMPORTANCE).kind(), ValueKind::Double);
    EXPECT_EQ(list.get(1, IMPEDIMENT_IMPORTANCE).toDouble(), 2.5);
    // A load leaves no cursor row.
    EXPECT_FALSE(list.hasCursor());
}

// A loaded list sorted by each of its columns either way gives the rows in the order
// the database itself gives them: NULL first ascending and last descending, equal values
// in the order loaded, NaN above every number, -0 equal to 0, texts by their bytes. The
// list's Nulls are the database's NULLs plus what the program reads as Null (empty texts,
// doubles below -1e307, the lowest integer), so the database's order is told the same.
// The rows are picked by a fixed stride through tables of values, many of them equal.
TEST_F(ListDatabaseHelpersTest, SortedLoadsOrderRowsAsTheDatabaseDoes)
{
    // Each of the 300 rows takes entry 1 + g*k % n of every array, with k and n sharing no factor,
    // so every entry, NULL included, recurs; g = 1 names its story 'Zeta', entry 8.
    exec("insert into STORY (STORY_NAME, STORY_NOTES, STORY_IMPORTANCE, STORY_POINTS, STORY_STATE, "
         "STORY_DATE_DONE) select "
         "(array[NULL, '', 'Sprint 1', 'Sprint 1a', 'Sprint 1b', 'Sprint 1\u00e9', 'Sprint 10', 'Zeta', 'a', "
         "'\u00e4'])[1 + g * 7 % 10], "
         "(array[NULL, '', repeat('x', 5000), repeat('x', 5000) || 'y', repeat('x', 4999), 'short'])"
         "[1 + g * 5 % 6], "
         "(array['NaN', 'Infinity', '-Infinity', '-0', '0', '1e308', '1e-310', '-1e306', '-1e308', '2.5', "
         "'-7', NULL])[1 + g * 11 % 12]::float8, "
         "(array[NULL, '0.5', '8', '8', '13', 'NaN', '-2.5'])[1 + g * 3 % 7]::float8, "
         "(array[NULL, -2147483648, -2147483647, 2147483647, 0, 1, 2, 2])[1 + g * 5 % 8], "
         "(array[NULL, DATE '2024-02-29', DATE '1999-12-31', DATE '0001-01-01', DATE '9999-12-31'])"
         "[1 + g * 3 % 5] "
         "from generate_series(1, 300) as g");
    ListControl stories;
    stories.addIndex(STORY_ID);
    struct Column {
        SqlId id;
        // The database's value as the list reads it.
        std::string asListReadsIt;
    };
    // Each expression gives the database's value as the list treats it: empty texts and the values
    // the program reads as Null become NULL, and texts compare by bytes through the C collation.
    const Column columns[] = {
        { STORY_NAME, "NULLIF(STORY_NAME, '') COLLATE \"C\"" },
        { STORY_NOTES, "NULLIF(STORY_NOTES, '') COLLATE \"C\"" },
        { STORY_IMPORTANCE, "CASE WHEN STORY_IMPORTANCE < -1e307 THEN NULL ELSE STORY_IMPORTANCE END" },
        { STORY_POINTS, "STORY_POINTS" },
        { STORY_STATE, "NULLIF(STORY_STATE, -2147483648)" },
        { STORY_DATE_DONE, "STORY_DATE_DONE" },
    };
    for (const Column& column : columns)
        stories.addColumn(column.id, QString::fromLatin1(column.id.name()), 1);
    for (int column = 0; column < static_cast<int>(std::size(columns)); ++column) {
        for (const bool descending : { false, true }) {
            SCOPED_TRACE(std::string(columns[column].id.name()) + (descending ? " descending" : ""));
            // Each sort starts from a fresh load by id, so equal values sit in id order, which the
            // expected select keeps with STORY_ID as its tie-breaker.
            ASSERT_TRUE(FillArray(stories, SqlSelect(ArrayColumns(stories)).from(STORY).orderBy(STORY_ID)));
            stories.sortBy(column, descending);
            std::vector<std::string> listed;
            for (int row = 0; row < stories.rowCount(); ++row)
                listed.push_back(stories.key(row).toString());
            std::vector<std::string> expected;
            // Nulls are placed where the list puts them: first ascending, last descending.
            for (const auto& row : rows("select STORY_ID from STORY order by " + columns[column].asListReadsIt
                     + (descending ? " desc nulls last" : " asc nulls first") + ", STORY_ID"))
                expected.push_back(row.at(0));
            EXPECT_EQ(listed, expected);
        }
    }
}

// More rows than one batch of the load, so they reach the list in several.
TEST_F(ListDatabaseHelpersTest, FillArrayTakesALargeResultWholeAndInOrder)
{
    // 9000 rows; the rows checked sit on both sides of 4096 and 8192 and at the end, and row r
    // must hold id r + 1, name i(r + 1) and importance (r + 1) * 10, so row 4096 holds id 4097
    // with 40970.
    exec("insert into IMPEDIMENT (IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE) "
         "select 'i' || g, g * 10 from generate_series(1, 9000) as g");
    ASSERT_TRUE(load());
    ASSERT_EQ(list.rowCount(), 9000);
    for (int row : { 0, 4095, 4096, 8191, 8192, 8999 }) {
        EXPECT_EQ(list.key(row).toInt(), row + 1);
        EXPECT_EQ(list.get(row, IMPEDIMENT_NAME), Value("i" + std::to_string(row + 1)));
        EXPECT_EQ(list.get(row, IMPEDIMENT_IMPORTANCE).toDouble(), (row + 1) * 10.0);
    }
}

// The server fails the select after thousands of rows have arrived: none of them stay.
TEST_F(ListDatabaseHelpersTest, FillArrayBrokenOffAfterManyRowsLeavesTheListEmpty)
{
    // The view divides by zero on id 6000, so the server fails the select only when it reaches
    // that row.
    exec("insert into IMPEDIMENT (IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE) "
         "select 'i' || g, g from generate_series(1, 9000) as g;"
         "create view BREAKING as select IMPEDIMENT_ID, IMPEDIMENT_NAME, "
         "1.0 / (IMPEDIMENT_ID - 6000) as IMPEDIMENT_IMPORTANCE from IMPEDIMENT");
    EXPECT_FALSE(FillArray(list, SqlSelect(ArrayColumns(list)).from(SqlId("BREAKING"))));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(session().wasError());
}

TEST_F(ListDatabaseHelpersTest, FillArrayWithAFailingSelectLeavesTheListEmptyAndSaysSo)
{
    insertImpediments(2);
    ASSERT_TRUE(load());
    // Reloading after a good load: a failing select empties the list, shows no box and files no
    // report, leaving the error in the session for the caller.
    EXPECT_FALSE(FillArray(list, SqlSelect(ArrayColumns(list)).from(SqlId("NOSUCHTABLE"))));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(session().wasError());
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

// The rows before a failing one arrive first (the list is read row by row); they
// must not stand as the whole list.
TEST_F(ListDatabaseHelpersTest, FillArrayFailingPartWayLeavesTheListEmptyAndSaysSo)
{
    insertImpediments(5);
    // The view divides by zero on id 3, after ids 1 and 2 have given good rows.
    exec("create view IMPEDIMENT_PART as select IMPEDIMENT_ID, IMPEDIMENT_NAME,"
         " 10 / (3 - IMPEDIMENT_ID) as IMPEDIMENT_IMPORTANCE from IMPEDIMENT");
    EXPECT_FALSE(FillArray(list, SqlSelect(ArrayColumns(list)).from(SqlId("IMPEDIMENT_PART"))));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(session().lastSqlState(), "22012"); // division_by_zero
}

struct DeleteCase {
    const char* name;
    std::vector<int> selectedRows; // of impediments 1 to 6, in id order
    std::vector<int> goneMeanwhile; // ids another user deleted after the load
    // Answers queued for the boxes, in the order they are shown.
    std::vector<PromptAnswer> answers;
    QStringList texts; // every box, in order
    // What DeleteSelectedRows must return.
    bool committed;
    // Ids still listed afterwards, in list order.
    std::vector<int> listedAfter;
    std::vector<int> selectedAfter;
    std::optional<int> cursorKey; // where the cursor must be afterwards; none: not looked at
};

void PrintTo(const DeleteCase& c, std::ostream* out)
{
    *out << c.name;
}

class DeleteSelectedRowsTest : public ListDatabaseHelpersTest,
                               public ::testing::WithParamInterface<DeleteCase> { };

TEST_P(DeleteSelectedRowsTest, AsksDeletesInOneTransactionAndReports)
{
    const DeleteCase& c = GetParam();
    insertImpediments(6);
    ASSERT_TRUE(load());
    select(c.selectedRows);
    // Deleted through exec after the load, so those rows have left the database before the
    // helper's delete runs.
    for (int id : c.goneMeanwhile)
        exec("delete from IMPEDIMENT where IMPEDIMENT_ID = " + std::to_string(id));
    for (PromptAnswer answer : c.answers)
        prompts.queue(answer);

    EXPECT_EQ(DeleteSelectedRows(list, IMPEDIMENT), c.committed);

    EXPECT_EQ(prompts.shownTexts(), c.texts);
    EXPECT_FALSE(prompts.metUnexpectedBox());
    EXPECT_EQ(listedKeys(), c.listedAfter);
    Rows stored;
    // A row gone meanwhile stays listed and selected though the database no longer holds it, so it
    // is left out of the ids expected in storage.
    for (int id : c.listedAfter)
        if (std::find(c.goneMeanwhile.begin(), c.goneMeanwhile.end(), id) == c.goneMeanwhile.end())
            stored.push_back({ std::to_string(id) });
    EXPECT_EQ(storedIds(), stored);
    std::vector<int> selectedKeys;
    for (int row : list.selectedRows())
        selectedKeys.push_back(list.key(row).toInt());
    EXPECT_EQ(selectedKeys, c.selectedAfter);
    if (c.cursorKey) {
        ASSERT_TRUE(list.hasCursor());
        EXPECT_EQ(list.key(list.cursorRow()).toInt(), *c.cursorKey);
    }
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

const QString AskOne = QStringLiteral("Do you really want to delete the selected record?");

// Rows 1 and 3 hold ids 2 and 4; deleting them leaves 1, 3, 5, 6 with selection and cursor on id
// 5, which moved up from the fifth row. Deleting id 3 moves them to id 4; deleting the last row,
// id 6, leaves nothing selected. When ids 2 and 3 vanished meanwhile, only id 1 goes, ids 2 and 3
// stay selected and a second box counts the two left.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteSelectedRowsTest,
    ::testing::Values(
        DeleteCase { "NothingSelected", {}, {}, { PromptAnswer::Ok },
            { QStringLiteral("Select records to delete.") }, false, { 1, 2, 3, 4, 5, 6 }, {}, std::nullopt },
        DeleteCase { "Cancelled", { 2 }, {}, { PromptAnswer::Cancel }, { AskOne }, false,
            { 1, 2, 3, 4, 5, 6 }, { 3 }, 3 },
        DeleteCase { "OneRowCursorBelowIt", { 2 }, {}, { PromptAnswer::Ok }, { AskOne }, true,
            { 1, 2, 4, 5, 6 }, { 4 }, 4 },
        DeleteCase { "RowsTwoAndFourOfSixCursorOnFormerRowFive", { 1, 3 }, {}, { PromptAnswer::Ok },
            { QStringLiteral("Deleting 2 records.&Do you really want to delete the selected records?") },
            true, { 1, 3, 5, 6 }, { 5 }, 5 },
        DeleteCase { "LastRowRestoresNoCursor", { 5 }, {}, { PromptAnswer::Ok }, { AskOne }, true,
            { 1, 2, 3, 4, 5 }, {}, std::nullopt },
        DeleteCase { "OneOfTwoGoneMeanwhile", { 0, 4 }, { 5 }, { PromptAnswer::Ok, PromptAnswer::Ok },
            { QStringLiteral("Deleting 2 records.&Do you really want to delete the selected records?"),
                QStringLiteral("Selected record, cannot be deleted.") },
            true, { 2, 3, 4, 5, 6 }, { 5 }, std::nullopt },
        DeleteCase { "TwoOfThreeGoneMeanwhile", { 0, 1, 2 }, { 2, 3 }, { PromptAnswer::Ok, PromptAnswer::Ok },
            { QStringLiteral("Deleting 3 records.&Do you really want to delete the selected records?"),
                QStringLiteral("2 selected records, cannot be deleted.") },
            true, { 2, 3, 4, 5, 6 }, { 2, 3 }, std::nullopt }),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST_F(ListDatabaseHelpersTest, DeleteSelectedRowsShowsItsProgressWindow)
{
    insertImpediments(3);
    ASSERT_TRUE(load());
    select({ 0, 2 });
    prompts.queue(PromptAnswer::Ok);
    ASSERT_TRUE(DeleteSelectedRows(list, IMPEDIMENT));
    // Rows 0 and 2 give one window with a total of 2, advanced to 2 and closed at the end.
    ASSERT_EQ(progressSeam.windows().size(), 1);
    const ProgressWindow::TestSeam::Window& window = progressSeam.windows().front();
    EXPECT_EQ(window.texts, QStringList { QStringLiteral("deleting selected records...") });
    EXPECT_EQ(window.total, 2);
    EXPECT_EQ(window.pos, 2);
    EXPECT_TRUE(window.closed);
}

// The rows stay listed (and selected) when the transaction does not commit: the
// list never shows as deleted what the database still holds.
TEST_F(ListDatabaseHelpersTest, AFailedDeleteKeepsEveryRowAndReportsOnce)
{
    insertImpediments(4);
    // The trigger raises on id 3, so deleting rows 1 to 3, which hold ids 2, 3 and 4, fails part
    // way through the transaction.
    exec("create function keep_three() returns trigger language plpgsql as $$ begin"
         " if old.IMPEDIMENT_ID = 3 then raise exception 'impediment 3 is kept'; end if; return old; end $$;"
         "create trigger keep_three before delete on IMPEDIMENT for each row execute function keep_three()");
    ASSERT_TRUE(load());
    select({ 1, 2, 3 });
    prompts.queue(PromptAnswer::Ok);

    EXPECT_FALSE(DeleteSelectedRows(list, IMPEDIMENT));

    // Nothing committed, so all four rows stay listed, rows 1 to 3 stay selected and the database
    // keeps them all.
    EXPECT_EQ(listedKeys(), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(list.selectedRows(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(storedIds(), (Rows { { "1" }, { "2" }, { "3" }, { "4" } }));
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports().front().message, DeleteError);
    EXPECT_TRUE(errorReports.reports().front().errorText.contains(QStringLiteral("impediment 3 is kept")));
    EXPECT_EQ(prompts.shown().size(), 1); // the question only
    // The helper's rollback leaves no error in the session.
    EXPECT_FALSE(session().wasError());
}

TEST_F(ListDatabaseHelpersTest, DeleteListRowsRunsTheListsStepsInsideItsTransaction)
{
    insertImpediments(3);
    ASSERT_TRUE(load());
    select({ 0, 1, 2 });
    std::vector<int> dependentsOf;
    ListRowDeletion deletion;
    deletion.table = IMPEDIMENT;
    // Only rows with an importance above 10 may go.
    deletion.condition = [](const Value& key) {
        // The condition joins the delete's where; rows 0 to 2 hold importances 10, 20 and 30, so
        // ids 2 and 3 may go while id 1 stays.
        return IMPEDIMENT_ID == key
            && SqlBool::expression("IMPEDIMENT_IMPORTANCE > 10", SqlPrecedence::Comparison);
    };
    // The test expects calls for ids 3 and 2 only, in that order; each call's statements run in
    // the deletion's transaction.
    deletion.dependents = [&](const Value& key) {
        dependentsOf.push_back(key.toInt());
        return std::vector<std::string> {
            SqlUpdate(IMPEDIMENT).set(IMPEDIMENT_NOTES, "touched").where(IMPEDIMENT_ID == 1).text()
        };
    };
    deletion.commitErrorText = DeleteError;
    // Text of the box for rows that could not go; id 1 fails the condition, so "left 1" is shown.
    deletion.leftoverText = [](int n) { return QStringLiteral("left %1").arg(n); };
    // One answer for the question and one for the leftover box.
    prompts.queue({ PromptAnswer::Ok, PromptAnswer::Ok });

    EXPECT_TRUE(DeleteListRows(list, deletion));

    EXPECT_EQ(dependentsOf, (std::vector<int> { 3, 2 }));
    EXPECT_EQ(listedKeys(), std::vector<int> { 1 });
    EXPECT_EQ(prompts.shownTexts().last(), QStringLiteral("left 1"));
    // The dependent update committed together with the deletes.
    EXPECT_EQ(scalar("select IMPEDIMENT_NOTES from IMPEDIMENT where IMPEDIMENT_ID = 1"), "touched");
}

TEST_F(ListDatabaseHelpersTest, AFailingClosingStepStopsTheDeleteWithTheRowsKept)
{
    insertImpediments(2);
    ASSERT_TRUE(load());
    select({ 0 });
    ListRowDeletion deletion;
    deletion.table = IMPEDIMENT;
    // The closing step rolls the transaction back and returns false, so the helper must give false
    // and keep both rows listed and stored.
    deletion.closingWork = [this] {
        session().rollback();
        return false;
    };
    prompts.queue(PromptAnswer::Ok);
    EXPECT_FALSE(DeleteListRows(list, deletion));
    EXPECT_EQ(listedKeys(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(storedIds(), (Rows { { "1" }, { "2" } }));
}

} // namespace
