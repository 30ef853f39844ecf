#pragma once

#include "framework/ui/TopWindow.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// Acts inside the modal runs of windows of one kind, as a user would: the n-th step
// runs inside the n-th run of whichever such window the finder finds running. A
// step that leaves its window running ends that run as cancelled, so a test that
// misjudged the flow fails instead of hanging.
template <class Window> class ScriptedModalRuns {
public:
    ScriptedModalRuns(std::function<Window*()> find, std::vector<std::function<void(Window&)>> steps)
        : m_find(std::move(find))
        , m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start(0);
    }

    int runs() const { return m_runs; }
    int unscriptedRuns() const { return m_unscripted; }

private:
    void poll()
    {
        Window* window = m_find();
        if (!window || !window->isRunning() || m_inStep)
            return;
        m_inStep = true;
        const std::size_t index = static_cast<std::size_t>(m_runs++);
        if (index < m_steps.size())
            m_steps[index](*window);
        else
            ++m_unscripted;
        if (window->isRunning())
            window->breakLoop(mv::TopWindow::IdCancel);
        m_inStep = false;
    }

    std::function<Window*()> m_find;
    std::vector<std::function<void(Window&)>> m_steps;
    QTimer m_timer;
    int m_runs = 0;
    int m_unscripted = 0;
    bool m_inStep = false;
};

// The editors of one kind opened below a host (a list or a dialog).
template <class Editor> class InChildEditor : public ScriptedModalRuns<Editor> {
public:
    InChildEditor(QWidget& host, std::vector<std::function<void(Editor&)>> steps)
        : ScriptedModalRuns<Editor>([&host] { return host.findChild<Editor*>(); }, std::move(steps))
    {
    }
};
