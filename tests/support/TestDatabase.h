#pragma once

#include <string>

// A fresh, empty database on the throwaway server that scripts/test starts,
// made for one test suite and dropped when the object goes. The server is
// found through the MARVOLANE_TEST_PG* variables; the program reads none of them.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& name() const { return m_name; }
    // A libpq keyword/value string for this database (TCP, with password).
    std::string connectString() const;
    // Runs SQL on this database through its own connection; fails the test on error.
    void exec(const std::string& sql) const;
    // First column of the first row as text ("" for none or NULL).
    std::string scalar(const std::string& sql) const;

    static bool serverAvailable();
    static std::string host();
    static std::string socketDir();
    static std::string port();
    static std::string user();
    static std::string password();
    static std::string adminDatabase();
    // A connection string for the given database with the test role's credentials.
    static std::string connectStringFor(const std::string& database);

private:
    std::string m_name;
};

// Skips the current test when no test server was started.
#define REQUIRE_TEST_DATABASE()                                                                  \
    do {                                                                                         \
        if (!TestDatabase::serverAvailable())                                                    \
            GTEST_SKIP() << "no test PostgreSQL (run the tests through scripts/test)";          \
    } while (0)
