#pragma once

#include "BenchClock.h"

#include "framework/ui/TopWindow.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>

// Answers the next modal window of a kind that the measured code opens by itself,
// the way a user would once it is on screen: the action runs as soon as the
// window's loop runs, and the window is cancelled if the action left it open.
// The time from the answer's creation until the window was painted and running is
// kept, for the figures that measure an opening.
template <class Window> class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(Window&)> action)
        : m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start(0);
    }

    bool seen() const { return m_openedAfter.has_value(); }
    // Milliseconds from construction until the window ran, painted; nullopt when it never did.
    std::optional<double> openedAfter() const { return m_openedAfter; }

private:
    void poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<Window*>(widget);
            if (!window || !window->isRunning())
                continue;
            // A window not exposed yet paints nothing: the figure waits for the real paint.
            if (!window->windowHandle() || !window->windowHandle()->isExposed())
                return;
            m_timer.stop();
            window->repaint();
            m_openedAfter = m_clock.milliseconds();
            m_action(*window);
            if (window->isRunning())
                window->breakLoop(mv::TopWindow::IdCancel);
            return;
        }
    }

    std::function<void(Window&)> m_action;
    QTimer m_timer;
    BenchClock m_clock;
    std::optional<double> m_openedAfter;
};
