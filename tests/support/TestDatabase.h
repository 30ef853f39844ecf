#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;

// A fresh database on the throwaway server that scripts/test starts, made for one
// test suite and dropped when the object goes. The server is found through the
// MARVOLANE_TEST_PG* variables; the program reads none of them.
//
// Connecting costs far more than a statement (TCP and a password exchange), so the
// object keeps one connection of its own for exec() and scalar(), and one per test
// program serves the creating and dropping of databases.
class TestDatabase {
public:
    // Fills a template database through the given connection string; throws on failure.
    using Filler = std::function<void(const std::string& connectString)>;
    using Rows = std::vector<std::vector<std::string>>;

    // An empty database.
    TestDatabase();
    // A copy of a template database that `fill` makes once per server and every test
    // program shares. `contents` names what fill puts in (the scripts it runs, say):
    // a template is only ever reused for the same contents.
    TestDatabase(const std::string& contents, const Filler& fill);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& name() const { return m_name; }
    // A libpq keyword/value string for this database (TCP, with password).
    std::string connectString() const;
    // Runs SQL on this database through the object's own connection (another user to
    // the program's session); throws on error. Settings made with SET stay for later calls.
    void exec(const std::string& sql) const;
    // First column of the first row as text ("" for none or NULL).
    std::string scalar(const std::string& sql) const;
    // Every row, NULL as "NULL".
    Rows rows(const std::string& sql) const;

    static bool serverAvailable();
    // The tests must not skip for want of a server: in CI (CI or
    // MARVOLANE_REQUIRE_TEST_DATABASE set) a missing server is a failure.
    static bool serverRequired();
    static std::string host();
    static std::string socketDir();
    static std::string port();
    static std::string user();
    static std::string password();
    static std::string adminDatabase();
    // A connection string for the given database with the test role's credentials.
    static std::string connectStringFor(const std::string& database);

private:
    struct ConnectionCloser {
        void operator()(pg_conn* connection) const;
    };

    std::string m_name;
    mutable std::unique_ptr<pg_conn, ConnectionCloser> m_connection;
};

// Skips the current test when no test server was started, or fails it where one must be.
#define REQUIRE_TEST_DATABASE()                                                                              \
    do {                                                                                                     \
        if (!TestDatabase::serverAvailable()) {                                                              \
            if (TestDatabase::serverRequired())                                                              \
                GTEST_FAIL() << "no test PostgreSQL, and CI needs the database tests to run";                \
            GTEST_SKIP() << "no test PostgreSQL (run the tests through scripts/test)";                       \
        }                                                                                                    \
    } while (0)
