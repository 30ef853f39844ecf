#pragma once

#include <chrono>
#include <memory>

struct pg_conn;

namespace mv {

// Who hears about a statement the server has not answered yet: the program installs
// its "waiting for the database" window; without one a statement simply waits.
class StatementWaitHandler {
public:
    virtual ~StatementWaitHandler() = default;
    // Called on every tick once a statement has waited past the patience; serves the
    // user's events and answers whether the user asked to give the statement up.
    virtual bool waiting() = 0;
    // Called once when a wait that was reported is over.
    virtual void finished() = 0;

protected:
    StatementWaitHandler() = default;
    StatementWaitHandler(const StatementWaitHandler&) = default;
    StatementWaitHandler& operator=(const StatementWaitHandler&) = default;
};

// One handler for the whole program; null removes it. The caller keeps it alive.
void setStatementWaitHandler(StatementWaitHandler* handler);

// The wait of one statement for its connection's socket. Quick answers never reach
// the handler; once the patience is over the handler is asked on every tick, and
// when the user gives up, the statement is cancelled on the server, whose error
// answer then ends the statement as a failed one.
class StatementWait {
public:
    static constexpr std::chrono::milliseconds patience { 500 };
    // How long the server may stay silent once the user gave up. A network that went
    // silent answers neither the statement nor its cancel; past this the connection
    // is taken for lost, so the action ends and the next one connects afresh.
    static constexpr std::chrono::milliseconds cancelGrace { 5000 };

    // What the user's giving up does: cancel the running statement on the server, or
    // only stop waiting (for a connection being made, which has no statement yet).
    enum class OnGivingUp { CancelOnServer, Stop };

    explicit StatementWait(pg_conn* connection, OnGivingUp onGivingUp = OnGivingUp::CancelOnServer);
    ~StatementWait();
    StatementWait(const StatementWait&) = delete;
    StatementWait& operator=(const StatementWait&) = delete;

    // Waits until the socket is ready for the given poll events or a tick has
    // passed; false when the socket cannot be waited on.
    bool waitForSocket(short events);
    bool givenUp() const { return m_givenUp; }

private:
    void tellHandler();
    void cancelOnServer();
    void dropWhenTheServerStaysSilent();
    void settleCancel();
    void dropConnection();

    pg_conn* m_connection;
    OnGivingUp m_onGivingUp;
    bool m_givenUp = false;
    std::chrono::steady_clock::time_point m_started;
    // When the server last sent something (or the user gave up, if later).
    std::chrono::steady_clock::time_point m_lastHeard;
    StatementWaitHandler* m_toldHandler = nullptr;
    // The last cancel request of this wait, shared with the thread that sends it.
    struct CancelRequest;
    std::shared_ptr<CancelRequest> m_cancel;
};

} // namespace mv
