/*
 * Checks SqlCursor against a live server: values written with SqlInsert come back through
 * SqlSelect and fetch with the Value kind of their column. Text of any content survives quoting,
 * and nulls of each column type come back as that type's null. Records move in and out by field
 * position. Each test builds statements, runs them with execute, then walks rows with fetch,
 * reading cells by value, operator[], isNull or views. Row and session counters (rowCount,
 * rowsAffected, affectedRows, lastError) are checked after each kind of statement, failing ones
 * included.
 */
#include "SqlTestSupport.h"

#include "framework/sql/Sql.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mv;
using namespace sqltest;

namespace {

class SqlCursorTest : public SqlServerTest {
protected:
    // Writes the value into the column of a new row and reads it back through the cursor.
    static Value roundTrip(SqlId column, const Value& v)
    {
        SqlCursor cursor;
        // EXPECT rather than ASSERT is used because gtest's ASSERT macros return void and cannot
        // appear in a function that returns a Value; a failed step is reported and the function
        // still returns whatever the cursor holds.
        EXPECT_TRUE(cursor.execute(SqlInsert(ITEM).set(column, v))) << session().lastError();
        // currval gives the id the sequence last handed out in this session, so the select finds
        // exactly the row the insert above just drew an id for, even when earlier calls left other
        // rows in the table.
        EXPECT_TRUE(cursor.execute(SqlSelect(column).from(ITEM).where(
            ITEM_ID == SqlVal(SqlVal::expression("currval('ITEM_ITEM_ID_seq')", SqlPrecedence::Atom)))));
        EXPECT_TRUE(cursor.fetch());
        // If fetch found no row, this is the Void value a cursor reports outside a row, so the
        // caller's kind check fails as well.
        return cursor.value(0);
    }
};

struct TextCase {
    const char* name;
    std::string text;
};

TEST_F(SqlCursorTest, TextReachesTheServerIntactAndComesBack)
{
    // Each text aims at a different part of quoting: apostrophes and backslashes that escaping
    // must handle, control characters, multibyte UTF-8, text shaped like a statement end and
    // comment, and PostgreSQL's other quoting forms.
    const TextCase cases[] = {
        { "apostrophe", "it's" },
        { "two apostrophes", "''" },
        { "quotes", "say \"hi\"" },
        { "backslash", "C:\\temp\\new" },
        { "backslash before apostrophe", "\\'" },
        { "trailing backslash", "end\\" },
        { "line feeds", "one\ntwo\n" },
        { "carriage returns", "one\r\ntwo\r" },
        { "tab", "a\tb" },
        { "non-ASCII", "Grüße, naïve 日本語 ✓" },
        { "SQL-looking text", "x'); DROP TABLE ITEM; --" },
        { "escape prefix", "E'\\x41'" },
        { "dollar quotes", "$$ $tag$" },
        { "percent and underscore", "100%_" },
        { "single blank", " " },
    };
    for (const TextCase& c : cases) {
        const Value back = roundTrip(ITEM_NOTE, c.text);
        EXPECT_EQ(back.kind(), ValueKind::String) << c.name;
        EXPECT_EQ(back.text(), c.text) << c.name;
    }
    // One row per case shows each insert stayed a single statement; the SQL-looking text neither
    // added rows nor dropped the table.
    EXPECT_EQ(itemCount(), static_cast<int>(std::size(cases)));
}

struct ValueCase {
    const char* name;
    SqlId column;
    Value written;
    ValueKind kindRead;
};

TEST_F(SqlCursorTest, ValuesComeBackTypedByTheColumnType)
{
    // The bigint case is -(2^53 + 1), which a double cannot hold exactly, so it fails if the value
    // passes through a double on the way; the large double is the greatest finite double. smallint
    // reads back as Int and real and numeric as Double, so the kind read is not always the kind
    // written.
    const ValueCase cases[] = {
        { "int", ITEM_CODE, -2147483647, ValueKind::Int },
        { "int max", ITEM_CODE, std::numeric_limits<std::int32_t>::max(), ValueKind::Int },
        { "smallint", ITEM_SMALL, -32768, ValueKind::Int },
        { "bigint", ITEM_BIG, std::int64_t(-9007199254740993), ValueKind::Int64 },
        { "double", ITEM_WEIGHT, 0.1, ValueKind::Double },
        { "large double", ITEM_WEIGHT, 1.7976931348623157e308, ValueKind::Double },
        { "tiny double", ITEM_WEIGHT, -2.5e-300, ValueKind::Double },
        { "real", ITEM_REAL, 1.5, ValueKind::Double },
        { "numeric", ITEM_PRICE, 12.25, ValueKind::Double },
        { "date", ITEM_DAY, Date(2024, 2, 29), ValueKind::Date },
        { "first date", ITEM_DAY, Date(1, 1, 1), ValueKind::Date },
        { "last date", ITEM_DAY, Date(9999, 12, 31), ValueKind::Date },
        { "bool true", ITEM_FLAG, true, ValueKind::Bool },
        { "bool false", ITEM_FLAG, false, ValueKind::Bool },
        { "varchar", ITEM_NAME, "name", ValueKind::String },
    };
    for (const ValueCase& c : cases) {
        const Value back = roundTrip(c.column, c.written);
        EXPECT_EQ(back.kind(), c.kindRead) << c.name;
        // toString in the message shows what came back when the two values differ.
        EXPECT_EQ(back, c.written) << c.name << ": " << back.toString();
    }
}

TEST_F(SqlCursorTest, NullsComeBackAsTheNullOfTheColumnType)
{
    // Each written value is a null for its column: the typed null sentinels, an empty Value, a
    // default Date, and the empty string, which is written as NULL.
    const ValueCase cases[] = {
        { "int", ITEM_CODE, NullInt, ValueKind::Int },
        { "smallint", ITEM_SMALL, Value(), ValueKind::Int },
        { "bigint", ITEM_BIG, NullInt64, ValueKind::Int64 },
        { "double", ITEM_WEIGHT, NullDouble, ValueKind::Double },
        { "real", ITEM_REAL, NullDouble, ValueKind::Double },
        { "numeric", ITEM_PRICE, NullDouble, ValueKind::Double },
        { "date", ITEM_DAY, Date(), ValueKind::Date },
        { "empty string", ITEM_NAME, "", ValueKind::String },
        { "text", ITEM_NOTE, Value(), ValueKind::String },
    };
    for (const ValueCase& c : cases) {
        const Value back = roundTrip(c.column, c.written);
        EXPECT_EQ(back.kind(), c.kindRead) << c.name;
        EXPECT_TRUE(back.isNull()) << c.name;
    }
    // No case writes a non-empty name, so every inserted row has a NULL ITEM_NAME and the count
    // equals the number of cases.
    EXPECT_EQ(itemCount("ITEM_NAME IS NULL"), static_cast<int>(std::size(cases)));
}

TEST_F(SqlCursorTest, DoublesOutsidePlainDigitsSurvive)
{
    // NaN never equals itself, so isnan takes the place of EXPECT_EQ here.
    EXPECT_TRUE(std::isnan(roundTrip(ITEM_WEIGHT, std::numeric_limits<double>::quiet_NaN()).toDouble()));
    EXPECT_EQ(roundTrip(ITEM_WEIGHT, std::numeric_limits<double>::infinity()).toDouble(),
        std::numeric_limits<double>::infinity());
}

TEST_F(SqlCursorTest, ComputedColumnsAreTypedToo)
{
    SqlCursor cursor;
    // Literals and casts give the result columns their types without a table, NULLs included
    // through their casts.
    ASSERT_TRUE(
        cursor.execute("SELECT 1::int4, 2::int8, 3::int2, 4.5::float8, 5.25::numeric, DATE '2020-01-02',"
                       " true, 'x'::text, 'y'::varchar, NULL::int4, NULL::date, NULL::text"));
    ASSERT_TRUE(cursor.fetch());
    // Entries follow the select list: int2 at index 2 reads as Int like int4, numeric at 4 as
    // Double, and the typed NULLs at 9 to 11 keep their cast's kind.
    const ValueKind kinds[] = { ValueKind::Int, ValueKind::Int64, ValueKind::Int, ValueKind::Double,
        ValueKind::Double, ValueKind::Date, ValueKind::Bool, ValueKind::String, ValueKind::String,
        ValueKind::Int, ValueKind::Date, ValueKind::String };
    ASSERT_EQ(cursor.columnCount(), 12);
    for (int c = 0; c < cursor.columnCount(); ++c)
        EXPECT_EQ(cursor.value(c).kind(), kinds[c]) << "column " << c;
    EXPECT_EQ(cursor.value(4).toDouble(), 5.25);
    EXPECT_EQ(cursor.value(5).toDate(), Date(2020, 1, 2));
    EXPECT_TRUE(cursor.value(9).isNull());
    EXPECT_TRUE(cursor.isNull(11));
    // The select has no FROM, so it yields exactly one row.
    EXPECT_FALSE(cursor.fetch());
}

TEST_F(SqlCursorTest, FetchWalksRowsInResultOrder)
{
    // Rows go in as 3, 1, 2 so that the descending order seen below comes from orderBy, not from
    // insert order.
    database().exec("INSERT INTO ITEM (ITEM_CODE) VALUES (3), (1), (2)");
    SqlCursor cursor;
    ASSERT_TRUE(cursor.execute(SqlSelect(ITEM_CODE).from(ITEM).orderBy(desc(ITEM_CODE))));
    EXPECT_EQ(cursor.value(0).kind(), ValueKind::Void) << "no row before the first fetch";
    std::vector<int> codes;
    while (cursor.fetch())
        codes.push_back(cursor[0].toInt());
    EXPECT_EQ(codes, (std::vector<int> { 3, 2, 1 }));
    // rowCount is the size of the result, not the number of fetches made; the conditions test
    // reads it right after execute.
    EXPECT_EQ(cursor.rowCount(), 3);
}

TEST_F(SqlCursorTest, RecordInsertedAndFetchedBackByPosition)
{
    ItemRecord written;
    // record includes the key, so the explicit id 41 is what the select below looks for.
    written.ITEM_ID = 41;
    // The name mixes an apostrophe, a backslash and a line feed so the record path is checked for
    // quoting like the single-column path.
    written.ITEM_NAME = "a 'quoted' \\ name\n";
    written.ITEM_CODE = -7;
    // 2^40 does not fit in 32 bits, so any truncation to int would show.
    written.ITEM_BIG = std::int64_t(1) << 40;
    written.ITEM_WEIGHT = 0.3;
    written.ITEM_DAY = Date(2023, 12, 31);
    SqlCursor cursor;
    ASSERT_TRUE(cursor.execute(SqlInsert::record(AsFields(written)))) << session().lastError();

    ItemRecord read;
    ASSERT_TRUE(cursor.execute(SqlSelect(AsFields(read)).from(ITEM).where(ITEM_ID == 41)));
    // fetch with the fields fills them in the order the select listed them, which is the same
    // AsFields order.
    ASSERT_TRUE(cursor.fetch(AsFields(read)));
    EXPECT_EQ(read.ITEM_ID, 41);
    EXPECT_EQ(read.ITEM_NAME, written.ITEM_NAME);
    EXPECT_EQ(read.ITEM_CODE, -7);
    EXPECT_EQ(read.ITEM_BIG, written.ITEM_BIG);
    EXPECT_EQ(read.ITEM_WEIGHT, 0.3);
    EXPECT_EQ(read.ITEM_DAY, written.ITEM_DAY);
    EXPECT_FALSE(cursor.fetch(AsFields(read)));
}

TEST_F(SqlCursorTest, RecordWithoutKeyGetsANewIdAndNullColumnsLeaveFieldsNull)
{
    ItemRecord written;
    written.ITEM_ID = 999; // left out: the server draws the id
    written.ITEM_CODE = 5;
    SqlCursor cursor;
    // Inserting the same record twice shows that leaving the key out lets each row draw its own id
    // instead of both using 999.
    ASSERT_TRUE(cursor.execute(SqlInsert::recordWithoutKey(AsFields(written))));
    ASSERT_TRUE(cursor.execute(SqlInsert::recordWithoutKey(AsFields(written))));

    ItemRecord read;
    // The read record starts with non-null values so the checks below prove fetch overwrites them
    // with nulls rather than leaving the fields as they were.
    read.ITEM_NAME = "stale";
    read.ITEM_WEIGHT = 1;
    read.ITEM_DAY = Date(2000, 1, 1);
    read.ITEM_BIG = 1;
    ASSERT_TRUE(cursor.execute(SqlSelect(AsFields(read)).from(ITEM).orderBy(ITEM_ID)));
    ASSERT_TRUE(cursor.fetch(AsFields(read)));
    // Ids 1 and 2 rely on the id sequence starting afresh for this test's table.
    EXPECT_EQ(read.ITEM_ID, 1);
    EXPECT_EQ(read.ITEM_CODE, 5);
    // A NULL name reads back as the empty string, the same value that is written as NULL.
    EXPECT_EQ(read.ITEM_NAME, "");
    EXPECT_EQ(read.ITEM_BIG, NullInt64);
    EXPECT_TRUE(isNullDouble(read.ITEM_WEIGHT));
    EXPECT_TRUE(read.ITEM_DAY.isNull());
    ASSERT_TRUE(cursor.fetch(AsFields(read)));
    EXPECT_EQ(read.ITEM_ID, 2);
}

TEST_F(SqlCursorTest, ConditionsSelectWhatTheirRenderingPromises)
{
    // Three rows, (1, 'Apple'), (2, NULL) and (NULL, 'pear'), so each condition has a NULL to get
    // right; between 1 and 2 includes both ends and so matches two rows.
    database().exec("INSERT INTO ITEM (ITEM_CODE, ITEM_NAME) VALUES (1, 'Apple'), (2, NULL), (NULL, 'pear')");
    struct Case {
        const char* name;
        SqlBool condition;
        int rows;
    } cases[] = {
        { "Null value selects NULL rows", ITEM_CODE == SqlVal(Value()), 1 },
        { "empty string selects NULL rows", ITEM_NAME == "", 1 },
        { "empty in-set selects nothing", in(ITEM_CODE, SqlSet {}), 0 },
        { "and with empty in-set selects nothing", isNull(ITEM_CODE) && in(ITEM_CODE, SqlSet {}), 0 },
        { "in", in(ITEM_CODE, SqlSet { 1, 2, 9 }), 2 },
        { "ilike ignores case", ilike(ITEM_NAME, "%APP%"), 1 },
        { "between is inclusive", between(ITEM_CODE, 1, 2), 2 },
        { "true selects all", SqlBool::trueCondition(), 3 },
    };
    for (const Case& c : cases) {
        SqlCursor cursor;
        ASSERT_TRUE(cursor.execute(SqlSelect(ITEM_ID).from(ITEM).where(c.condition))) << c.name;
        // rowCount is read straight after execute, without fetching.
        EXPECT_EQ(cursor.rowCount(), c.rows) << c.name;
    }
}

TEST_F(SqlCursorTest, RowsAffectedCountsTheRowsAStatementChanged)
{
    // Four rows, three with code 1; below, the update hits 3, the delete none, the insert adds a
    // fifth row, and the unconditional update then changes all 5.
    database().exec("INSERT INTO ITEM (ITEM_CODE) VALUES (1), (1), (1), (2)");
    SqlCursor cursor;
    ASSERT_TRUE(cursor.execute(SqlUpdate(ITEM).set(ITEM_NAME, "x").where(ITEM_CODE == 1)));
    EXPECT_EQ(cursor.rowsAffected(), 3);
    EXPECT_EQ(session().affectedRows(), 3);
    ASSERT_TRUE(cursor.execute(SqlDelete(ITEM).where(ITEM_CODE == 9)));
    EXPECT_EQ(cursor.rowsAffected(), 0);
    ASSERT_TRUE(cursor.execute(SqlInsert(ITEM).set(ITEM_CODE, 4)));
    EXPECT_EQ(cursor.rowsAffected(), 1);
    ASSERT_TRUE(cursor.execute(SqlUpdate(ITEM).set(ITEM_CODE, 0).where(SqlBool::trueCondition())));
    EXPECT_EQ(cursor.rowsAffected(), 5);
    EXPECT_FALSE(cursor.execute("UPDATE nosuchtable SET a = 1"));
    // A failed statement leaves the count at 0, not at the 5 of the statement before.
    EXPECT_EQ(cursor.rowsAffected(), 0);
}

TEST_F(SqlCursorTest, TextWithANulCharacterIsRefusedNotCutShort)
{
    SqlCursor cursor;
    // The length argument keeps the NUL and the two bytes after it in the string.
    const std::string withNul("ab\0cd", 5);
    EXPECT_FALSE(cursor.execute(SqlInsert(ITEM).set(ITEM_NAME, withNul)));
    EXPECT_TRUE(session().wasError());
    EXPECT_NE(session().lastError().find("NUL character"), std::string::npos);
    // Equal sizes show the stored statement is the whole text, not cut at the NUL.
    EXPECT_EQ(session().lastErrorStatement().size(), SqlInsert(ITEM).set(ITEM_NAME, withNul).text().size());
    EXPECT_EQ(itemCount(), 0);
}

TEST_F(SqlCursorTest, LoadsAHundredThousandRows)
{
    // Row i gets code i, weight i / 4 and a date within 1000 days after 2020-01-01, so no date is
    // NULL.
    database().exec("INSERT INTO ITEM (ITEM_NAME, ITEM_CODE, ITEM_WEIGHT, ITEM_DAY)"
                    " SELECT 'story number ' || i, i, i / 4.0, DATE '2020-01-01' + (i % 1000)"
                    " FROM generate_series(1, 100000) AS i");
    SqlCursor cursor;
    ASSERT_TRUE(cursor.execute(SqlSelect(ITEM_ID, ITEM_NAME, ITEM_CODE, ITEM_WEIGHT, ITEM_DAY).from(ITEM)));
    // The code sum, 100000 * 100001 / 2 = 5000050000, is past the 32-bit range, hence the 64-bit
    // total.
    std::int64_t codes = 0;
    double weights = 0;
    int rows = 0;
    while (cursor.fetch()) {
        codes += cursor.value(2).toInt();
        weights += cursor.value(3).toDouble();
        EXPECT_FALSE(cursor.value(4).isNull());
        ++rows;
    }
    EXPECT_EQ(rows, 100000);
    EXPECT_EQ(codes, std::int64_t(100000) * 100001 / 2);
    // The weight sum is the code sum over 4, 1250012500; EXPECT_DOUBLE_EQ allows for rounding in
    // the running sum.
    EXPECT_DOUBLE_EQ(weights, 100000.0 * 100001 / 2 / 4);
}

// A row's views at once, as a list load takes them: the same as the cells'
// Values, Void past the last column and outside a row.
TEST_F(SqlCursorTest, ViewsOfARowAreItsValuesAndVoidBeyond)
{
    database().exec("INSERT INTO ITEM (ITEM_NAME, ITEM_CODE, ITEM_WEIGHT) VALUES ('first', 3, NULL)");
    SqlCursor cursor;
    ASSERT_TRUE(cursor.execute(SqlSelect(ITEM_NAME, ITEM_CODE, ITEM_WEIGHT).from(ITEM)));
    // Four views for a three-column select, so the last view lies past the row's end.
    std::vector<ValueView> row(4, ValueView(1));
    cursor.views(row);
    for (ValueView& view : row)
        EXPECT_EQ(view.kind(), ValueKind::Void) << "before the first fetch";
    ASSERT_TRUE(cursor.fetch());
    cursor.views(row);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(row[static_cast<std::size_t>(column)].kind(), cursor.value(column).kind()) << column;
        EXPECT_TRUE(Value(row[static_cast<std::size_t>(column)]) == cursor.value(column)) << column;
    }
    EXPECT_EQ(row[0].text(), "first");
    // The fourth view stays Void after the fetch because the select has only three columns.
    EXPECT_EQ(row[3].kind(), ValueKind::Void);
}

} // namespace
