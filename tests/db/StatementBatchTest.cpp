/*
 * Checks that StatementBatch sends queued statements to the session in order and reports the
 * running total sent after each batch. It keeps one outcome per added statement. Once a statement
 * fails, every later one, including those flushed afterwards, is marked failed, and the session
 * keeps the first error.
 */
#include "SchemaTestSupport.h"

#include "db/SchemaIds.h"
#include "db/StatementBatch.h"
#include "framework/sql/Sql.h"

#include <vector>

using namespace mv;
using namespace schematest;

namespace {

class StatementBatchTest : public FreshDatabaseTest {
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        // The base SetUp may skip the case; the schema is made only when it did not.
        if (!IsSkipped())
            createCurrentSchema();
    }
};

TEST_F(StatementBatchTest, SendsEveryStatementInOrderABatchAtATime)
{
    std::vector<std::size_t> sentAfterEachBatch;
    StatementBatch batch([&](std::size_t sent) { sentAfterEachBatch.push_back(sent); });
    ASSERT_TRUE(session().begin());
    for (int i = 1; i <= 1201; ++i)
        batch.Add(SqlInsert(TAG).set(TAG_NAME, "tag " + std::to_string(i)));
    batch.Flush();
    ASSERT_TRUE(session().commit());

    // Batches of 500: the callback sees 500, then 1000, then 1201 from Flush.
    EXPECT_EQ(sentAfterEachBatch, (std::vector<std::size_t> { 500, 1000, 1201 }));
    ASSERT_EQ(batch.Outcomes().size(), 1201u);
    EXPECT_TRUE(batch.Outcomes().back().succeeded);
    EXPECT_EQ(batch.Outcomes().back().rowsAffected, 1);
    // The fresh sequence gives the 1201st insert the id 1201, so the last statement's value
    // reached the table.
    EXPECT_EQ(scalar("select TAG_NAME from TAG where TAG_ID = 1201"), "tag 1201");
}

TEST_F(StatementBatchTest, AfterAFailureNothingMoreIsSentAndTheFirstErrorStays)
{
    StatementBatch batch;
    ASSERT_TRUE(session().begin());
    batch.Add(SqlInsert(TAG).set(TAG_NAME, "kept until the rollback"));
    batch.Add("select * from NOSUCHTABLE");
    batch.Add(SqlInsert(TAG).set(TAG_NAME, "refused"));
    batch.Flush();
    batch.Add(SqlInsert(TAG).set(TAG_NAME, "never sent"));
    batch.Flush();

    ASSERT_EQ(batch.Outcomes().size(), 4u);
    EXPECT_TRUE(batch.Outcomes()[0].succeeded);
    EXPECT_FALSE(batch.Outcomes()[1].succeeded);
    EXPECT_FALSE(batch.Outcomes()[2].succeeded);
    EXPECT_FALSE(batch.Outcomes()[3].succeeded);
    EXPECT_EQ(session().lastError(), "relation \"nosuchtable\" does not exist");
    session().rollback();
    EXPECT_EQ(count("select 1 from TAG"), 0);
}

} // namespace
