#pragma once

// Notes the connection losses so far; lostSince tells whether the connection broke
// meanwhile, after which a list may show rows other than the server holds (a change
// cut off by the loss was rolled back there, whatever the screen did with it).
class ConnectionLossWatch {
public:
    ConnectionLossWatch();
    bool lostSince() const;

private:
    int m_losses;
};
