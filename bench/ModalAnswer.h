#pragma once

#include "BenchClock.h"

#include "framework/ui/TopWindow.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

// Answers the next modal window of a kind that the measured code opens by itself,
// the way a user would once it is on screen: the action runs as soon as the
// window's loop runs and its first paint is done, and the window is cancelled if
// the action left it open. The time from the answer's creation until the end of
// that first paint is kept, for the figures that measure an opening.
template <class Window> class ModalAnswer : private QObject {
public:
    explicit ModalAnswer(std::function<void(Window&)> action)
        : m_action(std::move(action))
    {
        // Paints are seen as they are handed out; the poll runs after the one that
        // painted, so the time it takes includes the paint and its flush to the screen.
        qApp->installEventFilter(this);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start(0);
    }
    ~ModalAnswer() override { qApp->removeEventFilter(this); }

    bool seen() const { return m_openedAfter.has_value(); }
    // Milliseconds from construction until the window ran, painted; nullopt when it never did.
    std::optional<double> openedAfter() const { return m_openedAfter; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && qobject_cast<Window*>(static_cast<QWidget*>(watched)->window()))
            m_painted = true;
        return false;
    }

    void poll()
    {
        if (!m_painted)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<Window*>(widget);
            if (!window || !window->isRunning())
                continue;
            m_timer.stop();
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
    bool m_painted = false;
    std::optional<double> m_openedAfter;
};
