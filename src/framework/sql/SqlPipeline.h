#pragma once

#include "framework/sql/Session.h"
#include "framework/sql/SqlCursor.h"

#include <string>
#include <vector>

namespace mv {

// What became of one statement of a pipeline.
struct SqlStatementOutcome {
    bool succeeded = false;
    int rowsAffected = 0;
    SqlError error; // empty unless it failed
};

// Sends many statements in one round trip (libpq's pipeline mode) and keeps one
// outcome per statement. The statements have the effect they would have run one
// after another: outside a transaction each commits on its own; inside one, a
// failure fails the rest ("current transaction is aborted", SQLSTATE 25P02) and
// leaves the transaction failed. Failures are recorded in the session in order,
// as one by one execution would have recorded them.
class SqlPipeline {
public:
    // On the default session.
    SqlPipeline();
    explicit SqlPipeline(Session& session);

    SqlPipeline& add(std::string statement);
    template <SqlStatement S> SqlPipeline& add(const S& statement) { return add(statement.text()); }
    std::size_t size() const { return m_statements.size(); }

    // Runs every statement added so far; true when all of them succeeded.
    // The session is back in its normal mode afterwards, also after a failure.
    bool run();
    const std::vector<SqlStatementOutcome>& outcomes() const { return m_outcomes; }
    // The result of a statement that succeeded (the rows of a select), handed over
    // once; empty for a statement that failed. Read it with SqlCursor::open.
    SqlResult takeResult(std::size_t index);

private:
    class Exchange;

    Session* m_session;
    std::vector<std::string> m_statements;
    std::vector<SqlStatementOutcome> m_outcomes;
    std::vector<SqlResult> m_results;
};

} // namespace mv
