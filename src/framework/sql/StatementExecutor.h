#pragma once

#include <string>

namespace mv {

class Session;

// Runs one statement of a script; false stops the script.
class StatementExecutor {
public:
    virtual ~StatementExecutor() = default;
    virtual bool execute(const std::string& statement) = 0;
};

// The standard executor: sends each statement on its session and always goes on.
// A failure stays recorded in the session until its error is cleared, so a caller
// running a script inside a transaction finds it at its commit.
class SessionStatementExecutor : public StatementExecutor {
public:
    explicit SessionStatementExecutor(Session& session)
        : m_session(session)
    {
    }
    bool execute(const std::string& statement) override;

private:
    Session& m_session;
};

} // namespace mv
