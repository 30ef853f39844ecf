#include "framework/sql/StatementWait.h"

#include <libpq-fe.h>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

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
    if (ready > 0 && (descriptor.revents & POLLIN))
        m_lastHeard = std::chrono::steady_clock::now();
    if (std::chrono::steady_clock::now() - m_started >= patience)
        tellHandler();
    if (m_givenUp && m_onGivingUp == OnGivingUp::CancelOnServer)
        dropWhenTheServerStaysSilent();
    return true;
}

void StatementWait::tellHandler()
{
    StatementWaitHandler* handler = m_toldHandler ? m_toldHandler : g_handler;
    if (!handler)
        return;
    m_toldHandler = handler;
    // Asked on every tick, given up or not: the handler serves the user's events.
    if (handler->waiting() && !m_givenUp) {
        m_givenUp = true;
        m_lastHeard = std::chrono::steady_clock::now();
    }
    // Again on every tick once given up: a pipeline has more statements queued
    // behind the one the first cancel ended, and each of them may wait in turn.
    if (m_givenUp && m_onGivingUp == OnGivingUp::CancelOnServer)
        cancelOnServer();
}

// The statement stays ours to finish: the server answers the cancel with the
// statement's error, which the caller reads like any other. The request goes from
// a thread of its own: it opens a connection of its own and waits for the server to
// close it, which a silent network makes last for minutes, and the waiting window
// must keep answering meanwhile. One request at a time; a stuck one ends with the
// process or when its socket is closed.
void StatementWait::cancelOnServer()
{
    if (m_cancelInFlight && m_cancelInFlight->load())
        return;
    PGcancel* cancel = PQgetCancel(m_connection);
    if (!cancel)
        return;
    m_cancelInFlight = std::make_shared<std::atomic<bool>>(true);
    std::thread([cancel, inFlight = m_cancelInFlight] {
        char error[256];
        PQcancel(cancel, error, sizeof error);
        PQfreeCancel(cancel);
        inFlight->store(false);
    }).detach();
}

// Shutting the socket down (libpq still owns and later closes it) makes libpq's
// next read find the connection closed, so the caller meets an ordinary loss.
void StatementWait::dropWhenTheServerStaysSilent()
{
    if (std::chrono::steady_clock::now() - m_lastHeard < cancelGrace)
        return;
    const int socket = PQsocket(m_connection);
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

} // namespace mv
