/*
 * Tests SqlCursor::executeRowByRow, which knows the column kinds as soon as it returns and hands
 * out rows one at a time through fetch. The tests cover row order and typing, an empty result,
 * failures before the first row and partway through, a cursor dropped with rows unread, and
 * another statement tried while a read is still open.
 */
#include "SqlTestSupport.h"

#include "framework/sql/Sql.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mv;
using namespace sqltest;

namespace {

class SqlCursorRowByRowTest : public SqlServerTest { };

// Reads the first column of every remaining row as an int, until fetch answers false at the end or
// on a failure.
std::vector<int> fetchAllInts(SqlCursor& cursor)
{
    std::vector<int> values;
    while (cursor.fetch())
        values.push_back(cursor.value(0).toInt());
    return values;
}

} // namespace

TEST_F(SqlCursorRowByRowTest, RowsArriveTypedAndInOrder)
{
    SqlCursor cursor;
    ASSERT_TRUE(
        cursor.executeRowByRow("select x, x::text, null::date from generate_series(1, 5) x order by 1 desc"))
        << session().lastError();
    ASSERT_EQ(cursor.columnCount(), 3);
    EXPECT_EQ(cursor.columnKind(0), ValueKind::Int);
    // Kinds come from the column types: x from generate_series is an integer, and null::date keeps
    // the date type despite the null.
    EXPECT_EQ(cursor.columnKind(2), ValueKind::Date);
    std::vector<std::string> texts;
    while (cursor.fetch())
        texts.push_back(cursor.value(1).toString());
    EXPECT_EQ(texts, (std::vector<std::string> { "5", "4", "3", "2", "1" }));
    EXPECT_FALSE(session().wasError());
}

TEST_F(SqlCursorRowByRowTest, AnEmptyResultStillKnowsItsColumns)
{
    SqlCursor cursor;
    ASSERT_TRUE(cursor.executeRowByRow("select 1::bigint where false"));
    EXPECT_EQ(cursor.columnKind(0), ValueKind::Int64);
    EXPECT_FALSE(cursor.fetch());
}

TEST_F(SqlCursorRowByRowTest, AFailureAtOnceIsRecorded)
{
    SqlCursor cursor;
    EXPECT_FALSE(cursor.executeRowByRow("select * from NO_SUCH_TABLE"));
    EXPECT_TRUE(session().wasError());
    EXPECT_EQ(session().lastErrorStatement(), "select * from NO_SUCH_TABLE");
    session().clearError();
    ASSERT_TRUE(cursor.execute("select 7"));
    ASSERT_TRUE(cursor.fetch());
    EXPECT_EQ(cursor.value(0).toInt(), 7);
}

TEST_F(SqlCursorRowByRowTest, AFailureMidwayEndsTheRowsAndIsRecorded)
{
    SqlCursor cursor;
    ASSERT_TRUE(cursor.executeRowByRow("select 10 / (3 - x) from generate_series(1, 5) x"));
    // 10 / (3 - x) gives 5 at x = 1 and 10 at x = 2. At x = 3 it divides by zero, so the rows end
    // there and the session records 22012.
    EXPECT_EQ(fetchAllInts(cursor), (std::vector<int> { 5, 10 }));
    EXPECT_TRUE(session().wasError());
    EXPECT_EQ(session().lastSqlState(), "22012");
}

TEST_F(SqlCursorRowByRowTest, StoppingEarlyLeavesTheSessionUsable)
{
    {
        SqlCursor cursor;
        ASSERT_TRUE(cursor.executeRowByRow("select x from generate_series(1, 1000) x"));
        ASSERT_TRUE(cursor.fetch());
        // The cursor goes with 999 rows unread.
    }
    SqlCursor next;
    // Both the row-by-row and the ordinary path must work after a cursor was dropped with rows
    // unread.
    ASSERT_TRUE(next.executeRowByRow("select 3"));
    EXPECT_EQ(fetchAllInts(next), (std::vector<int> { 3 }));
    ASSERT_TRUE(next.execute("select 4"));
    EXPECT_EQ(fetchAllInts(next), (std::vector<int> { 4 }));
    EXPECT_FALSE(session().wasError());
}

TEST_F(SqlCursorRowByRowTest, AnotherStatementDuringTheReadIsRefusedAndTheReadGoesOn)
{
    SqlCursor cursor;
    ASSERT_TRUE(cursor.executeRowByRow("select x from generate_series(1, 3) x"));
    ASSERT_TRUE(cursor.fetch());
    // While the read is open, the connection refuses another statement with libpq's message, and
    // the read still delivers rows 2 and 3.
    EXPECT_FALSE(session().run("select 99"));
    EXPECT_NE(session().lastError().find("another command is already in progress"), std::string::npos)
        << session().lastError();
    EXPECT_EQ(fetchAllInts(cursor), (std::vector<int> { 2, 3 }));
}
