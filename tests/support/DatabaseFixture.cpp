/*
 * One database serves the whole suite through the static s_database. The first SetUp makes and
 * fills it, and TearDownTestSuite drops it. Each test gets its own default session unless it opens
 * one itself.
 */
#include "support/DatabaseFixture.h"

DatabaseFixture::DatabaseFixture(MakeDatabase make, ProgramSession use)
    : m_make(std::move(make))
    , m_sessionUse(use)
{
}

void DatabaseFixture::TearDownTestSuite()
{
    s_database.reset();
}

void DatabaseFixture::SetUp()
{
    REQUIRE_TEST_DATABASE();
    if (!s_database) {
        s_database = m_make();
        fillSuiteDatabase();
    }
    mv::installDatabaseErrorWindow();
    if (m_sessionUse == ProgramSession::LeftToTheTest)
        return;
    ASSERT_TRUE(m_session.open(s_database->connectString())) << m_session.lastError();
    mv::Session::setDefault(&m_session);
}

void DatabaseFixture::TearDown()
{
    mv::Session::setDefault(nullptr);
    m_session.close();
    ModalFixture::TearDown();
}
