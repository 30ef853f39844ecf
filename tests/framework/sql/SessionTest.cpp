/*
 * Exercises Session against a test server: opening while a callback serves events, and connect
 * failures that keep the server's text. It cancels a connect from that callback and checks that
 * the error record holds the first failure until clearError. It also covers commit and rollback,
 * the default session that cursors built without one fall back on, and how a missing or destroyed
 * default behaves.
 */
#include "SqlTestSupport.h"

#include "framework/sql/Sql.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace mv;
using namespace sqltest;

namespace {

class SessionTest : public SqlServerTest { };

TEST_F(SessionTest, OpensServingEventsWhileItWaits)
{
    Session own;
    int served = 0;
    // The callback runs while the connect waits, so a successful open must have served it at least
    // once.
    ASSERT_TRUE(own.open(database().connectString(), [&served] { ++served; })) << own.lastError();
    EXPECT_TRUE(own.isOpen());
    EXPECT_GT(served, 0);
    EXPECT_EQ(own.user(), TestDatabase::user());
    EXPECT_FALSE(own.wasError());
    own.close();
    EXPECT_FALSE(own.isOpen());
}

TEST_F(SessionTest, FailedConnectKeepsTheServersMessage)
{
    struct Case {
        const char* name;
        std::string connectString;
        const char* message;
    } cases[] = {
        { "wrong password",
            "host='" + TestDatabase::host() + "' port='" + TestDatabase::port() + "' dbname='"
                + database().name() + "' user='" + TestDatabase::user() + "' password='wrong'",
            "password authentication failed for user" },
        { "unknown database", TestDatabase::connectStringFor("no_such_database_here"),
            "database \"no_such_database_here\" does not exist" },
    };
    // Each open fails at the server, so lastError must hold the server's own words for the cause.
    for (const Case& c : cases) {
        Session own;
        EXPECT_FALSE(own.open(c.connectString)) << c.name;
        EXPECT_FALSE(own.isOpen()) << c.name;
        EXPECT_TRUE(own.wasError()) << c.name;
        EXPECT_NE(own.lastError().find(c.message), std::string::npos) << c.name << ": " << own.lastError();
    }
}

TEST_F(SessionTest, ConnectToAServerThatNeverAnswersCanBeCancelledFromTheEventLoop)
{
    // A socket that accepts connections (the kernel does) but never says anything.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    // The address was bound with port 0, so getsockname reads back the port the kernel chose,
    // which then goes into the connect string.
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    Session own;
    int served = 0;
    const bool opened = own.open("host=127.0.0.1 port=" + std::to_string(ntohs(address.sin_port))
            + " dbname=x user=x password=x sslmode=disable",
        [&] {
            // The fifth call cancels the open, which must then return false without serving again
            // and leave an error that names the cancel.
            if (++served == 5)
                own.cancelOpen();
        });
    ::close(listener);
    EXPECT_FALSE(opened);
    EXPECT_EQ(served, 5);
    EXPECT_FALSE(own.isOpen());
    EXPECT_NE(own.lastError().find("cancelled"), std::string::npos);
}

TEST_F(SessionTest, ErrorStateKeepsTheFirstFailureUntilCleared)
{
    SqlCursor cursor;
    ASSERT_TRUE(cursor.execute("select 1"));
    EXPECT_FALSE(session().wasError());

    const std::string failing = "select * from NOSUCHTABLE";
    EXPECT_FALSE(cursor.execute(failing));
    EXPECT_TRUE(session().wasError());
    // The record keeps the server's message exactly; 42P01 is the server's code for an undefined
    // table.
    EXPECT_EQ(session().lastError(), "relation \"nosuchtable\" does not exist");
    EXPECT_EQ(session().lastErrorStatement(), failing);
    EXPECT_EQ(session().lastSqlState(), "42P01");

    // A second failure leaves the first statement in the record, and a success after it does not
    // clear the record either.
    EXPECT_FALSE(cursor.execute("select nosuchcolumn from ITEM"));
    EXPECT_EQ(session().lastErrorStatement(), failing);
    EXPECT_TRUE(cursor.execute("select 1"));
    EXPECT_TRUE(session().wasError()) << "a later success does not clear it";

    session().clearError();
    EXPECT_FALSE(session().wasError());
    EXPECT_EQ(session().lastError(), "");
    EXPECT_EQ(session().lastErrorStatement(), "");
    EXPECT_EQ(session().lastSqlState(), "");
}

TEST_F(SessionTest, ErrorTextCarriesTheServersDetail)
{
    SqlCursor cursor;
    ASSERT_TRUE(cursor.execute(SqlInsert(ITEM).set(ITEM_ID, 1)));
    // The duplicate key is refused with 23505, the unique violation code, and the error text keeps
    // the server's detail line after a newline.
    EXPECT_FALSE(cursor.execute(SqlInsert(ITEM).set(ITEM_ID, 1)));
    EXPECT_EQ(session().lastSqlState(), "23505");
    EXPECT_EQ(session().lastError(),
        "duplicate key value violates unique constraint \"item_pkey\"\nKey (item_id)=(1) already exists.");
}

TEST_F(SessionTest, CommitMakesTheWorkVisibleAndRollbackUndoesIt)
{
    SqlCursor cursor;
    ASSERT_TRUE(session().begin());
    ASSERT_TRUE(cursor.execute(SqlInsert(ITEM).set(ITEM_CODE, 1)));
    EXPECT_EQ(itemCount(), 0) << "not visible to others before the commit";
    ASSERT_TRUE(session().commit());
    EXPECT_EQ(itemCount(), 1);

    ASSERT_TRUE(session().begin());
    ASSERT_TRUE(cursor.execute(SqlInsert(ITEM).set(ITEM_CODE, 2)));
    ASSERT_TRUE(session().rollback());
    EXPECT_EQ(itemCount(), 1);
    EXPECT_FALSE(session().wasError());
}

TEST_F(SessionTest, CommitAnsweredWithRollbackIsAFailedCommit)
{
    SqlCursor cursor;
    ASSERT_TRUE(session().begin());
    ASSERT_TRUE(cursor.execute(SqlInsert(ITEM).set(ITEM_CODE, 1)));
    // The division by zero aborts the transaction on the server, while clearError only empties the
    // record. The commit is therefore answered with a rollback, must count as failed with 25P02,
    // and writes nothing.
    EXPECT_FALSE(cursor.execute("select 1 / 0"));
    session().clearError();

    EXPECT_FALSE(session().commit());
    EXPECT_TRUE(session().wasError());
    EXPECT_EQ(session().lastErrorStatement(), "commit");
    EXPECT_EQ(session().lastSqlState(), "25P02");
    EXPECT_FALSE(session().lastError().empty());
    EXPECT_EQ(itemCount(), 0);
}

TEST_F(SessionTest, CursorWithoutSessionUsesTheDefault)
{
    Session other;
    ASSERT_TRUE(other.open(database().connectString()));
    // Cursors built without a session take the default, so the failure lands on that session and
    // not on the fixture's.
    Session::setDefault(&other);
    SqlCursor cursor;
    EXPECT_EQ(&cursor.session(), &other);
    EXPECT_FALSE(cursor.execute("select * from NOSUCHTABLE"));
    EXPECT_TRUE(other.wasError());
    EXPECT_FALSE(session().wasError());
}

TEST(SessionOffline, StatementsOnAClosedSessionFailCleanly)
{
    // With no default set, defaultSession still hands back a closed session, and each call fails
    // with 08003. The error is cleared at the end because that session is shared by later tests.
    Session::setDefault(nullptr);
    SqlCursor cursor;
    EXPECT_FALSE(cursor.execute("select 1"));
    EXPECT_TRUE(Session::defaultSession().wasError());
    EXPECT_EQ(Session::defaultSession().lastSqlState(), "08003");
    EXPECT_FALSE(cursor.fetch());
    EXPECT_EQ(cursor.value(0).kind(), ValueKind::Void);
    Session::defaultSession().clearError();
}

TEST(SessionOffline, DestroyedDefaultSessionIsNoLongerTheDefault)
{
    {
        Session temporary;
        Session::setDefault(&temporary);
        EXPECT_EQ(&Session::defaultSession(), &temporary);
    }
    // Destroying the session that was the default drops it as the default, so defaultSession
    // afterwards hands back a session that is not open.
    EXPECT_FALSE(Session::defaultSession().isOpen());
}

} // namespace
