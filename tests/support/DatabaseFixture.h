#pragma once

#include "support/ModalFixture.h"
#include "support/TestDatabase.h"

#include "framework/sql/Session.h"
#include "framework/ui/ProgressWindow.h"

#include <functional>
#include <memory>
#include <string>

// A test against the throwaway server: the suite's database, made before its first
// test and dropped after its last (each test empties what it needs), a session on
// it opened for each test and made the default, the database-error window in place,
// progress windows recorded, and every box and modal window checked as ModalFixture
// does.
class DatabaseFixture : public ModalFixture {
public:
    using MakeDatabase = std::function<std::unique_ptr<TestDatabase>()>;
    // Whether the fixture opens the program's session, or the code under test does.
    enum class ProgramSession { Opened, LeftToTheTest };

    static std::unique_ptr<TestDatabase> emptyDatabase() { return std::make_unique<TestDatabase>(); }

protected:
    explicit DatabaseFixture(MakeDatabase make = emptyDatabase, ProgramSession use = ProgramSession::Opened);

    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs once on the suite's database when it is made, before the first test's own set-up.
    virtual void fillSuiteDatabase() { }

    static TestDatabase& database() { return *s_database; }
    mv::Session& session() { return m_session; }
    // Through the database's own connection, as another user would; an error throws.
    static void exec(const std::string& sql) { s_database->exec(sql); }
    static std::string scalar(const std::string& sql) { return s_database->scalar(sql); }
    static int count(const std::string& sql)
    {
        return std::stoi(scalar("select count(*) from (" + sql + ") q"));
    }

    mv::ProgressWindow::TestSeam progressSeam;

private:
    static inline std::unique_ptr<TestDatabase> s_database;
    MakeDatabase m_make;
    ProgramSession m_sessionUse;
    mv::Session m_session;
};
