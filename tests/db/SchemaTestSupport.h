#pragma once

#include "framework/sql/Session.h"
#include "framework/ui/DatabaseErrorWindow.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/PromptSeam.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct pg_conn;

namespace schematest {

using Rows = std::vector<std::vector<std::string>>;

// Every suite gets a database of its own, which every test starts with empty,
// and a new session on it that is the default session; message boxes, progress
// windows and database-error windows are answered and recorded by their seams.
class FreshDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    TestDatabase& database() { return *m_database; }
    mv::Session& session() { return m_session; }
    static std::string userName() { return TestDatabase::user(); }

    // Runs SQL through a connection of its own (autocommit); a failure fails the test.
    void exec(const std::string& sql);
    // First column of the first row as text ("" for no row, "NULL" for NULL).
    std::string scalar(const std::string& sql);
    // Every row, NULL as "NULL".
    Rows rows(const std::string& sql);
    int count(const std::string& sql) { return std::stoi(scalar("select count(*) from (" + sql + ") q")); }

    // Tables, columns (position, type, nullability, default), indexes, constraints
    // and sequences of the public schema, one sorted line each.
    std::vector<std::string> schemaSnapshot() { return snapshotOf(m_database->connectString()); }
    static std::vector<std::string> snapshotOf(const std::string& connectString);
    int tableCount() { return count("select 1 from pg_tables where schemaname = 'public'"); }

    // The schema the creation scripts give, run straight through libpq.
    void createCurrentSchema();
    // Version 1: no importance columns, three index names cut short; stamped 1.
    void createVersionOneSchema();
    // Version 2: version 1 plus the importance columns, added last; stamped 2.
    void createVersionTwoSchema();

    mv::PromptSeam prompts;
    mv::ProgressWindow::TestSeam progressSeam;
    mv::DatabaseErrorWindow::TestSeam errorReports;

private:
    static inline std::unique_ptr<TestDatabase> m_database;
    mv::Session m_session;
    pg_conn* m_inspector = nullptr;
};

// The creation scripts turned into the version-1 layout the way older databases
// have it: the table script without the two importance columns, the index script
// with the three names version 1 cut to their last 24 characters after "IDX_".
std::string versionOneTablesScript();
std::string versionOneIndexesScript();

} // namespace schematest
