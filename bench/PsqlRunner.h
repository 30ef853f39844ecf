#pragma once

#include "ChildProcess.h"

#include <string>

// psql on the benchmark's database, its output thrown away: the same work as the
// program's, done by the plain client. Every call starts psql afresh, as
// "psql -c" from a shell would; an exit code other than 0 is a BenchFailure.
class PsqlRunner {
public:
    PsqlRunner(std::string psql, std::string connect);

    // psql -X -At -c SQL
    ChildRun command(const std::string& sql) const;
    // The resident peak of psql -X -At -c SQL in KiB, read by /usr/bin/time: a child
    // spawned straight from this process would be charged this process's own peak,
    // as the kernel counts the memory a spawned child starts out sharing.
    long commandPeakKiB(const std::string& sql) const;
    // psql -X -q -v ON_ERROR_STOP=1 -f PATH: statement by statement, each awaited.
    ChildRun script(const std::string& path) const;

private:
    std::vector<std::string> commandArguments(const std::string& sql) const;
    ChildRun checked(const std::vector<std::string>& argv) const;

    std::string m_psql;
    std::string m_connect;
};
