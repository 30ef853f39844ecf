/*
 * Checks SqlPipeline, which queues statements with chained add calls, sends them in one run and
 * records one outcome per statement with its success, affected rows and error. Tests cover a large
 * batch inside a transaction, failures with and without a transaction, and the session's error and
 * affected-row state afterwards. They also hand select results to a SqlCursor through takeResult.
 * run returns false when a statement failed, and the session keeps the first failure as its last
 * error.
 */
#include "SqlTestSupport.h"

#include "framework/sql/Sql.h"

#include <gtest/gtest.h>

using namespace mv;
using namespace sqltest;

namespace {

class SqlPipelineTest : public SqlServerTest {
protected:
    static SqlUpdate weightUpdate(int id, double weight)
    {
        return std::move(SqlUpdate(ITEM).set(ITEM_WEIGHT, weight).where(ITEM_ID == id));
    }
};

TEST_F(SqlPipelineTest, TenThousandUpdatesInOneTransaction)
{
    database().exec("INSERT INTO ITEM (ITEM_CODE) SELECT i FROM generate_series(1, 10000) AS i");
    SqlPipeline pipeline;
    // Row id gets weight 10001 - id, so each row's value differs and a misapplied update would
    // show in the final count.
    for (int id = 1; id <= 10000; ++id)
        pipeline.add(weightUpdate(id, 10001 - id));
    ASSERT_TRUE(session().begin());
    // run sits between begin and commit, so all 10000 updates form one transaction.
    ASSERT_TRUE(pipeline.run()) << session().lastError();
    ASSERT_TRUE(session().commit());

    ASSERT_EQ(pipeline.outcomes().size(), 10000u);
    for (const SqlStatementOutcome& outcome : pipeline.outcomes())
        ASSERT_TRUE(outcome.succeeded && outcome.rowsAffected == 1);
    EXPECT_FALSE(session().wasError());
    EXPECT_EQ(itemCount("ITEM_WEIGHT = 10001 - ITEM_ID"), 10000);
}

TEST_F(SqlPipelineTest, ErrorInTheMiddleOutsideATransactionLeavesTheOthersDone)
{
    const std::string bad = "insert into NOSUCHTABLE(A) values (1)";
    SqlPipeline pipeline;
    pipeline.add(SqlInsert(ITEM).set(ITEM_CODE, 1)).add(bad).add(SqlInsert(ITEM).set(ITEM_CODE, 3));
    // No begin: each statement runs on its own, so the failure in the middle does not stop the
    // third.
    EXPECT_FALSE(pipeline.run());

    const auto& outcomes = pipeline.outcomes();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_TRUE(outcomes[0].succeeded);
    EXPECT_EQ(outcomes[0].rowsAffected, 1);
    EXPECT_FALSE(outcomes[1].succeeded);
    EXPECT_EQ(outcomes[1].error.sqlState, "42P01");
    // The outcome keeps the statement's text exactly as added.
    EXPECT_EQ(outcomes[1].error.statement, bad);
    EXPECT_TRUE(outcomes[2].succeeded) << outcomes[2].error.message;
    EXPECT_EQ(itemCount(), 2) << "each statement committed on its own";

    EXPECT_TRUE(session().wasError());
    EXPECT_NE(session().lastError().find("\"nosuchtable\" does not exist"), std::string::npos);
    EXPECT_EQ(session().lastErrorStatement(), bad);
}

TEST_F(SqlPipelineTest, ErrorInTheMiddleOfATransactionFailsTheRestAndTheCommit)
{
    database().exec("INSERT INTO ITEM (ITEM_CODE) VALUES (1), (2), (3)");
    const std::string bad = "update ITEM set ITEM_CODE = 1 / 0 where ITEM_ID = 2";
    SqlPipeline pipeline;
    pipeline.add(weightUpdate(1, 5)).add(bad).add(weightUpdate(3, 5));
    ASSERT_TRUE(session().begin());
    // Statement 2 divides by zero; the transaction is then aborted, so statement 3 is refused with
    // the failed-transaction state 25P02 instead of running.
    EXPECT_FALSE(pipeline.run());

    const auto& outcomes = pipeline.outcomes();
    EXPECT_TRUE(outcomes[0].succeeded);
    EXPECT_EQ(outcomes[1].error.sqlState, "22012");
    EXPECT_FALSE(outcomes[2].succeeded);
    EXPECT_EQ(outcomes[2].error.sqlState, "25P02");
    EXPECT_EQ(session().lastErrorStatement(), bad) << "the first failure is the one kept";
    // The session reports the division failure, not the later refusal.
    EXPECT_EQ(session().lastSqlState(), "22012");

    // As after one by one execution, the failed block cannot be committed.
    session().clearError();
    EXPECT_FALSE(session().commit());
    // The first update succeeded, yet no weight is stored, because the failed commit ends the
    // block without keeping any of it.
    EXPECT_EQ(itemCount("ITEM_WEIGHT IS NOT NULL"), 0);
}

TEST_F(SqlPipelineTest, StatementWithANulCharacterIsRefusedAlone)
{
    SqlPipeline pipeline;
    pipeline.add(SqlInsert(ITEM).set(ITEM_NAME, std::string("a\0b", 3)))
        .add(SqlInsert(ITEM).set(ITEM_NAME, "ok"));
    // Only the statement with the NUL fails, with its own sqlState; the rest of the batch still
    // runs.
    EXPECT_FALSE(pipeline.run());
    EXPECT_FALSE(pipeline.outcomes()[0].succeeded);
    EXPECT_EQ(pipeline.outcomes()[0].error.sqlState, "22021");
    EXPECT_TRUE(pipeline.outcomes()[1].succeeded);
    EXPECT_EQ(itemCount("ITEM_NAME = 'ok'"), 1);
}

TEST_F(SqlPipelineTest, SessionWorksNormallyAfterwardsAndCountsTheLastStatement)
{
    database().exec("INSERT INTO ITEM (ITEM_CODE) VALUES (1), (1)");
    SqlPipeline pipeline;
    pipeline.add("select 1").add(SqlUpdate(ITEM).set(ITEM_CODE, 2).where(ITEM_CODE == 1));
    ASSERT_TRUE(pipeline.run());
    // affectedRows follows the last statement, the update of two rows, not the select before it.
    EXPECT_EQ(session().affectedRows(), 2);

    SqlCursor cursor;
    ASSERT_TRUE(cursor.execute(SqlSelect(sumOf(ITEM_CODE)).from(ITEM)));
    ASSERT_TRUE(cursor.fetch());
    // Both codes became 2, so the sum is 4, read through a cursor on the same session.
    EXPECT_EQ(cursor.value(0).toInt(), 4);
}

// A select's rows come back with the other answers and read like a cursor's own;
// a failed statement has none, and a result is handed over only once.
TEST_F(SqlPipelineTest, SelectsGiveTheirRowsToACursor)
{
    // Codes 1, 2 and 3; the first select takes codes 2 and 3, and the row with code 2 has a NULL
    // name.
    database().exec("INSERT INTO ITEM (ITEM_CODE, ITEM_NAME) VALUES (1, 'a'), (2, NULL), (3, 'c')");
    ASSERT_TRUE(session().begin());
    SqlPipeline pipeline;
    pipeline.add("select ITEM_CODE, ITEM_NAME from ITEM where ITEM_CODE >= 2 order by ITEM_CODE")
        .add(SqlInsert(ITEM).set(ITEM_CODE, 4))
        .add(SqlSelect(maxOf(ITEM_CODE)).from(ITEM))
        .add("select * from NOSUCHTABLE")
        .add(SqlSelect(ITEM_CODE).from(ITEM));
    // Statement 4 fails on the missing table, and statement 5, in the same transaction, fails
    // after it, so run is false.
    EXPECT_FALSE(pipeline.run());
    // The results are held by the pipeline, so they are still read below after the rollback.
    session().rollback();

    SqlCursor cursor;
    cursor.open(pipeline.takeResult(0));
    ASSERT_TRUE(cursor.fetch());
    EXPECT_EQ(cursor.value(0), Value(2));
    EXPECT_TRUE(cursor.isNull(1));
    ASSERT_TRUE(cursor.fetch());
    EXPECT_EQ(cursor.value(0), Value(3));
    EXPECT_EQ(cursor.value(1), Value(std::string("c")));
    EXPECT_FALSE(cursor.fetch());

    cursor.open(pipeline.takeResult(1));
    EXPECT_EQ(cursor.rowsAffected(), 1);
    EXPECT_FALSE(cursor.fetch());
    cursor.open(pipeline.takeResult(2));
    ASSERT_TRUE(cursor.fetch());
    EXPECT_EQ(cursor.value(0), Value(4)) << "it sees the insert before it";

    // A failed statement's result has no columns and no rows.
    for (std::size_t failed : { 3u, 4u }) {
        cursor.open(pipeline.takeResult(failed));
        EXPECT_FALSE(cursor.fetch()) << failed;
        EXPECT_EQ(cursor.columnCount(), 0) << failed;
    }
    // takeResult hands each result over once; taking it again, or taking an index past the end,
    // gives an empty result.
    cursor.open(pipeline.takeResult(0));
    EXPECT_FALSE(cursor.fetch()) << "taken already";
    cursor.open(pipeline.takeResult(99));
    EXPECT_FALSE(cursor.fetch());
}

TEST_F(SqlPipelineTest, EmptyPipelineSucceedsWithoutTouchingTheServer)
{
    SqlPipeline pipeline;
    // An empty queue counts as success and leaves no outcomes.
    EXPECT_TRUE(pipeline.run());
    EXPECT_TRUE(pipeline.outcomes().empty());
}

TEST(SqlPipelineOffline, ClosedSessionFailsEveryStatement)
{
    // A default Session has no connection, so each statement fails, and the session keeps the
    // first of those failures.
    Session closed;
    SqlPipeline pipeline(closed);
    pipeline.add("select 1").add("select 2");
    EXPECT_FALSE(pipeline.run());
    EXPECT_FALSE(pipeline.outcomes()[1].succeeded);
    EXPECT_TRUE(closed.wasError());
    EXPECT_EQ(closed.lastErrorStatement(), "select 1");
}

} // namespace
