/*
 * Checks commitOrReport and errorRollback against a live database. Each test begins a transaction
 * with one good insert, sometimes follows it with a failing statement, and then checks three
 * things: what was reported, whether the session's error flag was cleared, and how many rows
 * survived. The fixture's SetUp routes every database error report into the reports vector.
 * TearDown unhooks the reporter before the base rollback, so the lambda that captures this never
 * outlives the fixture.
 */
#include "SqlTestSupport.h"

#include "framework/sql/Sql.h"

#include <gtest/gtest.h>

using namespace mv;
using namespace sqltest;

namespace {

// One captured call of the error reporter, holding its three arguments as they came.
struct Report {
    QString message;
    QString errorText;
    QString statement;
};

class TransactionReportTest : public SqlServerTest {
protected:
    void SetUp() override
    {
        SqlServerTest::SetUp();
        // Installed after the base SetUp, which makes the shared session the default that the
        // cursors below use.
        setDatabaseErrorReporter(
            [this](const QString& message, const QString& errorText, const QString& statement) {
                reports.push_back({ message, errorText, statement });
            });
    }
    void TearDown() override
    {
        setDatabaseErrorReporter({});
        SqlServerTest::TearDown();
    }

    // A transaction with one good insert, and a failing statement when asked for.
    static void beginWork(bool withFailure)
    {
        SqlCursor cursor;
        // An ASSERT in a void helper returns only from the helper; the calling test carries on, so
        // a failed begin shows up in the later checks too.
        ASSERT_TRUE(session().begin());
        ASSERT_TRUE(cursor.execute(SqlInsert(ITEM).set(ITEM_CODE, 1)));
        if (withFailure) {
            // The failing statement runs in the same transaction, so the server marks the whole
            // transaction as failed.
            EXPECT_FALSE(cursor.execute(failing));
        }
    }

    // The name is unquoted, so the server folds it to lower case; that is why the expected error
    // text reads nosuchtable.
    static inline const std::string failing = "select * from NOSUCHTABLE";
    std::vector<Report> reports;
};

TEST_F(TransactionReportTest, CommitOrReportCommitsWhenNothingFailed)
{
    beginWork(false);
    EXPECT_TRUE(commitOrReport(QStringLiteral("Unable to save.")));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(itemCount(), 1);
}

TEST_F(TransactionReportTest, CommitOrReportReportsAnEarlierFailureAndRollsBack)
{
    beginWork(true);
    EXPECT_FALSE(commitOrReport(QStringLiteral("Unable to save.")));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, QStringLiteral("Unable to save."));
    EXPECT_EQ(reports[0].errorText, QStringLiteral("relation \"nosuchtable\" does not exist"));
    EXPECT_EQ(reports[0].statement, QString::fromStdString(failing));
    // After reporting, commitOrReport leaves the session's error flag cleared and ends the
    // transaction, which rolls back the good insert too.
    EXPECT_FALSE(session().wasError());
    EXPECT_EQ(itemCount(), 0);
    // The transaction is over: the session takes statements again.
    EXPECT_TRUE(SqlCursor().execute("select 1"));
}

TEST_F(TransactionReportTest, CommitOrReportReportsACommitTheServerRolledBack)
{
    beginWork(true);
    session().clearError(); // the failure was seen and dismissed; the server still rolls back
    EXPECT_FALSE(commitOrReport(QStringLiteral("Unable to save.")));
    ASSERT_EQ(reports.size(), 1u);
    // The flag was cleared, so the failure comes to light only at the commit, and the commit
    // itself is the reported statement.
    EXPECT_EQ(reports[0].statement, QStringLiteral("commit"));
    EXPECT_FALSE(reports[0].errorText.isEmpty());
    EXPECT_FALSE(session().wasError());
    EXPECT_EQ(itemCount(), 0);
}

// The report waits for the user; the failed transaction must not keep other users
// waiting on its locks meanwhile.
TEST_F(TransactionReportTest, TheTransactionIsOverWhileTheReportIsShown)
{
    // A second connection that looks at the first one from outside, as another user would.
    Session other;
    ASSERT_TRUE(other.open(database().connectString())) << other.lastError();
    std::vector<std::string> openTransactions;
    // Replaces the fixture's reporter, so reports stays empty here. Each call counts, over the
    // other connection, the sessions of this database, other than its own, that sit idle inside a
    // transaction.
    setDatabaseErrorReporter([&](const QString&, const QString&, const QString&) {
        SqlCursor cursor(other);
        EXPECT_TRUE(cursor.execute("select count(*) from pg_stat_activity where datname = current_database()"
                                   " and pid <> pg_backend_pid() and state like 'idle in transaction%'"));
        EXPECT_TRUE(cursor.fetch());
        openTransactions.push_back(std::string(cursor.text(0)));
    });
    // Two rounds. In the first, a statement fails before the commit. In the second, nothing fails
    // early, because beginWork(!commitFails) gets false, and the commit itself fails on the
    // deferred check.
    for (const bool commitFails : { false, true }) {
        beginWork(!commitFails);
        // The two equal values pass the insert, but they break the deferred unique constraint when
        // the commit checks it.
        if (commitFails) {
            // A check deferred to the commit, which fails there.
            ASSERT_TRUE(
                SqlCursor().execute("create temp table DEFERRED_CHECK (X int unique deferrable initially "
                                    "deferred); insert into DEFERRED_CHECK values (1), (1)"));
        }
        EXPECT_FALSE(commitOrReport(QStringLiteral("Unable to save.")));
    }
    beginWork(true);
    EXPECT_TRUE(errorRollback(QStringLiteral("Recalculation failed.")));
    // Three reports: one for each failed round and one from errorRollback. Each saw no transaction
    // left idle while it ran.
    EXPECT_EQ(openTransactions, (std::vector<std::string> { "0", "0", "0" }));
    // Even the good insert of the commit-fails round is gone, because the server rolled back the
    // whole transaction.
    EXPECT_EQ(itemCount(), 0);
}

TEST_F(TransactionReportTest, ErrorRollbackRollsBackOnlyAfterAFailure)
{
    beginWork(false);
    // With no recorded failure it returns false, reports nothing and leaves the transaction open,
    // so the commit that follows keeps the row.
    EXPECT_FALSE(errorRollback(QStringLiteral("Recalculation failed.")));
    EXPECT_TRUE(reports.empty());
    ASSERT_TRUE(session().commit());
    EXPECT_EQ(itemCount(), 1);

    beginWork(true);
    EXPECT_TRUE(errorRollback(QStringLiteral("Recalculation failed.")));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, QStringLiteral("Recalculation failed."));
    EXPECT_EQ(reports[0].statement, QString::fromStdString(failing));
    EXPECT_FALSE(session().wasError());
    // The one row counted is the one committed above; the second round's insert was rolled back.
    EXPECT_EQ(itemCount(), 1);
}

TEST_F(TransactionReportTest, DefaultMessages)
{
    beginWork(true);
    EXPECT_FALSE(commitOrReport());
    beginWork(true);
    EXPECT_TRUE(errorRollback());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].message, QStringLiteral("SQL error!"));
    // The rollback's default message has a second line after the newline.
    EXPECT_EQ(reports[1].message, QStringLiteral("The operation has failed.\nOperation was canceled"));
}

} // namespace
