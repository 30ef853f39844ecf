#pragma once

#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

struct pg_conn;

namespace schematest {

using Rows = TestDatabase::Rows;

// Every suite gets a database of its own, which every test starts with empty,
// and a new session on it that is the default session; message boxes, progress
// windows and database-error windows are answered and recorded by their seams.
class FreshDatabaseTest : public DatabaseFixture {
protected:
    void SetUp() override;

    static std::string userName() { return TestDatabase::user(); }

    // First column of the first row as text ("" for no row, "NULL" for NULL).
    static std::string scalar(const std::string& sql);
    // Every row, NULL as "NULL".
    static Rows rows(const std::string& sql) { return database().rows(sql); }

    // Tables, columns (position, type, nullability, default), indexes, constraints
    // and sequences of the public schema, one sorted line each.
    static std::vector<std::string> schemaSnapshot() { return snapshotOf(database().connectString()); }
    static std::vector<std::string> snapshotOf(const std::string& connectString);
    static int tableCount() { return count("select 1 from pg_tables where schemaname = 'public'"); }

    // The schema the creation scripts give, run straight through libpq.
    static void createCurrentSchema();
    // Version 1: no importance columns, three index names cut short; stamped 1.
    static void createVersionOneSchema();
    // Version 2: version 1 plus the importance columns, added last; stamped 2.
    static void createVersionTwoSchema();
};

// Another copy of the program doing the same schema work at the same moment: its
// statements run at once in a transaction of its own, which it commits once a
// session of the database waits for one of its locks (or after ten seconds).
class OtherCopy {
public:
    OtherCopy(const std::string& connectString, const std::string& statements);
    ~OtherCopy();
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    // Waits for the commit.
    void join();

private:
    pg_conn* m_connection;
    std::string m_connectString;
    std::thread m_committer;
};

// The creation scripts turned into the version-1 layout the way older databases
// have it: the table script without the two importance columns, the index script
// with the three names version 1 cut to their last 24 characters after "IDX_".
std::string versionOneTablesScript();
std::string versionOneIndexesScript();

} // namespace schematest
