/*
 * Resolves a host name to numeric addresses on a detached thread, so a caller can wait for a
 * bounded time and give up. The constructor copies the current resolver and shares a Pending
 * record with the thread through a shared_ptr, so the record lives until both are done with it.
 * The thread fills the answer under the mutex and signals. waitFor waits on that signal, and
 * answer is meant to be read once waitFor has returned true.
 */
#include "framework/sql/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace mv {

namespace {

std::string numericAddress(const sockaddr* address, socklen_t length)
{
    char text[NI_MAXHOST];
    if (::getnameinfo(address, length, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0)
        return {};
    return text;
}

HostLookup::Answer systemLookup(const std::string& host)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int failure = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    // On failure the answer holds no addresses, only the system's message for the error code.
    if (failure != 0)
        return { {}, ::gai_strerror(failure) };
    HostLookup::Answer answer;
    for (const addrinfo* each = found; each; each = each->ai_next) {
        std::string address = numericAddress(each->ai_addr, each->ai_addrlen);
        // Each address appears once, in the order the system gave it; entries getnameinfo could
        // not render are skipped.
        if (!address.empty()
            && std::find(answer.addresses.begin(), answer.addresses.end(), address) == answer.addresses.end())
            answer.addresses.push_back(std::move(address));
    }
    ::freeaddrinfo(found);
    return answer;
}

HostLookup::Resolver& resolver()
{
    static HostLookup::Resolver current = systemLookup;
    return current;
}

bool isNumericAddress(const std::string& host)
{
    unsigned char address[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), address) == 1
        || ::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

} // namespace

struct HostLookup::Pending {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    Answer answer;
};

bool HostLookup::needsLookup(const std::string& host)
{
    // No lookup is needed for empty names, names starting with '/' or '@', comma-separated lists,
    // or literal IPv4 and IPv6 addresses.
    return !host.empty() && host.front() != '/' && host.front() != '@' && host.find(',') == std::string::npos
        && !isNumericAddress(host);
}

HostLookup::Resolver HostLookup::setResolver(Resolver replacement)
{
    return std::exchange(resolver(), std::move(replacement));
}

HostLookup::HostLookup(const std::string& host)
    : m_pending(std::make_shared<Pending>())
{
    // Detached: a lookup the user gave up on ends on its own, and nothing waits for it.
    std::thread([pending = m_pending, host, lookUp = resolver()] {
        Answer answer = lookUp(host);
        const std::lock_guard lock(pending->mutex);
        pending->answer = std::move(answer);
        pending->done = true;
        pending->arrived.notify_all();
    }).detach();
}

bool HostLookup::waitFor(int milliseconds) const
{
    std::unique_lock lock(m_pending->mutex);
    return m_pending->arrived.wait_for(
        lock, std::chrono::milliseconds(milliseconds), [this] { return m_pending->done; });
}

const HostLookup::Answer& HostLookup::answer() const
{
    return m_pending->answer;
}

} // namespace mv
