/*
 * Gives the schema tests a database emptied before each test, ways to read it back as text, and
 * ways to build the current, version 1 and version 2 layouts from the creation scripts. The
 * version 1 scripts are made by text edits on the current scripts, so those scripts and the edit
 * strings must match character for character. Snapshots are read over a fresh libpq connection, so
 * any database can be compared with the fixture's. OtherCopy holds a transaction open on its own
 * connection, and its thread commits it once some session in the database waits on a lock.
 */
#include "SchemaTestSupport.h"

#include "db/SchemaScripts.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>

namespace schematest {

namespace {

// Replaces only the first occurrence. If the text is missing, the test fails non-fatally, naming
// the missing text, and the text comes back unchanged.
std::string replacedOnce(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Opens and closes its own connection on each call, so it can read a database other than the
// fixture's. A failed statement is recorded as a non-fatal test failure, and NULL cells come back
// as the text "NULL".
Rows query(const std::string& connectString, const std::string& sql)
{
    PGconn* conn = PQconnectdb(connectString.c_str());
    Rows result;
    PGresult* res = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(res);
    EXPECT_TRUE(status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        << sql << ": " << PQresultErrorMessage(res);
    for (int row = 0; row < PQntuples(res); ++row) {
        std::vector<std::string> values;
        for (int column = 0; column < PQnfields(res); ++column)
            values.emplace_back(PQgetisnull(res, row, column) ? "NULL" : PQgetvalue(res, row, column));
        result.push_back(std::move(values));
    }
    PQclear(res);
    PQfinish(conn);
    return result;
}

// Each branch prefixes its kind so lines of different kinds never collide. Column lines carry
// attnum, so two schemas with the same columns in a different order compare unequal. attnum > 0
// drops system columns, and attisdropped drops columns that were removed.
const char* const SnapshotQuery
    = "select 'table ' || c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace"
      " where n.nspname = 'public' and c.relkind = 'r'"
      " union all select 'column ' || c.relname || ' ' || a.attnum || ' ' || a.attname || ' '"
      " || format_type(a.atttypid, a.atttypmod) || case when a.attnotnull then ' not null' else '' end"
      " || coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), '')"
      " from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = "
      "c.relnamespace"
      " left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
      " where n.nspname = 'public' and c.relkind = 'r' and a.attnum > 0 and not a.attisdropped"
      " union all select 'index ' || indexdef from pg_indexes where schemaname = 'public'"
      " union all select 'constraint ' || t.relname || ' ' || c.conname || ' ' || pg_get_constraintdef(c.oid)"
      " from pg_constraint c join pg_class t on t.oid = c.conrelid join pg_namespace n on n.oid = "
      "t.relnamespace"
      " where n.nspname = 'public'"
      " union all select 'sequence ' || sequencename || ' ' || data_type from pg_sequences where schemaname "
      "= 'public'";

} // namespace

void FreshDatabaseTest::SetUp()
{
    DatabaseFixture::SetUp();
    // Skipped or fatally failed base setup leaves no database to clear.
    if (IsSkipped() || HasFatalFailure())
        return;
    // Quicker than a new database, and just as empty.
    exec("set client_min_messages to warning; drop schema public cascade; create schema public");
}

std::string FreshDatabaseTest::scalar(const std::string& sql)
{
    const Rows result = rows(sql);
    // No row, or a row with no column, gives "".
    return result.empty() || result[0].empty() ? std::string() : result[0][0];
}

std::vector<std::string> FreshDatabaseTest::snapshotOf(const std::string& connectString)
{
    std::vector<std::string> lines;
    for (const auto& row : query(connectString, SnapshotQuery))
        lines.push_back(row.at(0));
    // Sorting makes the comparison independent of the order the union returns rows in.
    std::sort(lines.begin(), lines.end());
    return lines;
}

void FreshDatabaseTest::createCurrentSchema()
{
    // Tables first, since the index script creates indexes on them.
    exec(TablesScript);
    exec(IndexesScript);
}

void FreshDatabaseTest::createVersionOneSchema()
{
    exec(versionOneTablesScript());
    exec(versionOneIndexesScript());
    exec("insert into DBVERSION (VERSION) values (1)");
}

void FreshDatabaseTest::createVersionTwoSchema()
{
    exec(versionOneTablesScript());
    exec(versionOneIndexesScript());
    // Added by alter, so the importance columns come last in their tables, as an upgrade leaves
    // them; the indexes keep their version 1 names.
    exec("alter table TASK add TASK_IMPORTANCE double precision;"
         "alter table IMPEDIMENT add IMPEDIMENT_IMPORTANCE double precision;"
         "insert into DBVERSION (VERSION) values (2)");
}

namespace {

// Counts sessions of the current database that wait on a lock. A failed query counts as "not
// blocked", so the caller simply keeps polling until its deadline.
bool anySessionWaitsForALock(PGconn* watcher)
{
    PGresult* waiting = PQexec(watcher,
        "select count(*) from pg_stat_activity where datname = current_database()"
        " and wait_event_type = 'Lock'");
    const bool blocked
        = PQresultStatus(waiting) == PGRES_TUPLES_OK && std::string(PQgetvalue(waiting, 0, 0)) != "0";
    PQclear(waiting);
    return blocked;
}

} // namespace

OtherCopy::OtherCopy(const std::string& connectString, const std::string& statements)
    : m_connection(PQconnectdb(connectString.c_str()))
    , m_connectString(connectString)
{
    EXPECT_EQ(PQstatus(m_connection), CONNECTION_OK) << PQerrorMessage(m_connection);
    // Prefixing "begin; " leaves the transaction open, so these statements hold their locks until
    // the thread commits.
    PGresult* result = PQexec(m_connection, ("begin; " + statements).c_str());
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQresultErrorMessage(result);
    PQclear(result);
    m_committer = std::thread([this] {
        PGconn* watcher = PQconnectdb(m_connectString.c_str());
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polls every 20 ms; if nobody blocks within 10 seconds, the transaction is committed
        // anyway, so the thread always ends.
        while (!anySessionWaitsForALock(watcher) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PQclear(PQexec(m_connection, "commit"));
        PQfinish(watcher);
    });
}

OtherCopy::~OtherCopy()
{
    // The thread uses m_connection, so it must finish before the connection is closed.
    join();
    PQfinish(m_connection);
}

void OtherCopy::join()
{
    // The joinable check lets the destructor call this again after an explicit join.
    if (m_committer.joinable())
        m_committer.join();
}

std::string versionOneTablesScript()
{
    // The tab, spacing and newline must match the table script exactly, or replacedOnce fails the
    // test.
    std::string script = replacedOnce(TablesScript, "\tTASK_IMPORTANCE      double precision,\n", "");
    return replacedOnce(script, "\tIMPEDIMENT_IMPORTANCE double precision,\n", "");
}

std::string versionOneIndexesScript()
{
    std::string script
        = replacedOnce(IndexesScript, "IDX_MILESTONE$MILESTONE_PRODUCT_ID", "IDX_ONE$MILESTONE_PRODUCT_ID");
    script = replacedOnce(script, "IDX_STORYTAG$STORYTAG_STORY_ID", "IDX_ORYTAG$STORYTAG_STORY_ID");
    return replacedOnce(script, "IDX_IMPEDIMENT$IMPEDIMENT_PRODUCT_ID", "IDX_NT$IMPEDIMENT_PRODUCT_ID");
}

} // namespace schematest
