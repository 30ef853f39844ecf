/*
 * Tests the task list of a story, both alone and inside the story editor. Tasks load most
 * important first. before_change acts as a gate that saves the story before a task is added, and
 * after a change the story's sum of task hours is read again. A drop renumbers the importances and
 * writes them without the gate. Deletes handle rows already gone, database errors and the
 * confirmation prompts, and the editor's column layout is kept for the next editor. The TaskTest
 * fixture gives the database helpers and the InTaskEditor and RunSteps scopes that act inside the
 * modal dialogs.
 */
#include "TaskTestFixture.h"

#include "db/SchemaIds.h"
#include "framework/core/Qtf.h"
#include "framework/serial/SettingsBlocks.h"
#include "framework/ui/NumberText.h"
#include "framework/ui/list/ListDrop.h"

using namespace mv;
using namespace Qt::StringLiterals;
using namespace tasktest;

namespace {

// The warning of the gate's failed save when the story has no name yet.
const QString NameWarning = u"Name field must have a value."_s;

// The keys of the list's rows, top to bottom.
std::vector<int> keys(const TaskBrowse& list)
{
    std::vector<int> result;
    for (int row = 0; row < list.m_array.rowCount(); ++row)
        result.push_back(list.m_array.key(row).toInt());
    return result;
}

int rowNamed(const TaskBrowse& list, const char* name)
{
    // Finds the first row whose TASK_NAME is the name, or -1 when none matches.
    for (int row = 0; row < list.m_array.rowCount(); ++row)
        if (list.m_array.get(row, TASK_NAME) == Value(QString::fromUtf8(name)))
            return row;
    return -1;
}

TEST_F(TaskTest, TheListShowsTheStorysTasksMostImportantFirst)
{
    const int story = addStory(1, "Checkout");
    const int low = addTask(story, "low", 1, 10);
    const int high = addTask(story, "high", 2, 30);
    // A task of another story that must not appear in the list.
    addTask(addStory(2, "Other"), "elsewhere", 4, 20);
    TaskBrowse list;
    ASSERT_TRUE(list.LoadStoryTasks(story));
    EXPECT_EQ(keys(list), (std::vector<int> { high, low }));
    QStringList shown;
    QStringList hidden;
    // Sorts each column header into shown or hidden by visibility.
    for (int column = 0; column < list.m_array.columnTotal(); ++column)
        (list.m_array.isColumnVisible(column) ? shown : hidden)
            .append(list.m_array.listModel().column(column).header);
    EXPECT_EQ(shown,
        (QStringList { u"Name"_s, u"Importance"_s, u"Created By"_s, u"Assigned To"_s, u"Hours Estimated"_s,
            u"State"_s }));
    EXPECT_EQ(hidden, (QStringList { u"Date Closed"_s, u"Notes"_s }));
    // Loading alone leaves the story id of the changes unset; SetStoryId sets it, as in the delete
    // test.
    EXPECT_TRUE(list.StoryId().isNull()) << "loading names no story for the changes";
}

TEST_F(TaskTest, TheGateSavesANewStoryBeforeItsFirstTask)
{
    StoryEdit edit;
    bool refusedWithoutName = false;
    std::vector<int> listed;
    QString sumShown;
    Value listStory;
    RunSteps steps(edit, { [&] {
        // The gate is tried first with an empty name: it refuses, shows the name warning and saves
        // nothing.
        refusedWithoutName = !edit.task_list.before_change() && stories() == 0;
        retype(edit.m_name, u"Checkout"_s);
        InTaskEditor inTask(edit, { [&](TaskEdit& task) { fillAndSave(task, u"first"_s, u"2"_s); } });
        // With a name the gate saves the story; the task editor then saves a task of 2 hours, and
        // the list is reloaded under the new story.
        edit.task_list.Add();
        listed = keys(edit.task_list);
        listStory = edit.task_list.StoryId();
        sumShown = edit.m_sum_of_task_hours_estimated.text();
        edit.cancel.click();
    } });
    // Cancel does not undo the story the gate saved, so Add still returns its id.
    const Value id = edit.Add(1, 10);
    EXPECT_TRUE(refusedWithoutName);
    EXPECT_EQ(prompts.shownTexts(), QStringList { NameWarning });
    ASSERT_FALSE(id.isNull()) << "the story the gate saved stays saved after Cancel";
    EXPECT_EQ(stories(), 1);
    EXPECT_EQ(listStory, id);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(task(listed.front(), "TASK_STORY_ID"), std::to_string(id.toInt()));
    EXPECT_EQ(task(listed.front(), "TASK_IMPORTANCE"), "10") << "the first task of a story";
    EXPECT_EQ(sumShown, u"2"_s) << "the story was read again after the task change";
}

// Another user deletes the story while its dialog is open; the gate must notice
// whether or not the story has changes to write.
TEST_F(TaskTest, TheGateRefusesATaskForAStoryDeletedMeanwhile)
{
    // Runs once with the story unchanged and once with a change to write, so both ways through the
    // gate meet the missing story.
    for (const bool changed : { false, true }) {
        SCOPED_TRACE(changed ? "name changed" : "nothing changed");
        // Cleared on each pass so that each compares only its own prompt.
        prompts.clear();
        const int story = addStory(1, "Checkout");
        StoryEdit edit;
        int taskEditorRuns = -1;
        bool stayedOpen = false;
        RunSteps steps(edit, { [&] {
            exec("delete from STORY");
            if (changed)
                QTest::keyClicks(&edit.m_name, u"!"_s);
            InTaskEditor inTask(edit, {});
            edit.task_list.Add();
            taskEditorRuns = inTask.runs();
            stayedOpen = edit.isRunning();
            edit.cancel.click();
        } });
        // Edit returns false because the dialog ends on Cancel, after staying open past the
        // refused add.
        EXPECT_FALSE(edit.Edit(story));
        EXPECT_EQ(taskEditorRuns, 0) << "no task editor opens for a story that is gone";
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(tasks(), 0);
        EXPECT_EQ(prompts.shownTexts(),
            QStringList {
                u"Unable to save data.&&"_s + qtfEscape(u"Maybe it is deleted by an other user."_s) });
    }
}

// An estimate from before the hours had a maximum: the story's read-only sum shows
// it and blocks neither the task list nor OK, and a save writes it back unchanged.
TEST_F(TaskTest, AHugeSumOfTaskHoursNeitherBlocksTheTaskListNorOk)
{
    const int storyId = addStory(1, "Checkout");
    exec("insert into TASK (TASK_STORY_ID, TASK_NAME, TASK_HOURS_ESTIMATED, TASK_IMPORTANCE, TASK_STATE) "
         "values ("
        + std::to_string(storyId) + ", 'huge', 1e308, 10, 0)");
    exec("update STORY set STORY_SUM_OF_TASK_HOURS_ESTIMATED = 1e308");
    StoryEdit edit;
    int tasksAfterAdd = -1;
    QString sumShown;
    RunSteps steps(edit, { [&] {
        // 1e308 plus 2 rounds back to 1e308 in double precision, so the shown sum stays
        // doubleText(1e308).
        InTaskEditor inTask(edit, { [&](TaskEdit& task) { fillAndSave(task, u"small"_s, u"2"_s); } });
        edit.task_list.Add();
        tasksAfterAdd = tasks();
        sumShown = edit.m_sum_of_task_hours_estimated.text();
        retype(edit.m_name, u"Checkout again"_s);
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(storyId));
    EXPECT_EQ(steps.runs(), 1);
    EXPECT_EQ(tasksAfterAdd, 2);
    EXPECT_EQ(sumShown, doubleText(1e308));
    EXPECT_EQ(story(storyId, "STORY_NAME"), "Checkout again");
    // The save writes the huge sum back as it was, read back as 1e+308.
    EXPECT_EQ(storyHours(storyId), "1e+308");
    EXPECT_TRUE(prompts.shownTexts().isEmpty());
}

TEST_F(TaskTest, HoursRollUpThroughAddEditAndDeleteAndTheLastDeleteLeavesNoSum)
{
    const int story = addStory(1, "Checkout");
    StoryEdit edit;
    QStringList sums;
    RunSteps steps(edit, { [&] {
        TaskBrowse& list = edit.task_list;
        const auto addTask = [&](const QString& name, const QString& hours) {
            // Each call runs one task editor that saves the task with the given hours, then adds
            // it to the list.
            InTaskEditor inTask(edit, { [&](TaskEdit& task) { fillAndSave(task, name, hours); } });
            list.Add();
        };
        addTask(u"a"_s, u"2"_s);
        addTask(u"b"_s, u"5"_s);
        addTask(u"c"_s, u"3"_s);
        // Tasks of 2, 5 and 3 hours give 10, both shown and stored.
        sums << edit.m_sum_of_task_hours_estimated.text() << QString::fromStdString(storyHours(story));

        list.m_array.setCursorRow(rowNamed(list, "c"));
        // Raising c from 3 to 4 hours makes the sum 11.
        InTaskEditor inTask(edit, { [&](TaskEdit& task) { fillAndSave(task, u"c"_s, u"4"_s); } });
        list.Edit();
        sums << edit.m_sum_of_task_hours_estimated.text() << QString::fromStdString(storyHours(story));

        list.m_array.setCursorRow(rowNamed(list, "b"));
        // The cursor on b and the selection of c make two tasks to delete behind one confirmation,
        // leaving 2 hours.
        list.m_array.setRowSelected(rowNamed(list, "c"), true);
        prompts.queue(PromptAnswer::Ok);
        list.Delete();
        sums << QString::fromStdString(storyHours(story));
        list.m_array.setCursorRow(0);
        prompts.queue(PromptAnswer::Ok);
        // Deleting the last task leaves the shown sum empty and the stored sum NULL.
        list.Delete();
        sums << edit.m_sum_of_task_hours_estimated.text() << QString::fromStdString(storyHours(story));
        edit.cancel.click();
    } });
    EXPECT_FALSE(edit.Edit(story));
    EXPECT_EQ(sums, (QStringList { u"10"_s, u"10"_s, u"11"_s, u"11"_s, u"2"_s, QString(), u"NULL"_s }));
    EXPECT_EQ(tasks(), 0);
    // No prompt came that lacked a queued answer.
    EXPECT_FALSE(prompts.metUnexpectedBox());
}

TEST_F(TaskTest, ADropRenumbersEveryTaskAndSavesAtOnceWithoutTheGate)
{
    struct Case {
        bool descending;
        std::vector<std::string> importances; // of a, b, c after c was dropped on top
    };
    // Descending, a, b, c show as 30, 20, 10; dropping c on top gives c, a, b renumbered 30, 20,
    // 10. Ascending, they show as 10, 20, 30; c on top gives c, a, b renumbered 10, 20, 30.
    for (const Case& c : { Case { true, { "20", "10", "30" } }, Case { false, { "20", "30", "10" } } }) {
        SCOPED_TRACE(c.descending);
        // Each pass starts from empty tables.
        exec("delete from TASK; delete from STORY");
        const int story = addStory(1, "Checkout");
        const int a = addTask(story, "a", 1, c.descending ? 30 : 10);
        const int b = addTask(story, "b", 1, 20);
        const int cTask = addTask(story, "c", 1, c.descending ? 10 : 30);
        TaskBrowse list;
        bool gateAsked = false;
        // The gate records that it was asked and refuses, so a write that passes the gate would
        // fail the test.
        list.before_change = [&] { return gateAsked = true, false; };
        ASSERT_TRUE(list.LoadStoryTasks(story));
        list.m_array.sortBy(list.m_array.listModel().columnOf(TASK_IMPORTANCE), c.descending);
        // In both orders c is the last row, row 2, before it is dropped on row 0.
        ASSERT_EQ(keys(list).back(), cTask);
        dropRows(list.m_array, { 2 }, 0);
        list.DropInsert();
        EXPECT_EQ(task(a, "TASK_IMPORTANCE"), c.importances[0]);
        EXPECT_EQ(task(b, "TASK_IMPORTANCE"), c.importances[1]);
        EXPECT_EQ(task(cTask, "TASK_IMPORTANCE"), c.importances[2]);
        EXPECT_FALSE(gateAsked);
    }
}

TEST_F(TaskTest, ATaskDeletedMeanwhileStaysSelectedIsCountedAndTheHoursAreRecomputed)
{
    const int story = addStory(1, "Checkout");
    addTask(story, "kept", 2, 20);
    const int gone = addTask(story, "gone", 5, 10);
    TaskBrowse list;
    int changes = 0;
    list.after_change = [&] { ++changes; };
    ASSERT_TRUE(list.LoadStoryTasks(story));
    // The story id lets the delete recompute that story's hours.
    list.SetStoryId(story);
    // Both tasks are selected.
    list.m_array.selectSpan({ 0, 2 });
    // Another session deletes kept before the delete runs.
    exec("delete from TASK where TASK_NAME = 'kept'");
    prompts.queue({ PromptAnswer::Ok, PromptAnswer::Ok });
    list.Delete();
    // The count of 2 includes the row already gone; the second prompt is the list's report of the
    // task it could not delete.
    EXPECT_EQ(prompts.shownTexts(),
        (QStringList { u"Deleting 2 records.&Do you really want to delete the selected records?"_s,
            u"1 selected task is assigned to somebody, cannot be deleted."_s }));
    // The gone row stays listed and selected, while the table holds no tasks and the hours
    // recompute to NULL.
    EXPECT_EQ(keys(list).size(), 1u);
    EXPECT_EQ(list.m_array.selectedCount(), 1);
    EXPECT_EQ(tasks(), 0);
    EXPECT_NE(gone, 0);
    EXPECT_EQ(storyHours(story), "NULL");
    // One change is reported for the one delete.
    EXPECT_EQ(changes, 1);
}

TEST_F(TaskTest, AFailedDeleteIsReportedWithTheDatabasesErrorInItsText)
{
    const int story = addStory(1, "Checkout");
    addTask(story, "locked", 2, 10);
    // The trigger makes each delete of a TASK row fail with a message holding an ampersand.
    exec("create function refuse_delete() returns trigger language plpgsql as "
         "$$ begin raise exception 'task & co'; end $$;"
         "create trigger refuse_delete before delete on TASK for each row execute function refuse_delete()");
    TaskBrowse list;
    int changes = 0;
    list.after_change = [&] { ++changes; };
    ASSERT_TRUE(list.LoadStoryTasks(story));
    list.m_array.setCursorRow(0);
    prompts.queue(PromptAnswer::Ok);
    list.Delete();
    ASSERT_EQ(errorReports.reports().size(), 1);
    const QString message = errorReports.reports().front().message;
    EXPECT_TRUE(message.startsWith(u"Error deleting selected records.&&"_s)) << message.toStdString();
    // The database's text must appear escaped with qtfEscape and never raw, since the report is
    // rich text.
    EXPECT_TRUE(message.contains(qtfEscape(u"task & co"_s)) && !message.contains(u"task & co"_s))
        << "escaped for rich text: " << message.toStdString();
    EXPECT_EQ(tasks(), 1);
    // A failed delete removes nothing and reports no change.
    EXPECT_EQ(changes, 0);
}

TEST_F(TaskTest, TheStoryEditBlockKeepsTheTaskListLayoutAfterThePlacement)
{
    RegisterEditorConfig(u"StoryEdit"_s); // as the program does at start-up
    const int story = addStory(1, "Checkout");
    const int notes = 7;
    {
        StoryEdit edit;
        RunSteps steps(edit, { [&] {
            // Shows the notes column in the first editor, whose layout is kept when it closes.
            edit.task_list.m_array.setColumnVisible(notes, true);
            edit.cancel.click();
        } });
        edit.Edit(story);
    }
    StoryEdit next;
    bool notesShown = false;
    RunSteps steps(next, { [&] {
        // A new editor opened after the first must read the kept layout.
        notesShown = next.task_list.m_array.isColumnVisible(notes);
        next.cancel.click();
    } });
    next.Edit(story);
    EXPECT_TRUE(notesShown);
}

} // namespace
