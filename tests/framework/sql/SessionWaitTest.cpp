/*
 * Checks statements that wait on the server. A registered StatementWaitHandler is asked through
 * waiting() while a statement is slow and told through finished() when it ends; a true answer
 * gives up, which cancels the statement. An OtherUser on a second connection holds locks, ends the
 * session's backend or changes the database, and a SilentLink proxy stops traffic without a word.
 * The tests cover the three ways statements are sent, lost connections inside and outside
 * transactions and pipelines, and the reconnect after each loss.
 */
#include "SqlTestSupport.h"

#include "framework/sql/Sql.h"
#include "framework/sql/SqlPipeline.h"
#include "framework/sql/StatementWait.h"
#include "support/OtherUser.h"
#include "support/SilentLink.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>

using namespace mv;
using namespace sqltest;

namespace {

// Access exclusive mode blocks every statement on ITEM, reads included, so each way of running one
// waits until the lock goes.
const char* const LockItems = "lock table ITEM in access exclusive mode";

// Records what the waits of statements told it; gives up when told to.
class RecordingWaitHandler : public StatementWaitHandler {
public:
    // Registers itself on construction and unregisters on destruction. Copying is deleted so no
    // second object can unregister the handler early.
    RecordingWaitHandler() { setStatementWaitHandler(this); }
    ~RecordingWaitHandler() override { setStatementWaitHandler(nullptr); }
    RecordingWaitHandler(const RecordingWaitHandler&) = delete;
    RecordingWaitHandler& operator=(const RecordingWaitHandler&) = delete;

    // Counts the call and lets the test act at a chosen count through onWaiting. It answers
    // giveUp, and a true answer ends the wait.
    bool waiting() override
    {
        ++waitingCalls;
        if (onWaiting)
            onWaiting(waitingCalls);
        return giveUp;
    }
    void finished() override { ++finishedCalls; }

    int waitingCalls = 0;
    int finishedCalls = 0;
    bool giveUp = false;
    std::function<void(int)> onWaiting;
};

class SessionWaitTest : public SqlServerTest {
protected:
    // Reads the server's process id for the session's connection, which OtherUser needs to end
    // that connection.
    std::string backendPid()
    {
        SqlCursor cursor(session());
        EXPECT_TRUE(cursor.execute("select pg_backend_pid()::text") && cursor.fetch());
        return std::string(cursor.text(0));
    }
    int items() { return itemCount(); }
    // The other user ends the session's connection while the pipeline's first statement runs.
    bool runPipelineCutOffByTheLoss(const std::string& statement)
    {
        const std::string pid = backendPid();
        // Ends the connection at the first wait, so pg_sleep(5) is cut off and the second
        // statement is sent but never answered.
        handler.onWaiting = [this, pid](int calls) {
            if (calls == 1)
                other.terminate(pid);
        };
        SqlPipeline pipeline(session());
        pipeline.add("select pg_sleep(5)").add(statement);
        return pipeline.run();
    }

    // Declared before other, so the handler is built first and outlives the other user's
    // connection.
    RecordingWaitHandler handler;
    OtherUser other { database().connectString() };
};

TEST_F(SessionWaitTest, AQuickStatementNeverShowsTheWait)
{
    EXPECT_TRUE(session().run("insert into ITEM (ITEM_NAME) values ('a')"));
    // A statement that ends before the wait is shown calls neither waiting nor finished.
    EXPECT_EQ(handler.waitingCalls, 0);
    EXPECT_EQ(handler.finishedCalls, 0);
}

// The three ways statements go to the server all wait the same way.
struct LockedStatement {
    const char* name;
    std::function<bool(Session&)> run;
};

void PrintTo(const LockedStatement& c, std::ostream* out)
{
    *out << c.name;
}

class SessionWaitOnLock : public SessionWaitTest, public ::testing::WithParamInterface<LockedStatement> { };

TEST_P(SessionWaitOnLock, WaitsVisiblyAndCompletesOnceTheLockIsReleased)
{
    other.hold(LockItems);
    // Releasing the lock at the third call shows the statement keeps waiting, then completes once
    // the lock is free, with finished told exactly once.
    handler.onWaiting = [this](int calls) {
        if (calls == 3)
            other.release();
    };
    EXPECT_TRUE(GetParam().run(session())) << session().lastError();
    EXPECT_GE(handler.waitingCalls, 3);
    EXPECT_EQ(handler.finishedCalls, 1);
    EXPECT_FALSE(session().wasError());
}

TEST_P(SessionWaitOnLock, GivingUpCancelsTheStatementOnTheServerAndLeavesTheSessionUsable)
{
    other.hold(LockItems);
    handler.giveUp = true;
    EXPECT_FALSE(GetParam().run(session()));
    // 57014 is the server's code for a cancelled query. finished is still told once, and once the
    // lock goes and the error is cleared, the same statement runs on the same session.
    EXPECT_EQ(session().lastSqlState(), "57014") << session().lastError(); // query_canceled
    EXPECT_EQ(handler.finishedCalls, 1);
    other.release();

    session().clearError();
    handler.giveUp = false;
    EXPECT_TRUE(GetParam().run(session())) << session().lastError();
}

INSTANTIATE_TEST_SUITE_P(EveryWay, SessionWaitOnLock,
    ::testing::Values(LockedStatement { "Run",
                          [](Session& s) {
                              return static_cast<bool>(s.run("insert into ITEM (ITEM_NAME) values ('x')"));
                          } },
        LockedStatement { "RowByRow",
            [](Session& s) {
                SqlCursor cursor(s);
                // A row-by-row read can report success before its rows arrive, so the session's
                // error is checked as well.
                return cursor.executeRowByRow("select ITEM_ID from ITEM") && !s.wasError();
            } },
        LockedStatement { "Pipeline",
            [](Session& s) {
                SqlPipeline pipeline(s);
                pipeline.add("insert into ITEM (ITEM_NAME) values ('p')")
                    .add("update ITEM set ITEM_CODE = 1");
                return pipeline.run();
            } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionWaitTest, ACancelledStatementInATransactionLeavesNothingWritten)
{
    ASSERT_TRUE(session().begin());
    ASSERT_TRUE(session().run("insert into LINK (LINK_LABEL) values ('first')"));
    other.hold(LockItems);
    handler.giveUp = true;
    // The cancel aborts the transaction, so the commit fails and the rollback removes the LINK row
    // written before the wait.
    EXPECT_FALSE(session().run("insert into ITEM (ITEM_NAME) values ('second')"));
    EXPECT_FALSE(session().commit());
    session().rollback();
    other.release();
    session().clearError();
    SqlCursor cursor(session());
    ASSERT_TRUE(cursor.execute("select count(*) from LINK") && cursor.fetch());
    EXPECT_EQ(cursor.value(0).toInt(), 0);
    EXPECT_EQ(items(), 0);
}

// A network that drops without a word answers neither the statement nor its cancel.
// Once the user gave up and the server stayed silent for the grace, the wait ends as
// a lost connection (rather than holding the user for minutes), and with the network
// back the next statement connects afresh.
TEST_F(SessionWaitTest, GivingUpOnASilentNetworkEndsAsALossAndTheNextStatementReconnects)
{
    // A proxy in front of the server's port; goSilent makes it stop passing traffic and heal lets
    // traffic through again.
    SilentLink link("127.0.0.1", TestDatabase::port());
    Session overLink;
    // Later keywords of a connection string win over earlier ones.
    ASSERT_TRUE(
        overLink.open(database().connectString() + " host=127.0.0.1 port=" + std::to_string(link.port())))
        << overLink.lastError();
    SqlCursor pid(overLink);
    ASSERT_TRUE(pid.execute("select pg_backend_pid()::text") && pid.fetch());
    const std::string silencedBackend(pid.text(0));

    // The link falls silent at the first wait, so the cancel that giveUp asks for never reaches
    // the server.
    handler.onWaiting = [&link](int calls) {
        if (calls == 1)
            link.goSilent();
    };
    handler.giveUp = true;
    EXPECT_FALSE(overLink.run("select pg_sleep(60)"));
    EXPECT_TRUE(overLink.error().isConnectionFailure()) << overLink.lastError();
    EXPECT_EQ(handler.finishedCalls, 1);

    link.heal();
    overLink.clearError();
    handler.giveUp = false;
    EXPECT_TRUE(overLink.run("select 1")) << overLink.lastError();
    // Ends the backend that the silenced connection left on the server.
    other.terminate(silencedBackend);
}

TEST_F(SessionWaitTest, ALostConnectionIsReportedAsSuchAndTheNextStatementReconnects)
{
    other.terminate(backendPid());
    EXPECT_FALSE(session().run("insert into ITEM (ITEM_NAME) values ('lost')"));
    EXPECT_TRUE(session().error().isConnectionFailure()) << session().lastError();
    // rfind from position 0 can match only at the start, so this checks that the message begins
    // with that text.
    EXPECT_EQ(session().lastError().rfind("The connection to the database was lost.", 0), 0u)
        << session().lastError();
    EXPECT_EQ(session().lastError().find('\t'), std::string::npos)
        << "libpq's indent stays out: " << session().lastError();

    session().clearError();
    EXPECT_TRUE(session().run("insert into ITEM (ITEM_NAME) values ('again')")) << session().lastError();
    EXPECT_EQ(items(), 1);
}

TEST_F(SessionWaitTest, ATransactionCutOffByTheLossIsNeverReplayed)
{
    ASSERT_TRUE(session().begin());
    ASSERT_TRUE(session().run("insert into ITEM (ITEM_NAME) values ('before the loss')"));
    other.terminate(backendPid());
    EXPECT_FALSE(session().run("insert into ITEM (ITEM_NAME) values ('at the loss')"));
    session().clearError();
    // Still inside the cut-off transaction: nothing may reach a new connection.
    EXPECT_FALSE(session().run("insert into ITEM (ITEM_NAME) values ('after the loss')"));
    EXPECT_TRUE(session().error().isConnectionFailure());
    session().clearError();
    EXPECT_FALSE(session().commit());
    EXPECT_TRUE(session().error().isConnectionFailure());
    session().clearError();

    // With the cut-off transaction ended by the commit, the next statement reconnects. The insert
    // made before the loss was never committed, so no row exists.
    EXPECT_TRUE(session().run("select 1")) << session().lastError();
    EXPECT_EQ(items(), 0);
}

// The server went away while the program was idle: the loss shows only at the begin.
TEST_F(SessionWaitTest, ALossFoundAtTheBeginCutsTheTransactionOffAsWell)
{
    other.terminate(backendPid());
    EXPECT_FALSE(session().begin());
    EXPECT_TRUE(session().error().isConnectionFailure()) << session().lastError();
    session().clearError();
    // The begin failed, yet statements meant for the transaction must still fail rather than run
    // on their own over a new connection.
    EXPECT_FALSE(session().run("insert into ITEM (ITEM_NAME) values ('meant for the transaction')"));
    EXPECT_TRUE(session().error().isConnectionFailure());
    session().clearError();
    EXPECT_FALSE(session().commit());
    session().clearError();
    EXPECT_EQ(items(), 0) << "a statement of the transaction ran on its own";

    // Once the commit has closed the cut-off transaction, a new transaction works on a fresh
    // connection.
    EXPECT_TRUE(session().begin()) << session().lastError();
    EXPECT_TRUE(session().run("insert into ITEM (ITEM_NAME) values ('next action')"));
    EXPECT_TRUE(session().commit()) << session().lastError();
    EXPECT_EQ(items(), 1);
}

TEST_F(SessionWaitTest, RollingBackACutOffTransactionSucceedsAndTheNextActionReconnects)
{
    ASSERT_TRUE(session().begin());
    ASSERT_TRUE(session().run("insert into ITEM (ITEM_NAME) values ('before the loss')"));
    other.terminate(backendPid());
    EXPECT_FALSE(session().run("update ITEM set ITEM_CODE = 2"));
    // Rolling back the cut-off transaction succeeds even though the connection is gone, since the
    // server lost the uncommitted work along with the backend.
    EXPECT_TRUE(session().rollback());
    session().clearError();
    EXPECT_TRUE(session().run("select 1")) << session().lastError();
    EXPECT_EQ(items(), 0);
}

// The loss cuts the exchange short with statements sent and unanswered: libpq keeps
// the connection in pipeline mode until they are collected, and in pipeline mode it
// refuses every ordinary statement.
TEST_F(SessionWaitTest, APipelineCutOffByTheLossFailsAndTheNextStatementsRunNormally)
{
    EXPECT_FALSE(runPipelineCutOffByTheLoss("insert into ITEM (ITEM_NAME) values ('cut off')"));
    EXPECT_TRUE(session().error().isConnectionFailure()) << session().lastError();
    ASSERT_NE(session().connection(), nullptr);
    // After the loss the connection must be out of pipeline mode and back in blocking mode, or
    // libpq would refuse the ordinary statements that follow.
    EXPECT_EQ(PQpipelineStatus(session().connection()), PQ_PIPELINE_OFF);
    EXPECT_EQ(PQisnonblocking(session().connection()), 0);

    session().clearError();
    EXPECT_TRUE(session().run("insert into ITEM (ITEM_NAME) values ('after')")) << session().lastError();
    SqlCursor rows(session());
    // The row-by-row path is checked too, as another ordinary statement that pipeline mode would
    // refuse.
    ASSERT_TRUE(rows.executeRowByRow("select ITEM_NAME from ITEM")) << session().lastError();
    ASSERT_TRUE(rows.fetch());
    EXPECT_EQ(rows.value(0).toString(), "after");
    EXPECT_FALSE(rows.fetch());
    EXPECT_FALSE(session().wasError()) << session().lastError();
}

TEST_F(SessionWaitTest, APipelineCutOffInATransactionFailsTheRestOfItUntilItIsRolledBack)
{
    ASSERT_TRUE(session().begin());
    ASSERT_TRUE(session().run("insert into ITEM (ITEM_NAME) values ('before the loss')"));
    EXPECT_FALSE(runPipelineCutOffByTheLoss("insert into ITEM (ITEM_NAME) values ('at the loss')"));
    session().clearError();
    // The cut-off pipeline cuts the transaction off as well, so statements fail as a lost
    // connection until the rollback.
    EXPECT_FALSE(session().run("insert into ITEM (ITEM_NAME) values ('after the loss')"));
    EXPECT_TRUE(session().error().isConnectionFailure()) << session().lastError();
    EXPECT_TRUE(session().rollback());

    session().clearError();
    EXPECT_TRUE(session().run("insert into ITEM (ITEM_NAME) values ('next')")) << session().lastError();
    EXPECT_EQ(items(), 1);
}

TEST_F(SessionWaitTest, WhenTheReconnectFailsTooTheServerIsReportedUnreachable)
{
    Session own;
    ASSERT_TRUE(own.open(database().connectString()));
    SqlCursor pid(own);
    ASSERT_TRUE(pid.execute("select pg_backend_pid()::text") && pid.fetch());
    // A connection limit of 0 refuses new connections, so the reconnect fails; -1 lifts the limit
    // again.
    const std::string limit = "alter database \"" + database().name() + "\" connection limit ";
    other.exec(limit + "0");
    other.terminate(std::string(pid.text(0)));

    EXPECT_FALSE(own.run("select 1"));
    // The first statement finds the loss and reports 08006. The second tries to reconnect, is
    // refused, and reports 08001 with the text for an unreachable server.
    EXPECT_EQ(own.lastSqlState(), "08006") << own.lastError();
    own.clearError();
    EXPECT_FALSE(own.run("select 1"));
    EXPECT_EQ(own.lastSqlState(), "08001") << own.lastError();
    EXPECT_EQ(own.lastError().rfind("The database server cannot be reached.", 0), 0u) << own.lastError();

    other.exec(limit + "-1");
    own.clearError();
    EXPECT_TRUE(own.run("select 1")) << own.lastError();
}

} // namespace
