#pragma once

#include "framework/ui/TopWindow.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// Acts inside the editors of one kind opened below a host (a list or a dialog), as
// a user would: the n-th step runs inside the n-th modal run of whichever such
// editor is open then. A step that leaves the editor running ends that run as
// cancelled, so a test that misjudged the flow fails instead of hanging.
template <class Editor> class InChildEditor {
public:
    InChildEditor(QWidget& host, std::vector<std::function<void(Editor&)>> steps)
        : m_host(host)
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
        Editor* editor = m_host.findChild<Editor*>();
        if (!editor || !editor->isRunning() || m_inStep)
            return;
        m_inStep = true;
        const std::size_t index = static_cast<std::size_t>(m_runs++);
        if (index < m_steps.size())
            m_steps[index](*editor);
        else
            ++m_unscripted;
        if (editor->isRunning())
            editor->breakLoop(mv::TopWindow::IdCancel);
        m_inStep = false;
    }

    QWidget& m_host;
    std::vector<std::function<void(Editor&)>> m_steps;
    QTimer m_timer;
    int m_runs = 0;
    int m_unscripted = 0;
    bool m_inStep = false;
};
