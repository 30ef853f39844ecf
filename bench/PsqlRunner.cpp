/*
 * Builds psql command lines for the benchmark's connection and runs each as a child process. One
 * helper, checked, turns a non-zero exit into a failure. commandPeakKiB wraps the same command in
 * /usr/bin/time and reads the peak it writes to a temporary file.
 */
#include "PsqlRunner.h"

#include "BenchFailure.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

PsqlRunner::PsqlRunner(std::string psql, std::string connect)
    : m_psql(std::move(psql))
    , m_connect(std::move(connect))
{
}

std::vector<std::string> PsqlRunner::commandArguments(const std::string& sql) const
{
    // -X skips psqlrc, -At gives unaligned tuples only, and ON_ERROR_STOP makes an SQL error end
    // psql with a non-zero exit.
    return { m_psql, "-X", "-At", "-v", "ON_ERROR_STOP=1", "-d", m_connect, "-c", sql };
}

ChildRun PsqlRunner::command(const std::string& sql) const
{
    return checked(commandArguments(sql));
}

long PsqlRunner::commandPeakKiB(const std::string& sql) const
{
    char path[] = "/tmp/marvolane-bench-time.XXXXXX";
    const int fd = mkstemp(path);
    Require(fd >= 0, "no temporary file for /usr/bin/time");
    // Only the unique name is needed; /usr/bin/time writes the file itself.
    close(fd);
    // %M is the maximum resident set size in KiB.
    std::vector<std::string> argv { "/usr/bin/time", "-f", "%M", "-o", path };
    for (std::string& argument : commandArguments(sql))
        argv.push_back(std::move(argument));
    checked(argv);
    long peak = -1;
    std::ifstream(path) >> peak;
    std::remove(path);
    // Both an unreadable file, which leaves -1, and a peak of 0 fail here.
    Require(peak > 0, "/usr/bin/time gave no peak for psql");
    return peak;
}

ChildRun PsqlRunner::script(const std::string& path) const
{
    return checked({ m_psql, "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", m_connect, "-f", path });
}

ChildRun PsqlRunner::checked(const std::vector<std::string>& argv) const
{
    ChildRun run = RunChild(argv);
    Require(run.exitCode == 0, "psql failed (exit code " + std::to_string(run.exitCode) + ")");
    return run;
}
