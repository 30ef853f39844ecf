#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <memory>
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

Conn connect(const std::string& conninfo)
{
    Conn conn(PQconnectdb(conninfo.c_str()));
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error("test database connection failed: " + std::string(PQerrorMessage(conn.get())));
    return conn;
}

std::string run(const std::string& conninfo, const std::string& sql)
{
    Conn conn = connect(conninfo);
    PGresult* res = PQexec(conn.get(), sql.c_str());
    const ExecStatusType status = PQresultStatus(res);
    std::string value;
    if (status == PGRES_TUPLES_OK && PQntuples(res) > 0 && !PQgetisnull(res, 0, 0))
        value = PQgetvalue(res, 0, 0);
    const std::string error = PQresultErrorMessage(res);
    PQclear(res);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw std::runtime_error("test SQL failed: " + sql + ": " + error);
    return value;
}

} // namespace

bool TestDatabase::serverAvailable() { return !env("MARVOLANE_TEST_PGPORT").empty(); }
std::string TestDatabase::host() { return env("MARVOLANE_TEST_PGHOST"); }
std::string TestDatabase::socketDir() { return env("MARVOLANE_TEST_PGSOCKET"); }
std::string TestDatabase::port() { return env("MARVOLANE_TEST_PGPORT"); }
std::string TestDatabase::user() { return env("MARVOLANE_TEST_PGUSER"); }
std::string TestDatabase::password() { return env("MARVOLANE_TEST_PGPASSWORD"); }
std::string TestDatabase::adminDatabase() { return env("MARVOLANE_TEST_PGDATABASE"); }

std::string TestDatabase::connectStringFor(const std::string& database)
{
    return "host=" + quoted(host()) + " port=" + quoted(port()) + " dbname=" + quoted(database)
        + " user=" + quoted(user()) + " password=" + quoted(password());
}

TestDatabase::TestDatabase()
{
    if (!serverAvailable())
        return;
    static std::atomic<int> counter{0};
    m_name = "mvt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    run(connectStringFor(adminDatabase()), "CREATE DATABASE " + m_name);
}

TestDatabase::~TestDatabase()
{
    if (m_name.empty())
        return;
    try {
        run(connectStringFor(adminDatabase()), "DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
    } catch (const std::exception&) {
        // A database left behind dies with the throwaway server.
    }
}

std::string TestDatabase::connectString() const { return connectStringFor(m_name); }

void TestDatabase::exec(const std::string& sql) const { run(connectString(), sql); }

std::string TestDatabase::scalar(const std::string& sql) const { return run(connectString(), sql); }
