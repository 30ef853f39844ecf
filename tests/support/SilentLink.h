#pragma once

#include <atomic>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

// A TCP link between the program and the test server, on a port of its own, that
// can go silent the way a dropped network does: from then on nothing passes in
// either direction and new connections are accepted but never answered, so neither
// the statement nor a cancel request ever hears back. Nothing is closed, as a
// dropped network closes nothing. Healing lets everything through again, the
// connections accepted while silent too, with what they sent meanwhile.
class SilentLink {
public:
    SilentLink(const std::string& serverHost, const std::string& serverPort);
    ~SilentLink();
    SilentLink(const SilentLink&) = delete;
    SilentLink& operator=(const SilentLink&) = delete;

    int port() const { return m_port; }
    // The connections the link has accepted so far, silent or not.
    int accepted() const { return m_accepted; }
    void goSilent() { m_silent = true; }
    void heal() { m_silent = false; }

private:
    struct Pair {
        int client;
        int server;
    };

    void serve();
    void passOn(const std::vector<pollfd>& watched);
    void accept();
    void answerTheWaiting();
    bool forward(int from, int to);

    std::string m_serverHost;
    std::string m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    int m_stop[2] { -1, -1 };
    std::atomic<bool> m_silent { false };
    std::atomic<int> m_accepted { 0 };
    std::vector<Pair> m_pairs;
    std::vector<int> m_unanswered;
    std::thread m_thread;
};
