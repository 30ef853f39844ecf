/*
 * Keeps one database and one session for the whole suite, made only when a test server is
 * available. Before each test it empties both tables, restarts their identity numbering and makes
 * the shared session the default. After each test it rolls back any transaction the test left
 * open.
 */
#include "SqlTestSupport.h"

namespace sqltest {

std::unique_ptr<TestDatabase> SqlServerTest::s_database;
std::unique_ptr<mv::Session> SqlServerTest::s_session;

void SqlServerTest::SetUpTestSuite()
{
    if (!TestDatabase::serverAvailable())
        return;
    s_database = std::make_unique<TestDatabase>();
    s_database->exec(CreateTables);
    s_session = std::make_unique<mv::Session>();
    if (!s_session->open(s_database->connectString()))
        throw std::runtime_error("cannot open the test session: " + s_session->lastError());
}

void SqlServerTest::TearDownTestSuite()
{
    // The default is cleared before the session is destroyed, so no default is left pointing at a
    // freed session.
    mv::Session::setDefault(nullptr);
    s_session.reset();
    s_database.reset();
}

void SqlServerTest::SetUp()
{
    REQUIRE_TEST_DATABASE();
    s_session->clearError();
    if (!s_session->run("TRUNCATE ITEM, LINK RESTART IDENTITY"))
        FAIL() << "cannot empty the test tables: " << s_session->lastError();
    mv::Session::setDefault(s_session.get());
}

void SqlServerTest::TearDown()
{
    if (!s_session)
        return;
    // A test that fails halfway must not leave its transaction to the next one.
    s_session->rollback();
    s_session->clearError();
}

int SqlServerTest::itemCount(const std::string& condition)
{
    // The condition is pasted into the SQL as it stands; the default "true" counts every row.
    return std::stoi(s_database->scalar("SELECT count(*) FROM ITEM WHERE " + condition));
}

} // namespace sqltest
