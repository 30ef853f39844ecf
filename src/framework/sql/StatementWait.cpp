#include "framework/sql/StatementWait.h"

#include <libpq-fe.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace mv {

namespace {

StatementWaitHandler* g_handler = nullptr;

// Short enough that the waiting window repaints and answers its Cancel at once.
constexpr int TickMilliseconds = 50;

} // namespace

struct StatementWait::CancelRequest {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;

    bool inFlight()
    {
        const std::lock_guard lock(mutex);
        return !done;
    }
    void finish()
    {
        const std::lock_guard lock(mutex);
        done = true;
        ended.notify_all();
    }
    bool waitFor(std::chrono::milliseconds time)
    {
        std::unique_lock lock(mutex);
        return ended.wait_for(lock, time, [this] { return done; });
    }
};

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
    settleCancel();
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
    if (m_cancel && m_cancel->inFlight())
        return;
    PGcancel* cancel = PQgetCancel(m_connection);
    if (!cancel)
        return;
    m_cancel = std::make_shared<CancelRequest>();
    std::thread([cancel, request = m_cancel] {
        char error[256];
        PQcancel(cancel, error, sizeof error);
        PQfreeCancel(cancel);
        request->finish();
    }).detach();
}

void StatementWait::dropWhenTheServerStaysSilent()
{
    if (std::chrono::steady_clock::now() - m_lastHeard >= cancelGrace)
        dropConnection();
}

// A cancel still on its way when the statement is over would land on whatever
// statement the session runs next. It is waited for while the connection lives;
// one that does not arrive within the grace takes the connection with it. A
// lost connection needs no waiting: the cancel names its server process alone.
void StatementWait::settleCancel()
{
    if (!m_cancel || PQstatus(m_connection) == CONNECTION_BAD)
        return;
    if (!m_cancel->waitFor(cancelGrace))
        dropConnection();
}

// Shutting the socket down (libpq still owns and later closes it) makes libpq's
// next read find the connection closed, so the caller meets an ordinary loss.
void StatementWait::dropConnection()
{
    const int socket = PQsocket(m_connection);
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

} // namespace mv
