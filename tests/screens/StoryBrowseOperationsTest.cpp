/*
 * Tests the story list's multi-row operations (delete, unset sprint, set sprint, clone) and the
 * StoryCloning and AffectedSprints helpers against a database. The fixture adds sprints 3 and 4
 * and sets every sprint's estimated velocity to 99, so any other value after an operation shows
 * which sprints were recomputed. Failures are staged with a refuse_row trigger that raises 'row is
 * locked'. Concurrent work runs through OtherUser on a second connection, and sprint pickers are
 * answered through NextModalWindow. Each test then checks the stored rows, velocities, prompts,
 * error reports, the list's rows and the after_change count.
 */
#include "SprintListTestSupport.h"
#include "StoryBrowseTestFixture.h"

#include "backlog/AffectedSprints.h"
#include "backlog/StoryCloning.h"
#include "db/SchemaIds.h"
#include "framework/ui/DatabaseWaitWindow.h"
#include "framework/ui/list/ListDrop.h"
#include "sprints/SprintBrowseDlg.h"
#include "support/OtherUser.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

#include <numeric>

using namespace mv;
using namespace Qt::StringLiterals;
using sprinttest::NextModalWindow;

namespace {

class StoryBrowseOperationsTest : public StoryBrowseDatabaseTest {
protected:
    void SetUp() override
    {
        StoryBrowseDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // Drops any refuse_row trigger and function first, so a test can create them again with
        // plain create statements.
        exec("drop trigger if exists refuse_row on STORY; drop trigger if exists refuse_row on TASK;"
             "drop trigger if exists refuse_row on STORYTAG; drop function if exists refuse_row();"
             // Sprints 3 and 4 of product 1, in planning like sprint 1.
             "insert into SPRINT (SPRINT_PRODUCT_ID, SPRINT_NAME, SPRINT_STATE, SPRINT_ESTIMATED_VELOCITY)"
             " values (1, 'Sprint Three', 0, 99), (1, 'Sprint Four', 0, 99);"
             "update SPRINT set SPRINT_ESTIMATED_VELOCITY = 99");
        // changes counts after_change calls. Tests expect 1 after a completed operation and 0
        // after a refused or rolled-back one.
        list.after_change = [this] { ++changes; };
    }

    void showAllStories()
    {
        list.InitAllStories();
        ASSERT_TRUE(list.ShowAllStories(Value(1)));
    }
    void showProductBacklog()
    {
        list.InitProductBacklog();
        ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    }
    // Selects the rows of the stories with these ids.
    void selectStories(const std::vector<int>& ids)
    {
        // Rows are looked up by key, so the ids can be given in any order whatever the view's
        // sort.
        std::vector<int> rows;
        for (int id : ids)
            rows.push_back(list.m_array.findRow(Value(id)));
        select(list, rows);
    }
    // Task i is named "task i" and estimated at i hours, so copies can be matched to their source
    // by name and hours.
    void insertTasks(int story, int count)
    {
        for (int i = 1; i <= count; ++i)
            exec("insert into TASK (TASK_STORY_ID, TASK_NAME, TASK_HOURS_ESTIMATED) values ("
                + std::to_string(story) + ", 'task " + std::to_string(i) + "', " + std::to_string(i) + ")");
    }
    // Gives the text "1:99 2:99 3:99 4:99" for untouched sprints. NULL is written out so that a
    // sprint emptied by a move stands apart from one that kept a value.
    std::string velocities()
    {
        return scalar(
            "select string_agg(SPRINT_ID || ':' || coalesce(SPRINT_ESTIMATED_VELOCITY::text, 'NULL'),"
            " ' ' order by SPRINT_ID) from SPRINT");
    }
    // column may be any SQL expression, for example STORY_STATE || STORY_PLANNED, cast to text for
    // each story.
    std::string storyColumn(const std::string& column)
    {
        return scalar("select string_agg(STORY_ID || ':' || coalesce(" + column
            + "::text, 'NULL'), ' ' order by STORY_ID) from STORY");
    }
    // Every update (or delete) of the table's row with this id fails, as a lock held elsewhere would.
    void refuse(const std::string& table, const std::string& event, const std::string& idColumn, int id)
    {
        // The trigger compares old.<idColumn>, so only the matching row fails and other rows pass.
        // A delete returns old because a BEFORE DELETE trigger that returns the null new would
        // silently skip the delete.
        exec("create function refuse_row() returns trigger language plpgsql as $$ begin if old." + idColumn
            + " = " + std::to_string(id)
            + " then raise exception 'row is locked'; end if;"
              " if TG_OP = 'DELETE' then return old; end if; return new; end $$;"
              "create trigger refuse_row before "
            + event + " on " + table + " for each row execute function refuse_row()");
    }
    QStringList menuTexts()
    {
        // Separators come out as "-" so the menu layout can be compared as a single list.
        const std::unique_ptr<QMenu> menu = list.m_array.buildContextMenu();
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << (action->isSeparator() ? u"-"_s : action->text());
        return texts;
    }
    // Picks the sprint with the id in the next sprint picker; 0 cancels it.
    static std::unique_ptr<NextModalWindow<SprintBrowseDlg>> pickSprint(int sprint)
    {
        // The returned handler must stay alive until the operation opens its picker; tests hold it
        // in a local, and seen() counts the pickers it answered.
        return std::make_unique<NextModalWindow<SprintBrowseDlg>>([sprint](SprintBrowseDlg& picker) {
            if (sprint == 0) {
                picker.cancel.click();
                return;
            }
            // Puts the picker's cursor on the sprint's row, found by its key, before ok takes it.
            picker.Browse().m_array.setCursorRow(picker.Browse().m_array.findRow(Value(sprint)));
            picker.ok.click();
        });
    }

    StoryBrowse list;
    int changes = 0;
};

TEST_F(StoryBrowseOperationsTest, TheMenuOffersTheOperationsOnTheSelectedStoriesPerView)
{
    insertStories({ { .name = "a", .importance = 10 }, { .name = "b", .importance = 20, .sprint = 1 } });
    showProductBacklog();
    EXPECT_FALSE(list.m_button_delete.isHidden());
    // In the product backlog, delete is offered and the unset-sprint button is hidden.
    EXPECT_TRUE(list.m_button_unset_sprint.isHidden());
    select(list, {});
    // With nothing selected, the menu lacks Set Sprint and the copy and print entries that need a
    // selection.
    EXPECT_EQ(menuTexts(),
        (QStringList { u"Add"_s, u"Edit"_s, u"Delete\tDelete"_s, u"-"_s, u"Clone"_s, u"Visible Columns"_s }));
    select(list, { 0 });
    EXPECT_EQ(menuTexts(),
        (QStringList { u"Add"_s, u"Edit"_s, u"Delete\tDelete"_s, u"-"_s, u"Clone"_s, u"-"_s,
            u"Set Sprint..."_s, u"-"_s, u"Copy selected stories to clipboard"_s, u"Print selected stories"_s,
            u"Visible Columns"_s }));

    // The Delete key runs the story delete, which asks first.
    list.show();
    list.m_array.setFocus();
    list.m_array.setCursorRow(0);
    // The Cancel answer stops the delete after its question, so both stories stay.
    prompts.queue(PromptAnswer::Cancel);
    QTest::keyClick(&list.m_array, Qt::Key_Delete);
    EXPECT_EQ(prompts.shownTexts(), (QStringList { u"Do you really want to delete the selected record?"_s }));
    EXPECT_EQ(scalar("select count(*) from STORY"), "2");

    StoryBrowse sprintBacklog;
    sprintBacklog.InitSprintBacklog();
    ASSERT_TRUE(sprintBacklog.ShowSprintBacklog(Value(1), Value(1)));
    select(sprintBacklog, { 0 });
    const std::unique_ptr<QMenu> menu = sprintBacklog.m_array.buildContextMenu();
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    // The sprint backlog names its sprint operations as move and remove, in place of Set Sprint.
    EXPECT_TRUE(texts.contains(u"Move to sprint..."_s));
    EXPECT_TRUE(texts.contains(u"Remove from sprint"_s));
}

TEST_F(StoryBrowseOperationsTest, DeleteTakesTheTasksAlongKeepsTheTagRowsAndRecomputesTheSprint)
{
    // Sprint 1 starts with 3 + 5 points. Deleting "gone" leaves only "stays", so the recomputed
    // velocity is 5, and the other sprints stay at 99.
    insertStories({ { .name = "gone", .importance = 10, .points = 3, .sprint = 1, .tags = "1" },
        { .name = "stays", .importance = 20, .points = 5, .sprint = 1 },
        { .name = "also gone", .importance = 30 } });
    // A STORYTAG row for story 1; its count stays 1 after the delete.
    exec("insert into STORYTAG (STORYTAG_STORY_ID, STORYTAG_TAG_ID) values (1, 1)");
    insertTasks(1, 2);
    insertTasks(2, 1);
    showAllStories();
    selectStories({ 1, 3 });
    prompts.queue(PromptAnswer::Ok);
    list.m_button_delete.click();

    EXPECT_EQ(prompts.shownTexts(),
        (QStringList { u"Deleting 2 records.&Do you really want to delete the selected records?"_s }));
    EXPECT_EQ(storyColumn("STORY_NAME"), "2:stays");
    // Both tasks of story 1 went with it, and only story 2's task is left.
    EXPECT_EQ(scalar("select string_agg(TASK_STORY_ID::text, ',') from TASK"), "2");
    EXPECT_EQ(scalar("select count(*) from STORYTAG where STORYTAG_STORY_ID = 1"), "1");
    EXPECT_EQ(velocities(), "1:5 2:99 3:99 4:99");
    EXPECT_EQ(keys(list), (std::vector<int> { 2 }));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

TEST_F(StoryBrowseOperationsTest, DeleteCountsAStoryAnotherUserRemovedMeanwhile)
{
    insertStories({ { .name = "a", .importance = 10 }, { .name = "b", .importance = 20 } });
    showProductBacklog();
    select(list, { 0, 1 });
    // Another session deletes story 1 after the list was read. The second prompt reports that one
    // selected story could not be deleted, story 2 is deleted, and the list keeps the row for id
    // 1.
    exec("delete from STORY where STORY_ID = 1");
    prompts.queue(PromptAnswer::Ok);
    list.Delete();

    EXPECT_EQ(prompts.shownTexts().value(1), u"Selected story, cannot be deleted."_s);
    EXPECT_EQ(keys(list), (std::vector<int> { 1 }));
    EXPECT_EQ(scalar("select count(*) from STORY"), "0");
}

TEST_F(StoryBrowseOperationsTest, AFailedDeleteReportsTheFailingStatementAndLeavesEveryRowInPlace)
{
    insertStories({ { .name = "a", .importance = 10, .points = 1, .sprint = 1 },
        { .name = "b", .importance = 20, .points = 2, .sprint = 1 } });
    insertTasks(1, 1);
    insertTasks(2, 1);
    // Deleting story 1's task fails, and the whole delete rolls back: stories, tasks, velocities
    // and list rows all stay, and after_change is not called.
    refuse("TASK", "delete", "TASK_STORY_ID", 1);
    showAllStories();
    select(list, { 0, 1 });
    prompts.queue(PromptAnswer::Ok);
    list.Delete();

    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_TRUE(errorReports.reports()[0].errorText.contains(u"row is locked"_s))
        << errorReports.reports()[0].errorText.toStdString();
    EXPECT_EQ(scalar("select count(*) from STORY"), "2");
    EXPECT_EQ(scalar("select count(*) from TASK"), "2");
    EXPECT_EQ(velocities(), "1:99 2:99 3:99 4:99");
    EXPECT_EQ(list.m_array.rowCount(), 2);
    EXPECT_EQ(changes, 0);
}

struct UnsetCase {
    const char* name;
    const char* elsewhere; // the backlog stories of another product
    const char* expected;
};

// Lets the test runner print a case by its name.
void PrintTo(const UnsetCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnsetSprintTest : public StoryBrowseOperationsTest, public ::testing::WithParamInterface<UnsetCase> { };

TEST_P(UnsetSprintTest, PutsTheStoriesAheadOfEveryBacklogStoryAndRecomputesTheirSprints)
{
    // a (20) and c (no importance) are in sprint 1, b (10) is in sprint 3, and "kept" (5 points)
    // stays in sprint 1. Unsetting a, b and c leaves sprint 1 at 7 and empties sprint 3 to NULL.
    insertStories({ { .name = "a", .importance = 20, .points = 2, .sprint = 1 },
        { .name = "b", .importance = 10, .points = 3, .sprint = 3 },
        { .name = "c", .points = 4, .sprint = 1 },
        { .name = "kept", .importance = 5, .points = 7, .sprint = 1 } });
    // An empty string adds no story of another product.
    if (*GetParam().elsewhere)
        exec(std::string(
                 "insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME, STORY_IMPORTANCE) values ")
            + GetParam().elsewhere);
    showAllStories();
    selectStories({ 1, 2, 3 });
    list.m_button_unset_sprint.click();

    EXPECT_EQ(scalar("select string_agg(STORY_ID || ':' || coalesce(STORY_SPRINT_ID::text, '-') || ':'"
                     " || coalesce(STORY_IMPORTANCE::text, 'NULL'), ' ' order by STORY_ID) from STORY"
                     " where STORY_ID <= 4"),
        GetParam().expected);
    EXPECT_EQ(velocities(), "1:7 2:99 3:NULL 4:99");
    EXPECT_EQ(list.m_array.rowCount(), 4);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

// With another product's backlog story at importance 100, a and b go from 20 and 10 to 120 and
// 110. With no backlog story anywhere they go to 30 and 20. c keeps NULL in both cases.
INSTANTIATE_TEST_SUITE_P(Cases, UnsetSprintTest,
    ::testing::Values(
        UnsetCase { "BacklogOfAnotherProduct", "(2, 1, 'far', 100)", "1:-:120 2:-:110 3:-:NULL 4:1:5" },
        UnsetCase { "NoBacklogAnywhere", "", "1:-:30 2:-:20 3:-:NULL 4:1:5" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryBrowseOperationsTest, SetSprintMovesIntoThePickedSprintAndRecomputesItFirstThenTheOthers)
{
    // Story a carries state 2 and planned 1. The move keeps them (the "21" in the check) and keeps
    // every importance as it was.
    insertStories({ { .name = "a", .importance = 20, .points = 2, .sprint = 1, .state = 2, .planned = "1" },
        { .name = "b", .importance = 10, .points = 3, .sprint = 3 },
        { .name = "c", .importance = 5, .points = 4 } });
    showAllStories();
    selectStories({ 1, 2, 3 });
    const auto picker = pickSprint(4);
    list.m_button_set_sprint.click();

    EXPECT_EQ(picker->seen(), 1);
    EXPECT_EQ(storyColumn("STORY_SPRINT_ID"), "1:4 2:4 3:4");
    EXPECT_EQ(storyColumn("STORY_IMPORTANCE"), "1:20 2:10 3:5");
    EXPECT_EQ(storyColumn("STORY_STATE || STORY_PLANNED"), "1:21 2:NULL 3:NULL");
    // Sprints 1 and 3 are emptied to NULL, and sprint 4 gets 2 + 3 + 4 = 9 points.
    EXPECT_EQ(velocities(), "1:NULL 2:99 3:NULL 4:9");
    EXPECT_EQ(cellText(list, list.m_array.findRow(Value(1)), u"Sprint"_s), u"Sprint Four"_s);
    EXPECT_EQ(changes, 1);
}

TEST_F(StoryBrowseOperationsTest, ASprintDeletedWhileThePickerWasOpenTakesNoStory)
{
    insertStories({ { .name = "a", .importance = 20, .points = 2, .sprint = 1 },
        { .name = "b", .importance = 10, .points = 3 } });
    showAllStories();
    selectStories({ 1, 2 });
    // The sprint is deleted between the pick and ok. The operation prompts once and moves nothing,
    // and no velocity changes; sprint 4 no longer appears.
    const auto picker = std::make_unique<NextModalWindow<SprintBrowseDlg>>([](SprintBrowseDlg& shown) {
        shown.Browse().m_array.setCursorRow(shown.Browse().m_array.findRow(Value(4)));
        // Another user deletes the sprint as this one is about to pick it.
        exec("delete from SPRINT where SPRINT_ID = 4");
        shown.ok.click();
    });
    list.SetSprint();

    EXPECT_EQ(picker->seen(), 1);
    EXPECT_EQ(prompts.shownTexts(),
        (QStringList {
            u"Error moving stories.&&The sprint was deleted by an other user, so no story was moved."_s }));
    EXPECT_EQ(storyColumn("STORY_SPRINT_ID"), "1:1 2:NULL");
    EXPECT_EQ(velocities(), "1:99 2:99 3:99");
    EXPECT_EQ(changes, 0);
}

// The server refuses the second of the moved stories: the error is told once, by the
// first check after it (the recalculation of the first affected sprint, or the
// commit when no sprint is affected), nothing moves, the list stays as it was read,
// and the same move goes through once the server takes the row.
struct RefusedMoveCase {
    const char* name;
    // The list operation under test, called through a pointer to member so one test body covers
    // both moves.
    void (StoryBrowse::*operation)();
    int picked; // the sprint picked in the picker the operation opens, or 0
    int sprintOfTheStories; // 0: the stories are in the backlog
    const char* message;
    const char* moved; // the stories' sprints after the move
};

void PrintTo(const RefusedMoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedMoveTest : public StoryBrowseOperationsTest,
                        public ::testing::WithParamInterface<RefusedMoveCase> { };

TEST_P(RefusedMoveTest, IsToldOnceMovesNothingKeepsTheListAndTheNextTryMoves)
{
    const RefusedMoveCase& c = GetParam();
    insertStories({ { .name = "a", .importance = 30, .points = 2, .sprint = c.sprintOfTheStories },
        { .name = "b", .importance = 20, .points = 3, .sprint = c.sprintOfTheStories },
        { .name = "c", .importance = 10, .points = 4, .sprint = c.sprintOfTheStories } });
    // Every update of story 2 fails, so the second of the three moved stories is refused.
    refuse("STORY", "update", "STORY_ID", 2);
    showAllStories();
    selectStories({ 1, 2, 3 });
    // Snapshots of the stored stories, the list keys and a shown sprint cell, taken before the
    // operation and compared after it.
    const std::string stories = storyColumn("coalesce(STORY_SPRINT_ID, 0) || '/' || STORY_IMPORTANCE");
    const std::string shown = cellText(list, 1, u"Sprint"_s).toStdString();
    const std::vector<int> rows = keys(list);
    // Only SetSprint opens a picker; for UnsetSprint no handler is installed.
    auto picker = c.picked ? pickSprint(c.picked) : nullptr;
    (list.*c.operation)();

    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports()[0].message, QString::fromUtf8(c.message));
    EXPECT_TRUE(errorReports.reports()[0].errorText.contains(u"row is locked"_s));
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(storyColumn("coalesce(STORY_SPRINT_ID, 0) || '/' || STORY_IMPORTANCE"), stories);
    EXPECT_EQ(velocities(), "1:99 2:99 3:99 4:99");
    EXPECT_EQ(keys(list), rows);
    EXPECT_EQ(cellText(list, 1, u"Sprint"_s).toStdString(), shown);
    EXPECT_EQ(list.m_array.selectedCount(), 3) << "the user can try again on the same rows";
    EXPECT_EQ(changes, 0);

    // Clears the first report, lets story 2 be updated again, and installs a fresh picker handler
    // for the second run.
    errorReports.clear();
    exec("drop trigger refuse_row on STORY");
    picker = c.picked ? pickSprint(c.picked) : nullptr;
    (list.*c.operation)();
    EXPECT_TRUE(errorReports.reports().isEmpty());
    EXPECT_EQ(storyColumn("STORY_SPRINT_ID"), c.moved);
    EXPECT_EQ(changes, 1);
}

// The stories of the third case sit in sprint 1, yet the error names sprint 3: the picked sprint
// is the first one recomputed.
INSTANTIATE_TEST_SUITE_P(Moves, RefusedMoveTest,
    ::testing::Values(RefusedMoveCase { "BackToTheBacklog", &StoryBrowse::UnsetSprint, 0, 1,
                          "Error creating recalculating estimated velocity in database.&Sprint ID: 1.",
                          "1:NULL 2:NULL 3:NULL" },
        RefusedMoveCase { "BacklogStoriesRaised", &StoryBrowse::UnsetSprint, 0, 0, "Error moving stories.",
            "1:NULL 2:NULL 3:NULL" },
        RefusedMoveCase { "IntoASprint", &StoryBrowse::SetSprint, 3, 1,
            "Error creating recalculating estimated velocity in database.&Sprint ID: 3.", "1:3 2:3 3:3" }),
    [](const auto& info) { return std::string(info.param.name); });

// Another user moved the story from sprint 1 to sprint 3 after the list was read
// (and the move recomputed both): an operation on the story must recompute sprint 3
// as well, not only the sprint the list still shows.
struct MovedMeanwhileCase {
    const char* name;
    void (StoryBrowse::*operation)();
    int picked; // the sprint picked in the picker the operation opens, or 0
    const char* velocities;
};

void PrintTo(const MovedMeanwhileCase& c, std::ostream* out)
{
    *out << c.name;
}

class StoryMovedMeanwhileTest : public StoryBrowseOperationsTest,
                                public ::testing::WithParamInterface<MovedMeanwhileCase> { };

TEST_P(StoryMovedMeanwhileTest, TheSprintTheStoryIsInNowIsRecomputed)
{
    const MovedMeanwhileCase& c = GetParam();
    // One story with 2 points in sprint 1, read into the list while it is still there.
    insertStories({ { .name = "a", .importance = 20, .points = 2, .sprint = 1 } });
    showAllStories();
    selectStories({ 1 });
    OtherUser other { database().connectString() };
    // The other session moves the story to sprint 3 and sets the velocities as a recomputation
    // would: sprint 1 NULL, sprint 3 2.
    other.exec("update STORY set STORY_SPRINT_ID = 3; update SPRINT set SPRINT_ESTIMATED_VELOCITY = "
               "case SPRINT_ID when 1 then NULL when 3 then 2 else 99 end");
    const auto picker = c.picked ? pickSprint(c.picked) : nullptr;
    (list.*c.operation)();

    EXPECT_TRUE(prompts.shownTexts().isEmpty()) << prompts.shownTexts().join(u'|').toStdString();
    EXPECT_EQ(velocities(), c.velocities);
    EXPECT_EQ(changes, 1);
}

// Unset empties sprint 3 to NULL. A move to sprint 4 gives it 2. A clone stays in sprint 3 beside
// its source, giving 2 + 2 = 4.
INSTANTIATE_TEST_SUITE_P(Operations, StoryMovedMeanwhileTest,
    ::testing::Values(MovedMeanwhileCase { "BackToTheProductBacklog", &StoryBrowse::UnsetSprint, 0,
                          "1:NULL 2:99 3:NULL 4:99" },
        MovedMeanwhileCase { "IntoAPickedSprint", &StoryBrowse::SetSprint, 4, "1:NULL 2:99 3:NULL 4:2" },
        MovedMeanwhileCase { "Cloned", &StoryBrowse::CloneSelected, 0, "1:NULL 2:99 3:4 4:99" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryBrowseOperationsTest, ADeleteRecomputesTheSprintAnotherUserMovedTheStoryTo)
{
    insertStories({ { .name = "a", .importance = 20, .points = 2, .sprint = 1 },
        { .name = "b", .importance = 10, .points = 3, .sprint = 3 } });
    showAllStories();
    selectStories({ 1 });
    OtherUser other { database().connectString() };
    // Story 1 is now in sprint 3 with story b, which the other session recomputed to 2 + 3 = 5.
    other.exec("update STORY set STORY_SPRINT_ID = 3 where STORY_ID = 1; update SPRINT set "
               "SPRINT_ESTIMATED_VELOCITY = case SPRINT_ID when 1 then NULL when 3 then 5 else 99 end");
    prompts.queue(PromptAnswer::Ok);
    list.Delete();

    EXPECT_EQ(prompts.shownTexts(), (QStringList { u"Do you really want to delete the selected record?"_s }));
    EXPECT_EQ(storyColumn("STORY_SPRINT_ID"), "2:3");
    // Deleting story 1 leaves only b's 3 points in sprint 3, although the list still showed story
    // 1 in sprint 1.
    EXPECT_EQ(velocities(), "1:NULL 2:99 3:3 4:99");
}

// Another user is moving the story from sprint 1 to sprint 3 (and has recomputed
// both) as this user's operation starts: the operation waits for that move and then
// recomputes sprint 3 too, which counts the story no more (or its clone as well).
struct MoveUnderWayCase {
    const char* name;
    void (StoryBrowse::*operation)();
    bool asks; // whether the operation asks before it runs
    const char* velocities;
};

void PrintTo(const MoveUnderWayCase& c, std::ostream* out)
{
    *out << c.name;
}

// Another user's transaction holds a story while this user's operation runs; the
// operation waits in the waiting window.
class StoryLockWaitTest : public StoryBrowseOperationsTest {
protected:
    // Resets the statement wait handler to null ahead of the base TearDown, so it does not outlive
    // this test.
    void TearDown() override
    {
        setStatementWaitHandler(nullptr);
        StoryBrowseOperationsTest::TearDown();
    }
};

class StoryMoveUnderWayTest : public StoryLockWaitTest,
                              public ::testing::WithParamInterface<MoveUnderWayCase> { };

TEST_P(StoryMoveUnderWayTest, TheOperationWaitsForItAndRecomputesTheSprintTheStoryWentTo)
{
    const MoveUnderWayCase& c = GetParam();
    insertStories({ { .name = "a", .importance = 20, .points = 2, .sprint = 1 },
        { .name = "b", .importance = 10, .points = 3, .sprint = 3 } });
    showAllStories();
    selectStories({ 1 });
    installDatabaseWaitWindow();
    OtherUser other { database().connectString() };
    // hold keeps the other session's transaction open with story 1's row locked, so the operation
    // blocks until the timer commits.
    other.hold("update STORY set STORY_SPRINT_ID = 3 where STORY_ID = 1");
    other.exec("update SPRINT set SPRINT_ESTIMATED_VELOCITY = case SPRINT_ID when 1 then NULL when 3 then 5"
               " else 99 end");
    // Fires only while the waiting window serves events.
    QTimer::singleShot(1200, [&other] { other.commit(); });
    if (c.asks)
        prompts.queue(PromptAnswer::Ok);
    (list.*c.operation)();

    EXPECT_EQ(velocities(), c.velocities);
    EXPECT_EQ(changes, 1);
}

// Delete and unset leave b's 3 points in sprint 3. The clone adds 2 + 2 to b's 3, giving 7.
INSTANTIATE_TEST_SUITE_P(Operations, StoryMoveUnderWayTest,
    ::testing::Values(MoveUnderWayCase { "Delete", &StoryBrowse::Delete, true, "1:NULL 2:99 3:3 4:99" },
        MoveUnderWayCase {
            "BackToTheProductBacklog", &StoryBrowse::UnsetSprint, false, "1:NULL 2:99 3:3 4:99" },
        MoveUnderWayCase { "Cloned", &StoryBrowse::CloneSelected, false, "1:NULL 2:99 3:7 4:99" }),
    [](const auto& info) { return std::string(info.param.name); });

// Another user's new task holds the story's key and is about to roll its hours up
// into the story as the delete starts: the delete waits for that save and then takes
// the task along, rather than the two waiting for each other until one fails.
TEST_F(StoryLockWaitTest, ADeleteWaitsForANewTaskOfTheStory)
{
    insertStories({ { .name = "a", .importance = 20, .points = 2, .sprint = 1 } });
    showAllStories();
    selectStories({ 1 });
    installDatabaseWaitWindow();
    OtherUser other { database().connectString() };
    // A key-share lock on story 1, as the other session's task insert takes. The delete must wait
    // for it before it can remove the story.
    other.hold("select STORY_ID from STORY where STORY_ID = 1 for key share");
    other.exec("insert into TASK (TASK_STORY_ID, TASK_NAME, TASK_HOURS_ESTIMATED) values (1, 'new', 3)");
    // Fires only while the waiting window serves events.
    QTimer::singleShot(1200, [&other] {
        other.exec("update STORY set STORY_SUM_OF_TASK_HOURS_ESTIMATED = 3 where STORY_ID = 1");
        other.commit();
    });
    prompts.queue(PromptAnswer::Ok);
    list.Delete();

    EXPECT_EQ(prompts.shownTexts(), (QStringList { u"Do you really want to delete the selected record?"_s }));
    // Both the story and the task the other session committed are gone.
    EXPECT_EQ(scalar("select count(*) from STORY") + "/" + scalar("select count(*) from TASK"), "0/0");
    EXPECT_EQ(changes, 1);
}

TEST_F(StoryBrowseOperationsTest, ACancelledPickerChangesNoStoryButReloads)
{
    insertStories({ { .name = "a", .importance = 20, .points = 2 } });
    showProductBacklog();
    // A story added after the list was read. The cancelled picker changes nothing, but the reload
    // shows it and counts as one change.
    exec("insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME, STORY_IMPORTANCE) values (1, 9, "
         "'new', 1)");
    select(list, { 0 });
    const auto picker = pickSprint(0);
    list.SetSprint();

    EXPECT_EQ(picker->seen(), 1);
    EXPECT_EQ(storyColumn("STORY_SPRINT_ID"), "1:NULL 2:NULL");
    EXPECT_EQ(velocities(), "1:99 2:99 3:99 4:99");
    EXPECT_EQ(list.m_array.rowCount(), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(StoryBrowseOperationsTest, TheOperationsWantASelectionAndStopAtARefusingGate)
{
    insertStories({ { .name = "a", .importance = 20 } });
    showProductBacklog();
    // With an empty selection each operation prompts; Delete uses its own wording.
    select(list, {});
    list.UnsetSprint();
    list.SetSprint();
    list.CloneSelected();
    list.Delete();
    EXPECT_EQ(prompts.shownTexts(),
        (QStringList { u"Select stories first."_s, u"Select stories first."_s, u"Select stories first."_s,
            u"Select records to delete."_s }));
    prompts.clear();
    select(list, { 0 });
    // With a row selected, a refusing gate stops all four operations silently and changes nothing.
    list.before_change = [] { return false; };
    list.UnsetSprint();
    list.SetSprint();
    list.CloneSelected();
    list.Delete();
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(scalar("select count(*) from STORY"), "1");
    EXPECT_EQ(changes, 0);
}

// A name may fill the column's 200 characters; its clone keeps as much of it as fits
// behind the prefix, counted in characters as the database counts them.
TEST_F(StoryBrowseOperationsTest, CloneOfALongNameKeepsWhatFitsTheColumn)
{
    // kept is 188 + 3 = 191 characters, but 194 bytes. With the 9-character "Clone of " prefix it
    // reaches 200, so the three emoji are dropped.
    const std::string kept = std::string(188, 'a') + "\u00e9\u00e9\u00e9";
    insertStories({ { .name = kept + "\U0001F600\U0001F600\U0001F600", .importance = 20 } });
    showProductBacklog();
    selectStories({ 1 });
    list.CloneSelected();

    EXPECT_TRUE(errorReports.reports().empty());
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(scalar("select STORY_NAME from STORY where STORY_ID = 2"), "Clone of " + kept);
    EXPECT_EQ(scalar("select char_length(STORY_NAME) from STORY where STORY_ID = 2"), "200");
}

TEST_F(StoryBrowseOperationsTest, CloneCopiesTheStoriesWithTheirTasksAndTagsUnderTheNextCodes)
{
    // Product 1's highest code is 12, so the clones get 13 and 14. A name that already starts with
    // "Clone of " is not prefixed again, as the expected "Clone of Search" shows.
    insertStories({ { .name = "Login",
                        .importance = 20,
                        .points = 3,
                        .sprint = 1,
                        .code = 12,
                        .tags = "1,2",
                        .state = 2,
                        .planned = "1",
                        .dateDone = "2024-03-05" },
        { .name = "Clone of Search", .importance = 10, .points = 2, .code = 5 } });
    exec("insert into STORYTAG (STORYTAG_STORY_ID, STORYTAG_TAG_ID) values (1, 1), (1, 2)");
    insertTasks(1, 3);
    showAllStories();
    // Newest first: story 2 is cloned first, and the cursor ends on the clone of story 1.
    selectStories({ 1, 2 });
    list.CloneSelected();

    // concat_ws skips NULLs, so the clone of Search shows only five fields.
    EXPECT_EQ(
        scalar("select string_agg(concat_ws('|', STORY_ID, STORY_CODE, STORY_NAME, STORY_IMPORTANCE,"
               " STORY_POINTS, STORY_SPRINT_ID, STORY_TAG_IDS, STORY_STATE, STORY_PLANNED, STORY_DATE_DONE),"
               " ' ; ' order by STORY_ID) from STORY where STORY_ID > 2"),
        "3|13|Clone of Search|10|2 ; 4|14|Clone of Login|20|3|1|1,2|2|1|2024-03-05");
    EXPECT_EQ(scalar("select string_agg(TASK_STORY_ID || ':' || TASK_NAME || ':' || TASK_HOURS_ESTIMATED, ' '"
                     " order by TASK_ID) from TASK"),
        "1:task 1:1 1:task 2:2 1:task 3:3 4:task 1:1 4:task 2:2 4:task 3:3");
    EXPECT_EQ(scalar("select string_agg(STORYTAG_TAG_ID::text, ',' order by STORYTAG_TAG_ID) from STORYTAG"
                     " where STORYTAG_STORY_ID = 4"),
        "1,2");
    // Login's clone joins sprint 1, giving 3 + 3 = 6; Search and its clone are in no sprint.
    EXPECT_EQ(velocities(), "1:6 2:99 3:99 4:99");
    ASSERT_TRUE(list.m_array.hasCursor());
    EXPECT_EQ(list.m_array.key(list.m_array.cursorRow()).toInt(), 4);
    EXPECT_EQ(list.m_array.rowCount(), 4);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(progressSeam.windows().value(0).texts.value(0), u"Cloning stories..."_s);
}

struct CloneFailure {
    const char* name;
    const char* refusedTable; // where every insert fails
    const char* reportedMessage;
};

void PrintTo(const CloneFailure& c, std::ostream* out)
{
    *out << c.name;
}

class StoryCloneFailureTest : public StoryBrowseOperationsTest,
                              public ::testing::WithParamInterface<CloneFailure> { };

// A task copy that fails is reported at once; a tag row that fails is reported by
// the next step that reads (here the next story's read). Either way nothing of the
// clones stays.
TEST_P(StoryCloneFailureTest, IsReportedWhereItsStepReportsAndNothingStays)
{
    insertStories(
        { { .name = "a", .importance = 20, .tags = "1" }, { .name = "b", .importance = 10, .tags = "2" } });
    exec("insert into STORYTAG (STORYTAG_STORY_ID, STORYTAG_TAG_ID) values (1, 1), (2, 2)");
    insertTasks(1, 2);
    insertTasks(2, 1);
    // With no condition in the trigger, every insert into the table fails.
    exec(std::string("create function refuse_row() returns trigger language plpgsql as $$ begin "
                     "raise exception 'row is locked'; end $$;"
                     "create trigger refuse_row before insert on ")
        + GetParam().refusedTable + " for each row execute function refuse_row()");
    showProductBacklog();
    select(list, { 0, 1 });
    list.CloneSelected();

    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports()[0].message, QString::fromUtf8(GetParam().reportedMessage));
    EXPECT_TRUE(errorReports.reports()[0].errorText.contains(u"row is locked"_s));
    // The counts match the two stories, three tasks and two tag rows set up above, so no clone row
    // survived.
    EXPECT_EQ(scalar("select count(*) from STORY"), "2");
    EXPECT_EQ(scalar("select count(*) from TASK"), "3");
    EXPECT_EQ(scalar("select count(*) from STORYTAG"), "2");
    EXPECT_EQ(changes, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, StoryCloneFailureTest,
    ::testing::Values(CloneFailure { "TaskCopy", "TASK", "Unable to save tasks of story." },
        CloneFailure { "TagRow", "STORYTAG", "Unable to access database" }),
    [](const auto& info) { return std::string(info.param.name); });

// More stories than go in one group: stories s1 ... s<n> of product 1 in the backlog,
// in id order, each with code = id, one task and one tag.
class StoryCloneGroupsTest : public StoryBrowseOperationsTest {
protected:
    // Five more than one group, so the clone spills into a second group.
    static constexpr int Stories = static_cast<int>(StoryCloning::GroupSize) + 5;

    void SetUp() override
    {
        StoryBrowseOperationsTest::SetUp();
        if (IsSkipped())
            return;
        const std::string n = std::to_string(Stories);
        // Story g gets code g, name sg and importance 10000 - g, so the backlog lists them in id
        // order. Each also gets tag 1 + g % 2, one tag row and one task of g hours.
        exec("insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME, STORY_IMPORTANCE, STORY_TAG_IDS)"
             " select 1, g, 's' || g, 10000 - g, (1 + g % 2)::text from generate_series(1, "
            + n
            + ") g;"
              "insert into STORYTAG (STORYTAG_STORY_ID, STORYTAG_TAG_ID) select g, 1 + g % 2"
              " from generate_series(1, "
            + n
            + ") g;"
              "insert into TASK (TASK_STORY_ID, TASK_NAME, TASK_HOURS_ESTIMATED)"
              " select g, 'task of ' || g, g from generate_series(1, "
            + n + ") g");
        showProductBacklog();
        ASSERT_EQ(list.m_array.rowCount(), Stories);
        // Selects every row, 0 to Stories - 1.
        std::vector<int> all(Stories);
        std::iota(all.begin(), all.end(), 0);
        select(list, all);
    }

    // A trigger that fails the insert of the table's rows that meet the condition.
    void refuseInsertWhere(const std::string& table, const std::string& condition)
    {
        // condition may refer to the inserted row as new, so a single chosen row fails.
        exec("create function refuse_row() returns trigger language plpgsql as $$ begin if " + condition
            + " then raise exception 'row is locked'; end if; return new; end $$;"
              "create trigger refuse_row before insert on "
            + table + " for each row execute function refuse_row()");
    }
};

// As one by one: the k-th selected story's clone has id and code n + k, its task
// copies come in that order too, and the cursor ends on the last clone.
TEST_F(StoryCloneGroupsTest, GiveTheCodesIdsTasksAndTagsOfCloningOneByOne)
{
    list.CloneSelected();

    ASSERT_TRUE(prompts.shown().isEmpty()) << prompts.shownTexts().join(u'|').toStdString();
    std::string stories;
    std::string tasks;
    std::string tags;
    // Builds the expected text: the k-th clone has id and code Stories + k, the name and task of
    // sk, and tag 1 + k % 2.
    for (int k = 1; k <= Stories; ++k) {
        const std::string clone = std::to_string(Stories + k);
        const std::string source = std::to_string(k);
        stories += (k > 1 ? " " : "") + clone + "|" + clone + "|Clone of s" + source;
        tasks += (k > 1 ? " " : "") + clone + ":task of " + source;
        tags += (k > 1 ? " " : "") + clone + ":" + std::to_string(1 + k % 2);
    }
    EXPECT_EQ(
        scalar("select string_agg(STORY_ID || '|' || STORY_CODE || '|' || STORY_NAME, ' ' order by STORY_ID)"
               " from STORY where STORY_ID > "
            + std::to_string(Stories)),
        stories);
    EXPECT_EQ(scalar("select string_agg(TASK_STORY_ID || ':' || TASK_NAME, ' ' order by TASK_ID) from TASK"
                     " where TASK_STORY_ID > "
                  + std::to_string(Stories)),
        tasks);
    EXPECT_EQ(scalar("select string_agg(STORYTAG_STORY_ID || ':' || STORYTAG_TAG_ID, ' ' order by"
                     " STORYTAG_STORY_ID, STORYTAG_TAG_ID) from STORYTAG where STORYTAG_STORY_ID > "
                  + std::to_string(Stories)),
        tags);
    ASSERT_TRUE(list.m_array.hasCursor());
    // The last clone has id Stories + Stories.
    EXPECT_EQ(list.m_array.key(list.m_array.cursorRow()).toInt(), 2 * Stories);
    EXPECT_EQ(changes, 1);
}

struct GroupCloneFailure {
    const char* name;
    const char* table;
    const char* refusedWhere; // in the trigger, on the row being inserted
    const char* reportedMessage;
};

void PrintTo(const GroupCloneFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class StoryCloneGroupFailureTest : public StoryCloneGroupsTest,
                                   public ::testing::WithParamInterface<GroupCloneFailure> { };

// A failure in the second group rolls back the clones of the first one too.
TEST_P(StoryCloneGroupFailureTest, RollsEveryCloneBack)
{
    refuseInsertWhere(GetParam().table, GetParam().refusedWhere);
    list.CloneSelected();

    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports()[0].message, QString::fromUtf8(GetParam().reportedMessage));
    EXPECT_TRUE(errorReports.reports()[0].errorText.contains(u"row is locked"_s));
    const std::string n = std::to_string(Stories);
    // Each table is back to its Stories rows from SetUp.
    EXPECT_EQ(scalar("select count(*) from STORY"), n);
    EXPECT_EQ(scalar("select count(*) from TASK"), n);
    EXPECT_EQ(scalar("select count(*) from STORYTAG"), n);
    EXPECT_EQ(changes, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, StoryCloneGroupFailureTest,
    ::testing::Values(GroupCloneFailure { "Story", "STORY", "new.STORY_NAME = 'Clone of s203'",
                          "Unable to save clone of story." },
        GroupCloneFailure {
            "TaskCopy", "TASK", "new.TASK_NAME = 'task of 203'", "Unable to save tasks of story." },
        GroupCloneFailure {
            "TagRowOfTheLastStory", "STORYTAG", "new.STORYTAG_STORY_ID = 410", "Error cloning story." }),
    [](const auto& info) { return std::string(info.param.name); });

// Each product counts on from its own highest code, read once; a story of no
// product counts among the stories of no product.
TEST_F(StoryBrowseOperationsTest, ClonesOfSeveralProductsCountOnEachProductsCodes)
{
    // After the update, e (id 5) has no product. Product 1's top code is 12 (a, c), product 2's is
    // 4 (b, d), and the top code among stories of no product is 7 (e).
    insertStories({ { .name = "a", .code = 12 }, { .name = "b", .product = 2, .code = 3 },
        { .name = "c", .code = 5 }, { .name = "d", .product = 2, .code = 4 }, { .name = "e", .code = 7 } });
    exec("update STORY set STORY_PRODUCT_ID = NULL where STORY_ID = 5");
    // Run is called inside a transaction opened here and committed after it.
    Session::defaultSession().begin();
    int cloned = 0;
    StoryCloning cloning([&] { ++cloned; });
    // Cloning ids 1, 2, 3, 5, 4, 5 gives ids 6 to 11 in that order: a 13, b 5, c 14, e 8, d 6, e
    // 9. The repeated id 5 is cloned twice.
    ASSERT_EQ(cloning.Run({ Value(1), Value(2), Value(3), Value(5), Value(4), Value(5) }),
        StoryCloning::Result::Cloned);
    ASSERT_TRUE(Session::defaultSession().commit());

    EXPECT_EQ(cloned, 6);
    EXPECT_EQ(cloning.LastId().toInt(), 11);
    EXPECT_EQ(
        scalar("select string_agg(STORY_ID || ':' || coalesce(STORY_PRODUCT_ID::text, '-') || ':'"
               " || STORY_CODE || ':' || STORY_NAME, ' ' order by STORY_ID) from STORY where STORY_ID > 5"),
        "6:1:13:Clone of a 7:2:5:Clone of b 8:1:14:Clone of c 9:-:8:Clone of e 10:2:6:Clone of d "
        "11:-:9:Clone of e");
}

// Another user's story with a higher code, committed while the clones are written,
// counts as it does when each code is read just before its story is written.
TEST_F(StoryBrowseOperationsTest, ACodeRaisedMeanwhileIsCountedOnAsOneByOne)
{
    insertStories({ { .name = "a", .importance = 20 }, { .name = "b", .importance = 10 } });
    // After each clone insert, the trigger adds a story with that code plus 5. Clone of a takes 3,
    // "other" takes 8, clone of b then reads 8 and takes 9, and its "other" takes 14.
    exec("create function refuse_row() returns trigger language plpgsql as $$ begin"
         " insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME) values (1, new.STORY_CODE + 5, "
         "'other');"
         " return new; end $$;"
         "create trigger refuse_row after insert on STORY for each row when (new.STORY_NAME like 'Clone of%')"
         " execute function refuse_row()");
    showProductBacklog();
    select(list, { 0, 1 });
    list.CloneSelected();

    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(
        scalar("select string_agg(STORY_NAME || ':' || STORY_CODE, ' ' order by STORY_CODE) from STORY"),
        "a:1 b:2 Clone of a:3 other:8 Clone of b:9 other:14");
    EXPECT_EQ(changes, 1);
}

struct CodePastRange {
    const char* name;
    int highestCode; // of story "a"; story "b" has code 5
    const char* meanwhile; // run after inserting the clone of "a"; empty: nothing
};

void PrintTo(const CodePastRange& c, std::ostream* out)
{
    *out << c.name;
}

class StoryCloneCodePastRangeTest : public StoryBrowseOperationsTest,
                                    public ::testing::WithParamInterface<CodePastRange> { };

// The column holds 32-bit codes: counted on past the largest, a code would wrap into
// the Null, and a clone without a code slips through the unique constraint. The same
// holds when another user's story with the largest code comes in while the clones are
// written, and the codes are read again one by one.
TEST_P(StoryCloneCodePastRangeTest, IsRefusedWithNothingKept)
{
    const CodePastRange& c = GetParam();
    insertStories({ { .name = "a", .importance = 20, .code = c.highestCode },
        { .name = "b", .importance = 10, .code = 5 } });
    // An empty meanwhile creates no trigger.
    if (*c.meanwhile)
        exec(std::string("create function refuse_row() returns trigger language plpgsql as $$ begin ")
            + c.meanwhile
            + "; return new; end $$;"
              "create trigger refuse_row after insert on STORY for each row"
              " when (new.STORY_NAME = 'Clone of a') execute function refuse_row()");
    showProductBacklog();
    select(list, { 0, 1 });
    list.CloneSelected();

    EXPECT_EQ(storyColumn("STORY_CODE"), "1:" + std::to_string(c.highestCode) + " 2:5");
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    EXPECT_TRUE(prompts.shownTexts()[0].startsWith(u"Unable to save clone of story.&&"_s))
        << prompts.shownTexts()[0].toStdString();
    EXPECT_TRUE(prompts.shownTexts()[0].contains(u"2147483647"_s));
}

// In the first case, clone of a takes 2147483647 and clone of b would need one more. In the
// second, clone of a takes 2147483601, the trigger adds 2147483647, and clone of b would again
// pass it.
INSTANTIATE_TEST_SUITE_P(Codes, StoryCloneCodePastRangeTest,
    ::testing::Values(CodePastRange { "CountedOnInAGroup", 2147483646, "" },
        CodePastRange { "CountedOnOneByOne", 2147483600,
            "insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME) values (1, 2147483647, 'other')" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryBrowseOperationsTest, ACloneOfAStoryAnotherUserDeletedEndsTheCloningWithNothingKept)
{
    insertStories({ { .name = "a", .importance = 20 }, { .name = "b", .importance = 10 } });
    showProductBacklog();
    select(list, { 0, 1 });
    // Story 2 is gone after the list was read. Its clone ends the run, and clone of a is not kept
    // either.
    exec("delete from STORY where STORY_ID = 2");
    list.CloneSelected();

    EXPECT_EQ(prompts.shownTexts(), (QStringList { u"Unable to access database"_s }));
    EXPECT_EQ(scalar("select count(*) from STORY"), "1");
    EXPECT_EQ(changes, 0);
}

TEST_F(StoryBrowseOperationsTest, AStatementFailingMidwayIsReportedAsItselfAndNothingStays)
{
    insertStories({ { .name = "a", .importance = 20, .points = 2, .sprint = 1 },
        { .name = "b", .importance = 10, .points = 3, .sprint = 1 } });
    // Updates of story 1 fail, so neither story leaves sprint 1 and both importances stay.
    refuse("STORY", "update", "STORY_ID", 1);
    showAllStories();
    select(list, { 0, 1 });
    list.UnsetSprint();

    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports()[0].message,
        u"Error creating recalculating estimated velocity in database.&Sprint ID: 1."_s);
    EXPECT_TRUE(errorReports.reports()[0].errorText.contains(u"row is locked"_s))
        << errorReports.reports()[0].errorText.toStdString();
    EXPECT_EQ(storyColumn("STORY_SPRINT_ID"), "1:1 2:1");
    EXPECT_EQ(storyColumn("STORY_IMPORTANCE"), "1:20 2:10");
    EXPECT_EQ(changes, 0);
}

TEST_F(StoryBrowseOperationsTest, AnOrderDraggedInTheProductBacklogIsSavedBeforeAnOperation)
{
    insertStories({ { .name = "a", .importance = 30 }, { .name = "b", .importance = 20 },
        { .name = "c", .importance = 10 } });
    showProductBacklog();
    // Drags c to the top of the list only, enabling the save-importances action; row 0 is then
    // story c.
    dropRows(list.m_array, { 2 }, 0);
    list.DropInsert();
    ASSERT_TRUE(list.m_save_importances->isEnabled());
    select(list, { 0 });
    list.CloneSelected();

    // The drag order was saved before the clone: c 30, a 20, b 10. The clone of c (id 4) takes c's
    // importance 30.
    EXPECT_EQ(storedImportances(), "1:20 2:10 3:30 4:30");
    EXPECT_FALSE(list.m_save_importances->isEnabled());
}

TEST(AffectedSprintsTest, KeepsEachSprintOnceInTheOrderFirstMet)
{
    AffectedSprints affected;
    // Ids 3, 1, 3, null, 1, null reduce to 3, 1, null: repeats are dropped, and null is kept once,
    // in the place it was first met.
    for (const Value& id : { Value(3), Value(1), Value(3), Value(), Value(1), Value() })
        affected.Add(id);
    ASSERT_EQ(affected.Ids().size(), 3u);
    EXPECT_EQ(affected.Ids()[0].toInt(), 3);
    EXPECT_EQ(affected.Ids()[1].toInt(), 1);
    EXPECT_TRUE(affected.Ids()[2].isNull());
}

} // namespace
