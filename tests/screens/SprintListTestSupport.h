#pragma once

// A database with the program's tables for the sprint list and the burn-down chart,
// the seams of every dialog they may open, and a way to answer a modal window the
// code under test opens by itself.

#include "support/DatabaseFixture.h"
#include "support/ProgramSchema.h"
#include "support/ScriptedModalRuns.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sprinttest {

// The program's tables, with no sprints, stories or tasks when a test starts.
class SprintDatabaseTest : public DatabaseFixture {
protected:
    SprintDatabaseTest()
        : DatabaseFixture(MakeProgramDatabase)
    {
    }

    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("set client_min_messages = warning;"
             "truncate SPRINT, STORY, TASK restart identity;"
             "drop trigger if exists refuse_row on TASK;"
             "drop function if exists refuse_row()");
    }

    // A sprint of product 1 unless said otherwise; dates as 'YYYY-MM-DD' or "null".
    int insertSprint(const std::string& name, const std::string& state, const std::string& start,
        const std::string& demo, const std::string& velocity = "null", int product = 1)
    {
        const auto quoted = [](const std::string& text) { return text == "null" ? text : "'" + text + "'"; };
        exec("insert into SPRINT (SPRINT_PRODUCT_ID, SPRINT_NAME, SPRINT_STATE, SPRINT_DATE_START, "
             "SPRINT_DATE_DEMO, SPRINT_ESTIMATED_VELOCITY) values ("
            + std::to_string(product) + ", " + quoted(name) + ", " + state + ", " + quoted(start) + ", "
            + quoted(demo) + ", " + velocity + ")");
        return std::stoi(scalar("select max(SPRINT_ID) from SPRINT"));
    }

    // A story of the sprint; state 2 is done.
    int insertStory(int sprint, const std::string& points, int state, const std::string& doneDate = "null",
        double importance = 10)
    {
        const std::string done = doneDate == "null" ? doneDate : "'" + doneDate + "'";
        exec("insert into STORY (STORY_PRODUCT_ID, STORY_NAME, STORY_SPRINT_ID, STORY_POINTS, STORY_STATE, "
             "STORY_DATE_DONE, STORY_IMPORTANCE) values (1, 'story', "
            + std::to_string(sprint) + ", " + points + ", " + std::to_string(state) + ", " + done + ", "
            + std::to_string(importance) + ")");
        return std::stoi(scalar("select max(STORY_ID) from STORY"));
    }

    int insertTask(int story, int sprint)
    {
        exec("insert into TASK (TASK_NAME, TASK_STORY_ID, TASK_SPRINT_ID) values ('task', "
            + std::to_string(story) + ", " + std::to_string(sprint) + ")");
        return std::stoi(scalar("select max(TASK_ID) from TASK"));
    }

    // Makes every update of a task fail, as a lock held elsewhere would.
    void refuseTaskUpdates()
    {
        exec("create function refuse_row() returns trigger language plpgsql as $$ begin "
             "raise exception 'task is locked'; end $$;"
             "create trigger refuse_row before update on TASK for each row execute function refuse_row()");
    }
};

// Runs the action inside the next modal run of a window of the given class that the
// code under test opens, then ends that run with the cancel code. A window still
// running when the action returns is ended, so a test never hangs on it.
template <class Window> class NextModalWindow : public ScriptedModalRuns<Window> {
public:
    explicit NextModalWindow(std::function<void(Window&)> action)
        : ScriptedModalRuns<Window>(running, { std::move(action) })
    {
    }

    int seen() const { return this->runs(); }

private:
    static Window* running()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<Window*>(widget);
            if (window && window->isRunning())
                return window;
        }
        return nullptr;
    }
};

} // namespace sprinttest
