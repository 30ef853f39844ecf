#pragma once

#include "support/ModalScript.h"

#include "framework/ui/TopWindow.h"

#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Acts inside the modal runs of windows of one kind, as a user would: the n-th step
// runs inside the n-th run of whichever such window the finder finds running. A step
// that leaves its window running ends that run with the leftover code, so a test that
// misjudged the flow fails instead of hanging. A run beyond the steps fails the test
// at once and is ended the same way, unless the test declared that the user cancels
// such runs; steps that no run came for fail the test when the script ends.
template <class Window> class ScriptedModalRuns : public ModalScript {
public:
    ScriptedModalRuns(std::function<Window*()> find, std::vector<std::function<void(Window&)>> steps,
        int leftoverCode = mv::TopWindow::IdCancel)
        : m_find(std::move(find))
        , m_steps(std::move(steps))
        , m_leftoverCode(leftoverCode)
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start(0);
    }

    ~ScriptedModalRuns() override
    {
        const std::size_t runs = static_cast<std::size_t>(m_runs);
        if (runs < m_steps.size() && !::testing::Test::HasFatalFailure())
            ADD_FAILURE() << "the test scripted " << m_steps.size() << " modal run(s) of "
                          << Window::staticMetaObject.className() << ", but " << runs << " came";
    }

    int runs() const { return m_runs; }
    // Runs beyond the steps are the user giving up: each is ended with the leftover code.
    void cancelFurtherRuns() { m_cancelFurtherRuns = true; }
    // Runs beyond the steps are acted in by this; one it leaves running ends with the leftover code.
    void actInFurtherRuns(std::function<void(Window&)> action)
    {
        m_cancelFurtherRuns = true;
        m_furtherRuns = std::move(action);
    }

    bool claims(const QWidget& window) const override
    {
        if (m_current.data() == &window)
            return true;
        Window* found = m_find();
        return found == &window && found->isRunning();
    }

private:
    void poll()
    {
        Window* window = m_find();
        if (!window || !window->isRunning() || m_current)
            return;
        m_current = window;
        const std::size_t index = static_cast<std::size_t>(m_runs++);
        if (index < m_steps.size())
            m_steps[index](*window);
        else if (m_furtherRuns)
            m_furtherRuns(*window);
        else if (!m_cancelFurtherRuns)
            ADD_FAILURE() << "a modal run the test did not script: " << Window::staticMetaObject.className()
                          << " \"" << window->windowTitle().toStdString() << "\" (run " << m_runs << ", "
                          << m_steps.size() << " scripted)";
        if (m_current && window->isRunning())
            window->breakLoop(m_leftoverCode);
        m_current = nullptr;
    }

    std::function<Window*()> m_find;
    std::vector<std::function<void(Window&)>> m_steps;
    int m_leftoverCode;
    QTimer m_timer;
    int m_runs = 0;
    bool m_cancelFurtherRuns = false;
    std::function<void(Window&)> m_furtherRuns;
    QPointer<Window> m_current;
};
