#include "support/TestDatabase.h"

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string quoted(const std::string& v)
{
    std::string out = "'";
    for (char c : v) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    return out + "'";
}

struct ConnCloser {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using Conn = std::unique_ptr<PGconn, ConnCloser>;

PGconn* connect(const std::string& conninfo)
{
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("test database connection failed: " + message);
    }
    return conn;
}

// Runs SQL and gives every row of its result, NULL as the given text; throws on error.
TestDatabase::Rows query(PGconn* conn, const std::string& sql, const char* nullText)
{
    PGresult* res = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(res);
    TestDatabase::Rows rows;
    for (int row = 0; row < PQntuples(res); ++row) {
        std::vector<std::string> values;
        for (int column = 0; column < PQnfields(res); ++column)
            values.emplace_back(PQgetisnull(res, row, column) ? nullText : PQgetvalue(res, row, column));
        rows.push_back(std::move(values));
    }
    const std::string error = PQresultErrorMessage(res);
    PQclear(res);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw std::runtime_error("test SQL failed: " + sql + ": " + error);
    return rows;
}

// Runs SQL on a kept connection, opening it when there is none. A connection some test
// ended (as the loss of a connection is tested) is opened again once: the statement
// died with it or never reached the server.
template <typename Connection>
TestDatabase::Rows queryKept(
    Connection& conn, const std::string& conninfo, const std::string& sql, const char* nullText = "")
{
    if (!conn || PQstatus(conn.get()) == CONNECTION_BAD)
        conn.reset(connect(conninfo));
    try {
        return query(conn.get(), sql, nullText);
    } catch (const std::runtime_error&) {
        if (PQstatus(conn.get()) != CONNECTION_BAD)
            throw;
    }
    conn.reset(connect(conninfo));
    return query(conn.get(), sql, nullText);
}

// The first column of the first row as text ("" for none).
std::string firstValue(const TestDatabase::Rows& rows)
{
    return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

// The test program's one connection to the administration database, for creating and
// dropping databases. It is never destroyed: suites drop their databases from static
// objects that may go after any static of this file.
std::string runOnAdmin(const std::string& sql)
{
    struct Admin {
        std::mutex mutex;
        Conn connection;
    };
    static Admin* const admin = new Admin;
    const std::lock_guard lock(admin->mutex);
    return firstValue(
        queryKept(admin->connection, TestDatabase::connectStringFor(TestDatabase::adminDatabase()), sql));
}

std::string newDatabaseName()
{
    static std::atomic<int> counter { 0 };
    return "mvt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

std::string templateName(const std::string& contents)
{
    std::ostringstream name;
    name << "mvt_template_" << std::hex << std::hash<std::string> {}(contents);
    return name.str();
}

// The template is built under a name of its own and renamed once whole, so that a
// program that dies while filling it leaves nothing another would copy. The lock keeps
// the test programs that start together from building it twice.
std::string ensureTemplate(const std::string& contents, const TestDatabase::Filler& fill)
{
    const std::string name = templateName(contents);
    const std::string lock = "select pg_advisory_lock(hashtext('" + name + "'))";
    const std::string unlock = "select pg_advisory_unlock(hashtext('" + name + "'))";
    runOnAdmin(lock);
    try {
        if (runOnAdmin("select count(*) from pg_database where datname = '" + name + "'") == "0") {
            const std::string building = newDatabaseName();
            runOnAdmin("CREATE DATABASE " + building);
            fill(TestDatabase::connectStringFor(building));
            runOnAdmin("ALTER DATABASE " + building + " RENAME TO " + name);
        }
    } catch (...) {
        runOnAdmin(unlock);
        throw;
    }
    runOnAdmin(unlock);
    return name;
}

} // namespace

void TestDatabase::ConnectionCloser::operator()(pg_conn* connection) const
{
    PQfinish(connection);
}

bool TestDatabase::serverAvailable()
{
    return !env("MARVOLANE_TEST_PGPORT").empty();
}
bool TestDatabase::serverRequired()
{
    return !env("CI").empty() || !env("MARVOLANE_REQUIRE_TEST_DATABASE").empty();
}
std::string TestDatabase::host()
{
    return env("MARVOLANE_TEST_PGHOST");
}
std::string TestDatabase::socketDir()
{
    return env("MARVOLANE_TEST_PGSOCKET");
}
std::string TestDatabase::port()
{
    return env("MARVOLANE_TEST_PGPORT");
}
std::string TestDatabase::user()
{
    return env("MARVOLANE_TEST_PGUSER");
}
std::string TestDatabase::password()
{
    return env("MARVOLANE_TEST_PGPASSWORD");
}
std::string TestDatabase::adminDatabase()
{
    return env("MARVOLANE_TEST_PGDATABASE");
}

std::string TestDatabase::connectStringFor(const std::string& database)
{
    return "host=" + quoted(host()) + " port=" + quoted(port()) + " dbname=" + quoted(database)
        + " user=" + quoted(user()) + " password=" + quoted(password());
}

TestDatabase::TestDatabase()
{
    if (!serverAvailable())
        return;
    m_name = newDatabaseName();
    runOnAdmin("CREATE DATABASE " + m_name);
}

TestDatabase::TestDatabase(const std::string& contents, const Filler& fill)
{
    if (!serverAvailable())
        return;
    const std::string source = ensureTemplate(contents, fill);
    m_name = newDatabaseName();
    runOnAdmin("CREATE DATABASE " + m_name + " TEMPLATE " + source);
}

TestDatabase::~TestDatabase()
{
    if (m_name.empty())
        return;
    m_connection.reset();
    try {
        runOnAdmin("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
    } catch (const std::exception&) {
        // A database left behind dies with the throwaway server.
    }
}

std::string TestDatabase::connectString() const
{
    return connectStringFor(m_name);
}

TestDatabase::Rows TestDatabase::rows(const std::string& sql) const
{
    return queryKept(m_connection, connectString(), sql, "NULL");
}

void TestDatabase::exec(const std::string& sql) const
{
    queryKept(m_connection, connectString(), sql);
}

std::string TestDatabase::scalar(const std::string& sql) const
{
    return firstValue(queryKept(m_connection, connectString(), sql));
}
