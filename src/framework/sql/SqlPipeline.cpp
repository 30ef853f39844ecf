#include "framework/sql/SqlPipeline.h"

#include "framework/sql/StatementWait.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <poll.h>

namespace mv {

// One run of the pipeline over the wire. Sending and reading are interleaved on a
// non-blocking connection: with thousands of statements the server's answers
// would otherwise fill the socket while we still write, and both sides would wait
// for each other forever.
//
// Outside a transaction block every statement gets a sync point of its own, so
// each one commits on its own as it would when run alone. Inside a block one sync
// point at the end is enough and much faster: after a failure the server skips
// the rest, which leaves the block failed exactly as running them one by one would.
class SqlPipeline::Exchange {
public:
    Exchange(PGconn* connection, const std::vector<std::string>& statements,
        std::vector<SqlStatementOutcome>& outcomes, std::vector<SqlResult>& results)
        : m_connection(connection)
        , m_statements(statements)
        , m_outcomes(outcomes)
        , m_results(results)
        , m_answered(statements.size(), false)
        , m_syncEach(PQtransactionStatus(connection) != PQTRANS_INTRANS)
    {
    }

    // False when the connection could not be brought back to the mode every other
    // statement expects; libpq's reason is then in its error message.
    bool run()
    {
        if (PQenterPipelineMode(m_connection) != 1) {
            failUnanswered();
            return true;
        }
        const bool intact = PQsetnonblocking(m_connection, 1) == 0 && sendAll() && receiveRest();
        if (!intact)
            failUnanswered();
        const bool left = PQexitPipelineMode(m_connection) == 1 || collectLeftovers();
        return PQsetnonblocking(m_connection, 0) == 0 && left;
    }

private:
    // libpq keeps the pipeline until every answer of an exchange cut short has been
    // taken. A sync point makes the server send what it holds back for one; what
    // arrives is thrown away, the statements are failed already.
    bool collectLeftovers()
    {
        if (PQstatus(m_connection) == CONNECTION_BAD || PQsetnonblocking(m_connection, 0) != 0
            || PQpipelineSync(m_connection) != 1)
            return false;
        while (PQexitPipelineMode(m_connection) != 1) {
            while (PQisBusy(m_connection))
                if (!m_wait.waitForSocket(POLLIN) || !PQconsumeInput(m_connection))
                    return false;
            PGresult* result = PQgetResult(m_connection);
            if (!result && PQstatus(m_connection) == CONNECTION_BAD)
                return false;
            PQclear(result);
        }
        return true;
    }

    bool sendAll()
    {
        for (std::size_t i = 0; i < m_statements.size(); ++i) {
            if (m_wait.givenUp()) {
                // The user gave up: the rest is never sent, and what is on its way
                // is cancelled and collected, so the connection leaves pipeline mode clean.
                for (std::size_t rest = i; rest < m_statements.size(); ++rest)
                    answer(rest,
                        { false, 0,
                            { "canceling statement due to user request", m_statements[rest], "57014" } });
                break;
            }
            if (m_statements[i].find('\0') != std::string::npos) {
                answer(i, { false, 0, sqlerrors::nulCharacter(m_statements[i]) });
                continue;
            }
            if (!PQsendQueryParams(
                    m_connection, m_statements[i].c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0))
                return false;
            m_sent.push_back(i);
            if (m_syncEach && !sync())
                return false;
            if (!exchange(false))
                return false;
        }
        return m_syncEach || m_sent.empty() || sync();
    }

    bool sync()
    {
        ++m_syncsSent;
        return PQpipelineSync(m_connection) == 1;
    }

    bool receiveRest()
    {
        while (outstanding())
            if (!exchange(true))
                return false;
        return true;
    }

    bool outstanding() const { return m_taken < m_sent.size() || m_syncsReceived < m_syncsSent; }

    // Pushes out what is queued, reads what has arrived, and takes the results.
    // When asked to wait (or when the socket will take no more), it waits for
    // the socket first.
    bool exchange(bool wait)
    {
        const int flushed = PQflush(m_connection);
        if (flushed < 0)
            return false;
        if (wait || flushed == 1) {
            if (!m_wait.waitForSocket(static_cast<short>(POLLIN | (flushed == 1 ? POLLOUT : 0))))
                return false;
        }
        if (!PQconsumeInput(m_connection))
            return false;
        takeResults();
        return true;
    }

    // Per statement libpq hands out its result, then a null; a sync point gives a
    // result of its own, with no null after it.
    void takeResults()
    {
        while (outstanding() && !PQisBusy(m_connection)) {
            PGresult* result = PQgetResult(m_connection);
            if (!result) {
                if (!m_resultTaken)
                    return; // nothing more has arrived yet
                m_resultTaken = false;
                ++m_taken;
                continue;
            }
            if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
                ++m_syncsReceived;
            } else if (!m_resultTaken) {
                m_resultTaken = true;
                if (take(m_sent[m_taken], result))
                    continue;
            }
            PQclear(result);
        }
    }

    // True when the result was kept for the caller.
    bool take(std::size_t index, PGresult* result)
    {
        const std::string& statement = m_statements[index];
        if (sqlerrors::succeeded(result)) {
            answer(index, { true, std::atoi(PQcmdTuples(result)), {} });
            m_results[index] = SqlResult(result);
            return true;
        }
        if (PQresultStatus(result) == PGRES_PIPELINE_ABORTED)
            answer(index,
                { false, 0,
                    { "current transaction is aborted, commands ignored until end of transaction block",
                        statement, "25P02" } });
        else
            answer(index, { false, 0, sqlerrors::fromResult(result, m_connection, statement) });
        return false;
    }

    void answer(std::size_t index, SqlStatementOutcome outcome)
    {
        m_outcomes[index] = std::move(outcome);
        m_answered[index] = true;
    }

    // A broken connection leaves the statements it did not answer failed with its message.
    void failUnanswered()
    {
        for (std::size_t i = 0; i < m_statements.size(); ++i)
            if (!m_answered[i])
                answer(i, { false, 0, sqlerrors::fromResult(nullptr, m_connection, m_statements[i]) });
    }

    PGconn* m_connection;
    StatementWait m_wait { m_connection };
    const std::vector<std::string>& m_statements;
    std::vector<SqlStatementOutcome>& m_outcomes;
    std::vector<SqlResult>& m_results;
    std::vector<bool> m_answered;
    const bool m_syncEach;
    std::vector<std::size_t> m_sent; // statement index of each query sent, in order
    std::size_t m_taken = 0; // queries whose results are complete
    bool m_resultTaken = false; // the current query's result has been taken
    int m_syncsSent = 0;
    int m_syncsReceived = 0;
};

SqlPipeline::SqlPipeline()
    : SqlPipeline(Session::defaultSession())
{
}

SqlPipeline::SqlPipeline(Session& session)
    : m_session(&session)
{
}

SqlPipeline& SqlPipeline::add(std::string statement)
{
    m_statements.push_back(std::move(statement));
    return *this;
}

bool SqlPipeline::run()
{
    m_outcomes.assign(m_statements.size(), {});
    m_results.clear();
    m_results.resize(m_statements.size());
    bool woundUp = true;
    if (!m_session->connection()) {
        for (std::size_t i = 0; i < m_statements.size(); ++i)
            m_outcomes[i].error = sqlerrors::notConnected(m_statements[i]);
    } else if (!m_statements.empty()) {
        for (const std::string& statement : m_statements)
            m_session->logStatement(statement);
        if (m_session->ensureConnection(m_statements.front()))
            woundUp = Exchange(m_session->connection(), m_statements, m_outcomes, m_results).run();
        else
            for (std::size_t i = 0; i < m_statements.size(); ++i)
                m_outcomes[i].error = { m_session->lastError(), m_statements[i], m_session->lastSqlState() };
    }
    bool allSucceeded = true;
    for (const SqlStatementOutcome& outcome : m_outcomes) {
        if (!outcome.succeeded) {
            m_session->recordError(outcome.error);
            allSucceeded = false;
        }
    }
    if (!woundUp) {
        // Left as it is, the connection would refuse every statement after this one.
        m_session->recordError(sqlerrors::fromResult(nullptr, m_session->connection(), m_statements.back()));
        m_session->replaceConnection(m_statements.front());
        allSucceeded = false;
    }
    m_session->m_affectedRows = m_outcomes.empty() ? 0 : m_outcomes.back().rowsAffected;
    return allSucceeded;
}

SqlResult SqlPipeline::takeResult(std::size_t index)
{
    return index < m_results.size() ? std::move(m_results[index]) : SqlResult();
}

} // namespace mv
