/*
 * Tests the task editor dialog and its hours spin field against the fixture's database. Each
 * dialog case lists the actions a user would take inside the modal run in a RunSteps, then opens
 * the dialog with Add or Edit. After the dialog returns, the case reads the TASK and STORY rows
 * back as text and checks the prompts shown. The cases cover a new task's starting values, rolling
 * the hours up into the story, refused input, the closed date, a lost connection, rows deleted
 * meanwhile and a rolled-back insert.
 */
#include "TaskTestFixture.h"

#include "db/SchemaIds.h"
#include "framework/core/Qtf.h"
#include "support/OtherUser.h"

#include <libpq-fe.h>

using namespace mv;
using namespace Qt::StringLiterals;
using namespace tasktest;

namespace {

// The whole warning Edit shows when the task's row cannot be read; compared entire against the
// prompts shown.
const QString GoneWarning = u"Unable to load data from database.&Maybe it is deleted by an other user."_s;

// An empty estimate is accepted, and stepping starts from 0 and stops at 0: 1 stepped by -5 gives
// 0, not -4. A typed fraction is kept, so 2.5 steps to 3.5, and negative or non-numeric text is
// refused with its own reason.
TEST(EditDoubleSpinTest, StepsByOneNeverBelowZeroAndMayBeEmpty)
{
    mv::EditDoubleSpin hours;
    hours.setData(Value(NullDouble));
    EXPECT_TRUE(hours.getData().isNull());
    EXPECT_TRUE(hours.acceptCheck()) << "no estimate is a valid estimate";
    hours.stepBy(1);
    EXPECT_EQ(hours.getData(), Value(0.0)) << "stepping an empty field starts from 0";
    hours.stepBy(1);
    EXPECT_EQ(hours.getData(), Value(1.0));
    hours.stepBy(-5);
    EXPECT_EQ(hours.getData(), Value(0.0));
    hours.setData(Value(2.5));
    hours.stepBy(1);
    EXPECT_EQ(hours.getData(), Value(3.5)) << "a typed fraction is kept while stepping";
    // Typed text is judged by acceptCheck, not by setText, and the refusal names the range with
    // the field's default upper bound as printed.
    hours.setText(u"-1"_s);
    EXPECT_FALSE(hours.acceptCheck());
    EXPECT_EQ(hours.refusalReason(), u"Number must be between 0 and 1e+307."_s);
    hours.setText(u"two"_s);
    EXPECT_FALSE(hours.acceptCheck());
    EXPECT_EQ(hours.refusalReason(), u"Invalid number."_s);
}

// With a maximum of 10, the text 10.5 is refused and the data reads null rather than a clamped 10;
// 9.5 stepped by 1 stops at 10, not 10.5.
TEST(EditDoubleSpinTest, AMaximumRefusesWhatLiesAboveAndStopsTheSteps)
{
    mv::EditDoubleSpin hours;
    hours.setMaximum(10);
    hours.setText(u"10.5"_s);
    EXPECT_FALSE(hours.acceptCheck());
    EXPECT_TRUE(hours.getData().isNull());
    EXPECT_EQ(hours.refusalReason(), u"Number must be between 0 and 10."_s);
    hours.setData(Value(9.5));
    hours.stepBy(1);
    EXPECT_EQ(hours.getData(), Value(10.0)) << "a step stops at the maximum";
    EXPECT_TRUE(hours.acceptCheck());
}

TEST_F(TaskTest, ANewTaskStartsFromTheStoryAndTheLogin)
{
    // A null assignee means the login's own id is expected; the text "NULL" means the column stays
    // null. In the fixture, ann is a developer and is given the task, while bob is not and leaves
    // it unassigned.
    struct Case {
        const char* login;
        const char* assignee; // as the row keeps it
    };
    const int story = addStory(7, "Login page");
    for (const Case& c : { Case { "ann", nullptr }, Case { "bob", "NULL" } }) {
        SCOPED_TRACE(c.login);
        loginAs(c.login);
        TaskEdit edit;
        edit.SetStoryId(story);
        QString header;
        QString hours;
        Value state;
        // The step runs inside the modal run of Add, so it captures what the new form shows before
        // a name is typed and OK is pressed.
        RunSteps steps(edit, { [&] {
            header = edit.m_story_code.text() + u' ' + edit.m_story_name.text();
            hours = edit.m_hours_estimated.text();
            state = edit.m_state.getData();
            retype(edit.m_name, u"Write the form"_s);
            edit.ok.click();
        } });
        // Add takes the importance (30 here, read back from TASK_IMPORTANCE) and returns the new
        // id, or null when the dialog ends without a save.
        const Value id = edit.Add(30);
        ASSERT_FALSE(id.isNull());
        EXPECT_EQ(edit.windowTitle(), u"Add Task"_s);
        EXPECT_EQ(header, u"7 Login page"_s);
        EXPECT_EQ(hours, u"0"_s);
        EXPECT_EQ(state, Value(0));
        const int task = id.toInt();
        const std::string me = std::to_string(loginId(c.login));
        // task() reads columns back as text, so ids are compared as their decimal strings.
        EXPECT_EQ(this->task(task, "TASK_CREATED_LOGIN_ID"), me);
        EXPECT_EQ(this->task(task, "TASK_ASSIGNED_LOGIN_ID"), c.assignee ? std::string(c.assignee) : me);
        EXPECT_EQ(this->task(task, "TASK_STORY_ID"), std::to_string(story));
        EXPECT_EQ(this->task(task, "TASK_IMPORTANCE"), "30");
        EXPECT_EQ(this->task(task, "TASK_STATE"), "0");
        // A new task starts in state 0 and in no sprint.
        EXPECT_EQ(this->task(task, "TASK_SPRINT_ID"), "NULL");
    }
}

// The two tasks inserted by SQL leave the story's sum untouched. Adding a 3-hour task through the
// dialog rolls up the whole sum, 2+5+3 = 10, and editing that task to 4 gives 2+5+4 = 11.
TEST_F(TaskTest, SavesRollTheHoursUpIntoTheStoryAndOkWithoutChangeWritesNothing)
{
    const int story = addStory(1, "Checkout");
    addTask(story, "two", 2, 20);
    addTask(story, "five", 5, 10);
    TaskEdit add;
    add.SetStoryId(story);
    RunSteps adding(add, { [&] { fillAndSave(add, u"three"_s, u"3"_s); } });
    const Value id = add.Add(30);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(storyHours(story), "10");

    TaskEdit edit;
    RunSteps editing(edit, { [&] { fillAndSave(edit, u"four"_s, u"4"_s); } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(task(id.toInt(), "TASK_NAME"), "four");
    EXPECT_EQ(storyHours(story), "11");

    // From here on, updates of STORY are counted. The sum is forced to 99, so any roll-up would
    // also show. Pressing OK on an unchanged task must write neither the task nor the story.
    countUpdatesOf("STORY");
    exec("update STORY set STORY_SUM_OF_TASK_HOURS_ESTIMATED = 99");
    TaskEdit unchanged;
    RunSteps pressingOk(unchanged, { [&] { unchanged.ok.click(); } });
    EXPECT_TRUE(unchanged.Edit(id));
    EXPECT_EQ(unchanged.windowTitle(), u"Edit Task: four"_s);
    EXPECT_EQ(updatesCounted(), 1) << "only the test's own update: nothing was written or rolled up";
}

// The first OK with -1 must leave the dialog running with no row inserted. The second OK, with
// 2.5, saves, and the story's sum goes from NULL to 2.5.
TEST_F(TaskTest, ANegativeEstimateIsRefusedOnOkAndAFractionTaken)
{
    const int story = addStory(1, "Checkout");
    TaskEdit edit;
    edit.SetStoryId(story);
    bool stayedOpen = false;
    RunSteps steps(edit, { [&] {
        fillAndSave(edit, u"t"_s, u"-1"_s);
        // Checked between the two saves, inside the same modal run.
        stayedOpen = edit.isRunning() && tasks() == 0;
        fillAndSave(edit, u"t"_s, u"2.5"_s);
    } });
    const Value id = edit.Add(10);
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(task(id.toInt(), "TASK_HOURS_ESTIMATED"), "2.5");
    EXPECT_EQ(storyHours(story), "2.5");
}

// State 2 fills the closed date from the server's date, both in the form at the pick and in the
// saved row, while states 1 and 0 clear it. The order 2, 1, 2, 0 checks clearing after a stamp and
// stamping again.
TEST_F(TaskTest, ChoosingDoneStampsTheServerDateAndAnotherStateClearsIt)
{
    const int story = addStory(1, "Checkout");
    const int id = addTask(story, "t", 1, 10);
    struct Case {
        int state;
        bool stamped;
    };
    for (const Case& c : { Case { 2, true }, Case { 1, false }, Case { 2, true }, Case { 0, false } }) {
        SCOPED_TRACE(c.state);
        TaskEdit edit;
        QString shownDate;
        RunSteps steps(edit, { [&] {
            choose(edit.m_state, c.state);
            shownDate = edit.m_date_closed.text();
            edit.ok.click();
        } });
        EXPECT_TRUE(edit.Edit(id));
        EXPECT_EQ(shownDate.isEmpty(), !c.stamped);
        EXPECT_EQ(task(id, "TASK_STATE"), std::to_string(c.state));
        EXPECT_EQ(task(id, "TASK_DATE_CLOSED"), c.stamped ? serverDate() : std::string("NULL"));
    }
}

// Ending the dialog's own backend makes reading the date at the pick fail, so the form shows none.
// The saved row must still carry the server's date, obtained when the save is written.
TEST_F(TaskTest, DoneChosenWhileTheConnectionIsLostIsSavedWithTheServerDate)
{
    const int story = addStory(1, "Checkout");
    const int id = addTask(story, "t", 1, 10);
    TaskEdit edit;
    QString shownAtThePick;
    RunSteps steps(edit, { [&] {
        // The server restarts while the dialog is open: the date cannot be read at the pick.
        exec("select pg_terminate_backend(" + std::to_string(PQbackendPID(session().connection()))
            + ", 10000)");
        choose(edit.m_state, 2);
        shownAtThePick = edit.m_date_closed.text();
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_TRUE(shownAtThePick.isEmpty()) << "the pick met the lost connection";
    EXPECT_EQ(task(id, "TASK_STATE"), "2");
    EXPECT_EQ(task(id, "TASK_DATE_CLOSED"), serverDate());
}

// When the row is gone, Edit fails before the modal run: no step runs and only GoneWarning is
// prompted.
TEST_F(TaskTest, ATaskDeletedBeforeEditWarnsWithoutOpening)
{
    const int story = addStory(1, "Checkout");
    const int id = addTask(story, "t", 1, 10);
    exec("delete from TASK");
    TaskEdit edit;
    RunSteps steps(edit, {});
    EXPECT_FALSE(edit.Edit(id));
    EXPECT_EQ(steps.runs(), 0);
    EXPECT_EQ(prompts.shownTexts(), QStringList { GoneWarning });
}

// The task disappears during the run, so the save on OK fails and the dialog stays open for the
// cancel step. The story's sum was set to 1 beforehand and stays 1, because the roll-up is undone
// together with the failed update.
TEST_F(TaskTest, ATaskDeletedWhileOpenIsAFailedSaveThatRollsNothingUp)
{
    const int story = addStory(1, "Checkout");
    const int id = addTask(story, "t", 1, 10);
    exec("update STORY set STORY_SUM_OF_TASK_HOURS_ESTIMATED = 1");
    TaskEdit edit;
    RunSteps steps(edit,
        { [&] {
             exec("delete from TASK");
             fillAndSave(edit, u"t"_s, u"8"_s);
         },
            [&] { edit.cancel.click(); } });
    EXPECT_FALSE(edit.Edit(id));
    EXPECT_EQ(steps.runs(), 2) << "the dialog stays open after the failed save";
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    EXPECT_TRUE(prompts.shownTexts().front().startsWith(u"Unable to save data."_s));
    EXPECT_EQ(storyHours(story), "1") << "the roll-up was undone with the update";
}

// Another user deletes the story, and with it its tasks, while a new task's dialog is
// open: the task would belong to nothing and show in no list.
TEST_F(TaskTest, ANewTaskForAStoryDeletedMeanwhileIsRefusedAndNothingIsWritten)
{
    // The story is deleted through a second connection, as another user would do it. The save must
    // be refused with a prompt, write no task, and keep the typed name in the form for the cancel
    // step to read.
    const int story = addStory(1, "Checkout");
    OtherUser other { database().connectString() };
    TaskEdit edit;
    edit.SetStoryId(story);
    QString nameKept;
    RunSteps steps(edit,
        { [&] {
             other.exec("delete from STORY where STORY_ID = " + std::to_string(story));
             fillAndSave(edit, u"t"_s, u"3"_s);
         },
            [&] {
                nameKept = edit.m_name.text();
                edit.cancel.click();
            } });
    EXPECT_TRUE(edit.Add(10).isNull());
    EXPECT_EQ(steps.runs(), 2) << "the dialog stays open after the refusal";
    EXPECT_EQ(nameKept, u"t"_s);
    EXPECT_EQ(tasks(), 0);
    // The reason follows the generic message and is passed through qtfEscape so that it is shown
    // as written.
    EXPECT_EQ(prompts.shownTexts(),
        QStringList { u"Unable to save data.&&"_s
            + qtfEscape(u"The story was deleted by an other user, so the task was not saved."_s) });
}

TEST_F(TaskTest, ARolledBackInsertForgetsItsIdSoTheNextOkInsertsOnce)
{
    const int story = addStory(1, "Checkout");
    // The roll-up's update of the story fails while the flag row exists.
    exec("create table REFUSE (N integer); insert into REFUSE values (1);"
         "create function refuse_story() returns trigger language plpgsql as "
         "$$ begin if exists (select 1 from REFUSE) then raise exception 'refused'; end if; return new; end "
         "$$;"
         "create trigger refuse_story before update on STORY for each row execute function refuse_story()");
    // The trigger makes the first save's roll-up fail after the insert, so the insert is rolled
    // back. The dialog must then drop the id it got, so that the next OK inserts instead of saving
    // to a row that no longer exists.
    TaskEdit edit;
    edit.SetStoryId(story);
    // Starts non-null so that the check proves TaskId was cleared, not merely never set.
    Value idAfterFailure = 1;
    RunSteps steps(edit,
        { [&] { fillAndSave(edit, u"t"_s, u"3"_s); },
            [&] {
                idAfterFailure = edit.TaskId();
                exec("delete from REFUSE");
                edit.ok.click();
            } });
    const Value id = edit.Add(10);
    EXPECT_TRUE(idAfterFailure.isNull());
    // The failed first save is reported exactly once.
    EXPECT_EQ(errorReports.reports().size(), 1);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(tasks(), 1);
    // Exactly one row exists, and its id is the one Add returned.
    EXPECT_EQ(std::to_string(id.toInt()), scalar("select TASK_ID from TASK"));
    EXPECT_EQ(storyHours(story), "3");
}

} // namespace
