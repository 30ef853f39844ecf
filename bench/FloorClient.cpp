/*
 * Keeps its own libpq connection and times the same statements the program sent, with the least
 * client work. select runs one statement, and sequential sends one statement per round trip.
 * pipelined sends them all in pipeline mode. The transactional methods wrap the statements in
 * BEGIN and then COMMIT or ROLLBACK. Every statement goes through run or sendAndReadAll, which
 * read every result cell and throw BenchFailure on the first error. The pipeline leaves blocking,
 * non-pipelined mode restored for the next call.
 */
#include "FloorClient.h"

#include "BenchClock.h"
#include "BenchFailure.h"

#include <libpq-fe.h>

#include <poll.h>

namespace {

PGconn* connectOrThrow(const std::string& connect)
{
    PGconn* connection = PQconnectdb(connect.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(connection);
        // The connection is released before the throw, since libpq allocates it even when
        // connecting fails.
        PQfinish(connection);
        throw BenchFailure("floor client: cannot connect: " + message);
    }
    return connection;
}

bool succeeded(const PGresult* result)
{
    const ExecStatusType status = PQresultStatus(result);
    // A pipeline's sync result counts as success, so sendAndReadAll can use the same test.
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_PIPELINE_SYNC;
}

// Reads every cell, so the floor pays for what a client must at least look at.
std::size_t touchAll(const PGresult* result)
{
    std::size_t seen = 0;
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            seen += static_cast<std::size_t>(PQgetlength(result, row, column))
                + (PQgetisnull(result, row, column) ? 1 : 0)
                + static_cast<unsigned char>(*PQgetvalue(result, row, column));
    return seen;
}

} // namespace

FloorClient::FloorClient(const std::string& connect)
    : m_connect(connect)
    , m_connection(connectOrThrow(connect))
{
    // This runs through the same path as every timed statement, so a failure here also throws out
    // of the constructor.
    run("SET CLIENT_ENCODING TO 'utf8'");
}

FloorClient::~FloorClient()
{
    PQfinish(m_connection);
}

void FloorClient::run(const std::string& sql)
{
    PGresult* result = PQexec(m_connection, sql.c_str());
    const bool ok = succeeded(result);
    // Results are read even when they report an error, and the message is taken from the
    // connection after the result is freed.
    touchAll(result);
    PQclear(result);
    if (!ok)
        throw BenchFailure(
            "floor client: " + std::string(PQerrorMessage(m_connection)) + " in: " + sql.substr(0, 200));
}

double FloorClient::select(const std::string& sql)
{
    const BenchClock clock;
    run(sql);
    return clock.milliseconds();
}

double FloorClient::sequential(const std::vector<std::string>& statements, bool commit)
{
    const BenchClock clock;
    // BEGIN and the closing statement fall inside the timing, as the program's own transaction
    // would.
    run("BEGIN");
    for (const std::string& statement : statements)
        run(statement);
    // Passing false rolls back, so repeated runs leave the data as it was.
    run(commit ? "COMMIT" : "ROLLBACK");
    return clock.milliseconds();
}

double FloorClient::pipelined(const std::vector<std::string>& statements, bool commit)
{
    const BenchClock clock;
    run("BEGIN");
    sendAndReadAll(statements);
    run(commit ? "COMMIT" : "ROLLBACK");
    return clock.milliseconds();
}

// Sending and reading interleave: thousands of answers would otherwise fill the
// socket while we still write, and both ends would wait for each other.
void FloorClient::sendAndReadAll(const std::vector<std::string>& statements)
{
    // An empty list needs no pipeline, and pipelined then times only BEGIN and its end.
    if (statements.empty())
        return;
    Require(PQenterPipelineMode(m_connection) == 1, "floor client: no pipeline mode");
    // Non-blocking mode makes PQflush report data left to write instead of waiting, which lets the
    // loop read between sends.
    PQsetnonblocking(m_connection, 1);
    std::size_t sent = 0;
    bool synced = false;
    bool syncSeen = false;
    bool inResult = false;
    std::string failure;
    while (!syncSeen) {
        // Each pass sends at most one statement, and after the last one sends the sync a single
        // time.
        if (sent < statements.size()) {
            Require(PQsendQueryParams(
                        m_connection, statements[sent].c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0)
                    == 1,
                "floor client: send failed");
            ++sent;
        } else if (!synced) {
            Require(PQpipelineSync(m_connection) == 1, "floor client: sync failed");
            synced = true;
        }
        const int flushed = PQflush(m_connection);
        Require(flushed >= 0, "floor client: flush failed");
        // The loop waits only when it has nothing else to do: once everything is sent, or when
        // unsent data remains, in which case it also wakes for writability.
        if (synced || flushed == 1) {
            pollfd socket { PQsocket(m_connection), static_cast<short>(POLLIN | (flushed == 1 ? POLLOUT : 0)),
                0 };
            poll(&socket, 1, -1);
        }
        Require(PQconsumeInput(m_connection) == 1, "floor client: read failed");
        // Per statement libpq hands out its result and then a null; the sync point
        // gives a result of its own with no null after it.
        while (!syncSeen && !PQisBusy(m_connection)) {
            PGresult* result = PQgetResult(m_connection);
            if (!result) {
                // A null before any result of a statement means no more has arrived yet. A null
                // after one ends that statement, and reading continues.
                if (!inResult)
                    break; // nothing more has arrived yet
                inResult = false;
                continue;
            }
            if (PQresultStatus(result) == PGRES_PIPELINE_SYNC)
                syncSeen = true;
            else
                inResult = true;
            // Only the first error is kept. After an error libpq aborts the remaining statements
            // up to the sync, and their results would hide its cause.
            if (!succeeded(result) && failure.empty())
                failure = PQresultErrorMessage(result);
            touchAll(result);
            PQclear(result);
        }
    }
    // Pipeline and blocking mode are restored before the error check, so the BEGIN's closing
    // statement and later calls run normally.
    PQexitPipelineMode(m_connection);
    PQsetnonblocking(m_connection, 0);
    Require(failure.empty(), "floor client: " + failure);
}

double FloorClient::connectTime(const std::string& connect)
{
    const BenchClock clock;
    // The client is destroyed only after the time is read, so the time covers the connect and the
    // encoding statement but not PQfinish.
    const FloorClient client(connect);
    return clock.milliseconds();
}
