#pragma once

// The story editor's database (two products, a developer "ann" and a non-developer
// "bob") with ways to put stories and tasks in and read them back, and a way to act
// inside the task editors a list or dialog opens, for tests of the task screens.

#include "StoryEditTestFixture.h"

#include "backlog/TaskBrowse.h"
#include "backlog/TaskEdit.h"

#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace tasktest {

using storyedittest::choose;
using storyedittest::RunSteps;

// Acts inside the task editors opened below the host, as a user would: the n-th
// step runs inside the n-th modal run of whichever task editor is open then. A
// step that leaves the editor running ends that run as cancelled, so a test that
// misjudged the flow fails instead of hanging.
class InTaskEditor {
public:
    InTaskEditor(QWidget& host, std::vector<std::function<void(TaskEdit&)>> steps)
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
        TaskEdit* editor = m_host.findChild<TaskEdit*>();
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
    std::vector<std::function<void(TaskEdit&)>> m_steps;
    QTimer m_timer;
    int m_runs = 0;
    int m_unscripted = 0;
    bool m_inStep = false;
};

class TaskTest : public storyedittest::StoryEditTest {
protected:
    // A story of product 1 with its code and name; its sum of task hours NULL.
    int addStory(int code, const std::string& name)
    {
        return StoryEditTest::addStory(
            "STORY_PRODUCT_ID, STORY_CODE, STORY_NAME", "1, " + std::to_string(code) + ", '" + name + "'");
    }
    // A task by SQL; the story's sum is left as it was.
    int addTask(int storyId, const std::string& name, double hours, double importance)
    {
        exec("insert into TASK (TASK_STORY_ID, TASK_NAME, TASK_HOURS_ESTIMATED, TASK_IMPORTANCE, TASK_STATE) "
             "values ("
            + std::to_string(storyId) + ", '" + name + "', " + std::to_string(hours) + ", "
            + std::to_string(importance) + ", 0)");
        return std::stoi(scalar("select max(TASK_ID) from TASK"));
    }
    // A column of the task as text, 'NULL' for NULL.
    std::string task(int id, const std::string& column) const
    {
        return scalar(
            "select coalesce(" + column + "::text, 'NULL') from TASK where TASK_ID = " + std::to_string(id));
    }
    int tasks() const { return count("select * from TASK"); }
    // The story's sum of task hours as text ('NULL' for NULL), as a number reads back.
    std::string storyHours(int storyId) const
    {
        return scalar("select coalesce((STORY_SUM_OF_TASK_HOURS_ESTIMATED::float8)::text, 'NULL') from STORY "
                      "where STORY_ID = "
            + std::to_string(storyId));
    }

    // Types into a field as the user does, replacing what it held.
    static void retype(QWidget& field, const QString& text)
    {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_Delete);
        QTest::keyClicks(&field, text);
    }
    // Names the task, gives it its hours and presses OK.
    static void fillAndSave(TaskEdit& edit, const QString& name, const QString& hours)
    {
        retype(edit.m_name, name);
        retype(edit.m_hours_estimated, hours);
        edit.ok.click();
    }
};

} // namespace tasktest
