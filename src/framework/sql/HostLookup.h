#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mv {

// The addresses of a server's host name, looked up on a thread of its own. The
// system's lookup blocks for as long as an unreachable name server makes it, and
// libpq would make it inside the polled connect, so the connecting window would
// freeze and its Cancel go unheard. Looked up first, the addresses are handed to
// libpq, which then connects without a lookup of its own.
class HostLookup {
public:
    struct Answer {
        std::vector<std::string> addresses; // numeric, in the order the system gave them
        std::string error; // the system's reason when there are none
    };
    using Resolver = std::function<Answer(const std::string& host)>;

    // Whether libpq would look this host up: a single name, not an address, not a
    // socket folder, not a list of hosts.
    static bool needsLookup(const std::string& host);
    // Replaces the system's lookup (for tests); returns the one it replaced.
    static Resolver setResolver(Resolver resolver);

    explicit HostLookup(const std::string& host);
    ~HostLookup() = default;
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // Waits at most the given time for the answer; true once it is there.
    bool waitFor(int milliseconds) const;
    // The answer; only once waitFor said it is there.
    const Answer& answer() const;

private:
    struct Pending;
    // Shared with the thread, which may outlive this object when the caller gives up.
    std::shared_ptr<Pending> m_pending;
};

} // namespace mv
