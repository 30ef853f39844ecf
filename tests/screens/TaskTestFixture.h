#pragma once

// The story editor's database (two products, a developer "ann" and a non-developer
// "bob") with ways to put stories and tasks in and read them back, and a way to act
// inside the task editors a list or dialog opens, for tests of the task screens.

#include "InChildEditor.h"
#include "StoryEditTestFixture.h"

#include "backlog/TaskBrowse.h"
#include "backlog/TaskEdit.h"

#include <string>

namespace tasktest {

using storyedittest::choose;
using storyedittest::retype;
using storyedittest::RunSteps;

// Acts inside the task editors opened below the host (a task list or a story editor).
using InTaskEditor = InChildEditor<TaskEdit>;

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

    // Names the task, gives it its hours and presses OK.
    static void fillAndSave(TaskEdit& edit, const QString& name, const QString& hours)
    {
        retype(edit.m_name, name);
        retype(edit.m_hours_estimated, hours);
        edit.ok.click();
    }
};

} // namespace tasktest
