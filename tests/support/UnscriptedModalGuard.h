#pragma once

#include <QTimer>

#include <string>

class QWidget;

// While one lives, a modal window that waits for the user and that no living
// ModalScript claims fails the running test at once, naming the window, and is
// ended (cancelled), so the test goes on instead of hanging until a timeout.
class UnscriptedModalGuard {
public:
    UnscriptedModalGuard();
    UnscriptedModalGuard(const UnscriptedModalGuard&) = delete;
    UnscriptedModalGuard& operator=(const UnscriptedModalGuard&) = delete;

    // How a window is named in a failure: its kind, title and, for a message box, its text.
    static std::string describe(const QWidget& window);

private:
    void check();

    QTimer m_timer;
};
