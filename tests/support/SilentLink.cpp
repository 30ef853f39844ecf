/*
 * A background thread relays bytes between each accepted loopback connection and a connection of
 * its own to the server, polling in 20 ms ticks. Accepted connections wait in the unanswered list
 * until a passing tick connects them onward. While silent, only the stop pipe and listener are
 * polled, so data sits in the kernel buffers. The pair and unanswered lists belong to the thread
 * until the destructor has joined it; only the silent flag and the accepted count cross threads.
 */
#include "support/SilentLink.h"

#include "support/TcpConnect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>

SilentLink::SilentLink(const std::string& serverHost, const std::string& serverPort)
    : m_serverHost(serverHost)
    , m_serverPort(serverPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed port asks the kernel for a free one, read back by getsockname.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(m_listener, 8) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::pipe2(m_stop, O_CLOEXEC) != 0)
        throw std::runtime_error("the silent link cannot listen");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

SilentLink::~SilentLink()
{
    const char stop = 0;
    // The thread returns only when the stop pipe is readable, so without this byte the join would
    // wait forever.
    if (::write(m_stop[1], &stop, 1) != 1)
        std::terminate();
    m_thread.join();
    for (const Pair& pair : m_pairs) {
        ::close(pair.client);
        ::close(pair.server);
    }
    for (int fd : m_unanswered)
        ::close(fd);
    for (int fd : { m_listener, m_stop[0], m_stop[1] })
        ::close(fd);
}

void SilentLink::serve()
{
    for (;;) {
        std::vector<pollfd> watched { { m_stop[0], POLLIN, 0 }, { m_listener, POLLIN, 0 } };
        // Read once per tick, so the watch list and the pass agree even if the flag flips during
        // poll.
        const bool passing = !m_silent;
        if (passing) {
            answerTheWaiting();
            for (const Pair& pair : m_pairs) {
                watched.push_back({ pair.client, POLLIN, 0 });
                watched.push_back({ pair.server, POLLIN, 0 });
            }
        }
        // A short tick so that going silent takes hold at once.
        if (::poll(watched.data(), watched.size(), 20) < 0)
            continue;
        if (watched[0].revents)
            return;
        if (passing)
            passOn(watched);
        // Accepted after the pass, so that a new connection is watched from the next tick.
        if (watched[1].revents & POLLIN)
            accept();
    }
}

// The watched sockets follow the stop pipe and the listener, two per pair in order.
void SilentLink::passOn(const std::vector<pollfd>& watched)
{
    std::vector<Pair> open;
    for (std::size_t i = 0; i < m_pairs.size(); ++i) {
        const Pair& pair = m_pairs[i];
        // Pairs only grow in answerTheWaiting, before the watch list is built, so the indices
        // match the push order.
        const short fromClient = watched[2 + 2 * i].revents;
        const short fromServer = watched[3 + 2 * i].revents;
        // If the client side ends, the server side is not read; both sockets are closed together.
        const bool ended = ((fromClient & (POLLIN | POLLHUP)) && !forward(pair.client, pair.server))
            || ((fromServer & (POLLIN | POLLHUP)) && !forward(pair.server, pair.client));
        if (ended) {
            ::close(pair.client);
            ::close(pair.server);
        } else {
            open.push_back(pair);
        }
    }
    m_pairs = std::move(open);
}

void SilentLink::accept()
{
    const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    ++m_accepted;
    m_unanswered.push_back(client);
}

// The connections accepted while silent (or since the last tick) reach the server now.
void SilentLink::answerTheWaiting()
{
    for (int client : m_unanswered) {
        // A blocking connect on the serving thread; if it fails the client is closed and sees end
        // of stream.
        const int server = connectTcp(m_serverHost, m_serverPort);
        if (server >= 0)
            m_pairs.push_back({ client, server });
        else
            ::close(client);
    }
    m_unanswered.clear();
}

// False at the end of the stream or on an error; what arrived is passed on whole.
bool SilentLink::forward(int from, int to)
{
    char buffer[65536];
    const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
    if (got <= 0)
        return false;
    for (ssize_t sent = 0; sent < got;) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
        const ssize_t now = ::send(to, buffer + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
        if (now <= 0)
            return false;
        sent += now;
    }
    return true;
}
