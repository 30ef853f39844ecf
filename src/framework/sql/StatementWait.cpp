#include "framework/sql/StatementWait.h"

#include <libpq-fe.h>

#include <cerrno>
#include <poll.h>

namespace mv {

namespace {

StatementWaitHandler* g_handler = nullptr;

// Short enough that the waiting window repaints and answers its Cancel at once.
constexpr int TickMilliseconds = 50;

} // namespace

void setStatementWaitHandler(StatementWaitHandler* handler)
{
    g_handler = handler;
}

StatementWait::StatementWait(pg_conn* connection, OnGivingUp onGivingUp)
    : m_connection(connection)
    , m_onGivingUp(onGivingUp)
    , m_started(std::chrono::steady_clock::now())
{
}

StatementWait::~StatementWait()
{
    if (m_toldHandler)
        m_toldHandler->finished();
}

bool StatementWait::waitForSocket(short events)
{
    pollfd descriptor { PQsocket(m_connection), events, 0 };
    if (descriptor.fd < 0)
        return false;
    const int ready = ::poll(&descriptor, 1, TickMilliseconds);
    if (ready < 0 && errno != EINTR)
        return false;
    if (std::chrono::steady_clock::now() - m_started >= patience)
        tellHandler();
    return true;
}

void StatementWait::tellHandler()
{
    StatementWaitHandler* handler = m_toldHandler ? m_toldHandler : g_handler;
    if (!handler)
        return;
    m_toldHandler = handler;
    m_givenUp = handler->waiting() || m_givenUp;
    // Again on every tick once given up: a pipeline has more statements queued
    // behind the one the first cancel ended, and each of them may wait in turn.
    if (m_givenUp && m_onGivingUp == OnGivingUp::CancelOnServer)
        cancelOnServer();
}

// The statement stays ours to finish: the server answers the cancel with the
// statement's error, which the caller reads like any other.
void StatementWait::cancelOnServer()
{
    PGcancel* cancel = PQgetCancel(m_connection);
    if (!cancel)
        return;
    char error[256];
    PQcancel(cancel, error, sizeof error);
    PQfreeCancel(cancel);
}

} // namespace mv
