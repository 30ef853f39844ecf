#pragma once

#include "framework/sql/SqlResult.h"

#include <functional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace mv {

// What the server (or this layer) said about a failed statement.
struct SqlError {
    std::string message; // the server's message text, with its detail line when it gave one
    std::string statement; // the statement that failed
    std::string sqlState; // the five-character SQLSTATE, empty when the failure was not the server's

    // The connection failed or could not be made (SQLSTATE class 08), rather than the statement.
    bool isConnectionFailure() const { return sqlState.rfind("08", 0) == 0; }
    // The statement was cancelled, as when the user gave up waiting for it.
    bool isCancelled() const { return sqlState == "57014"; }
};

// One connection to PostgreSQL. It runs statements, keeps the error of a failed
// statement until the error is cleared, and can be the default session that
// every cursor without a session of its own uses.
//
// The error state keeps the first failure since the last clear: inside a
// transaction every later statement fails only because that one did, and it is
// the first that tells the user what went wrong.
class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Connects without blocking the caller's event loop: libpq's polled connect,
    // with serviceEvents called between short waits on the socket. On failure the
    // error state holds libpq's message (which carries the server's).
    bool open(const std::string& connectString, const std::function<void()>& serviceEvents = {});
    // Called from serviceEvents: gives up the connect in progress; open then fails.
    void cancelOpen() { m_openCancelled = true; }
    void close();
    bool isOpen() const;
    // The role the session is connected as.
    std::string user() const;

    static void setDefault(Session* session);
    // The default session; a closed one when none is set, so statements fail cleanly.
    static Session& defaultSession();

    bool wasError() const { return m_hasError; }
    void clearError();
    const std::string& lastError() const { return m_error.message; }
    const std::string& lastErrorStatement() const { return m_error.statement; }
    const std::string& lastSqlState() const { return m_error.sqlState; }
    const SqlError& error() const { return m_error; }

    bool begin();
    // A COMMIT that the server answers with the tag ROLLBACK (the transaction had
    // already failed) is a failed commit and is recorded as an error.
    bool commit();
    // After a lost connection there is nothing left to roll back: the server threw
    // the transaction away with the connection.
    bool rollback();

    // Makes sure a statement can be sent. A connection that was lost is opened again
    // with the same connection string, but never inside a transaction it cut off:
    // that transaction's statements must not go on as if nothing had happened, so
    // they fail until it is rolled back or committed (the commit fails). Records the
    // error and answers false when the statement cannot be sent.
    bool readyFor(const std::string& statement);
    // The connection part of readyFor, for a batch of statements.
    bool ensureConnection(const std::string& statement);
    // Waits for the answer to a statement that was sent, serving the waiting window.
    // False when the connection broke meanwhile.
    bool awaitResult();

    // The number of rows the last statement inserted, updated or deleted.
    int affectedRows() const { return m_affectedRows; }
    // How many times the connection was found broken. A screen compares it across an
    // action: after a loss its lists may no longer show what the server holds.
    int connectionLosses() const { return m_connectionLosses; }

    // Runs one statement. A failure is recorded in the error state and gives an
    // empty result. Text with a NUL character is refused, never cut short.
    SqlResult run(const std::string& statement);
    // Records a failure the way a failed statement does.
    void recordError(SqlError error);

    pg_conn* connection() const { return m_connection; }

    // For measuring tools that replay the program's work through other clients:
    // while a log is set, the text of every statement sent is appended to it.
    void setStatementLog(std::vector<std::string>* log) { m_statementLog = log; }
    void logStatement(const std::string& statement)
    {
        if (m_statementLog)
            m_statementLog->push_back(statement);
    }

private:
    friend class SqlPipeline;

    bool waitForSocket(bool forReading, const std::function<void()>& serviceEvents) const;
    bool reconnect(const std::string& statement);
    // Makes the new connection write values the way this layer reads them. Records the
    // error and answers false when the connection cannot be set so.
    bool fixValueFormats(const std::string& statement);
    struct HostAddresses {
        std::string hosts; // the name once per address, as libpq pairs them
        std::string addresses;
    };
    bool lookUpHost(
        const std::string& connectString, const std::function<void()>& serviceEvents, HostAddresses& target);
    bool openCancelled();
    // Opens the connection again at once, for one that libpq can no longer use as it
    // stands. A transaction open on it is lost with it, as with a lost connection.
    void replaceConnection(const std::string& statement);
    bool takeLastResult(const std::string& statement, SqlResult& last);

    pg_conn* m_connection = nullptr;
    bool m_inTransaction = false;
    // The connection was lost inside the open transaction, or the begin failed: the
    // statements meant for it must not run without it.
    bool m_transactionCut = false;
    bool m_openCancelled = false;
    bool m_hasError = false;
    SqlError m_error;
    int m_affectedRows = 0;
    int m_connectionLosses = 0;
    std::vector<std::string>* m_statementLog = nullptr;
};

// Helpers shared by the session and the pipeline.
namespace sqlerrors {
SqlError notConnected(const std::string& statement);
SqlError nulCharacter(const std::string& statement);
// A statement that failed because the connection went away; keeps what the server or libpq said.
SqlError connectionLost(const SqlError& cause);
SqlError serverUnreachable(const std::string& statement, const std::string& libpqMessage);
// The error of a failed result; the connection's message when there is no result.
SqlError fromResult(const pg_result* result, pg_conn* connection, const std::string& statement);
// Whether a result status counts as success.
bool succeeded(const pg_result* result);
} // namespace sqlerrors

} // namespace mv
