/*
 * Drives the sprint dialog through scripted user steps against a real database, then checks what
 * it shows, what it writes and which prompts it raises. Each test builds a SprintEdit and gives
 * RunSteps a list of steps, each of which runs inside one modal run of the dialog. It then calls
 * Add or Edit, which return after the last run ends, and reads the results back with SQL through
 * the fixture. A step ends its run with ok or cancel, and a failed save ends the run so the next
 * step starts a new one. Warnings are compared as the texts the prompts recorder collected.
 */
#include "InChildEditor.h"
#include "SprintEditTestFixture.h"

#include "backlog/StoryBrowse.h"
#include "backlog/StoryEdit.h"
#include "framework/core/Qtf.h"

using namespace mv;
using namespace editortest;
using namespace sprinttest;

namespace {

// Prompt texts the tests expect word for word.
const QString NameWarning = QStringLiteral("Name field must have a value.");
const QString ClosedWarning = QStringLiteral("Newly created sprint can not be closed.");
const QString LoadWarning
    = QStringLiteral("Unable to load data from database.&Maybe it is deleted by an other user.");

TEST_F(SprintEditTest, AddStartsAPlanningSprintTodayByTheLocalClockWithAnEmptyBacklog)
{
    // Today comes from the injected clock, so the start field must read 2031-02-28; TearDown
    // clears the clock so later tests get the real date.
    Clock::setTodayForTesting([] { return Date(2031, 2, 28); });
    // Sprint 0 is stored as null, so this story sits in the product backlog and must not appear in
    // the new sprint's list.
    addStory(0, 3); // in the product backlog: not the new sprint's
    SprintEdit edit;
    bool looked = false;
    RunSteps steps(edit, { [&] {
        EXPECT_EQ(edit.title(), QStringLiteral("Add Sprint"));
        EXPECT_EQ(edit.m_state.getData(), Value(0));
        EXPECT_EQ(edit.m_state.currentText(), QStringLiteral("Planning"));
        EXPECT_EQ(edit.m_date_start.text(), QStringLiteral("2031-02-28"));
        EXPECT_EQ(edit.m_wiki_page_url.text(), QStringLiteral("http://"));
        EXPECT_TRUE(edit.m_estimated_velocity.text().isEmpty());
        EXPECT_EQ(edit.StoryList().m_array.rowCount(), 0);
        EXPECT_EQ(edit.m_tab.tabText(0), QStringLiteral("Stories"));
        EXPECT_EQ(edit.m_tab.tabText(1), QStringLiteral("Notes"));
        EXPECT_EQ(edit.focusWidget(), &edit.m_name);
        // The defaults that Add fills in must leave every bound control unmodified; the failing
        // index is printed with the message.
        for (int i = 0; i < edit.Binding().count(); ++i)
            EXPECT_FALSE(edit.Binding().control(i).isModified()) << i;
        looked = true;
        edit.cancel.click();
    } });
    // Cancel on a new sprint returns a null id and inserts no row.
    EXPECT_TRUE(edit.Add(product).isNull());
    EXPECT_TRUE(looked);
    EXPECT_EQ(sprints(), 0);
}

TEST_F(SprintEditTest, OkChecksTheNameThenRefusesANewClosedSprintThenInsertsAStartedOne)
{
    // Three OKs happen in one run: no name, then a closed new sprint, then a valid one. runs() of
    // 1 shows that both refusals keep the dialog running.
    Clock::setTodayForTesting([] { return Date(2030, 1, 7); });
    SprintEdit edit;
    bool stateFocusedAfterRefusal = false;
    RunSteps steps(edit, { [&] {
        edit.ok.click();
        type(edit.m_name, QStringLiteral("Sprint 1"));
        // chooseState walks the drop list with the keyboard until the wanted state is selected.
        chooseState(edit, SprintEdit::SPRINT_CLOSED);
        edit.ok.click();
        // Focus is read right after the closed-state refusal, before the state is changed again.
        stateFocusedAfterRefusal = edit.focusWidget() == &edit.m_state;
        chooseState(edit, SprintEdit::SPRINT_STARTED);
        type(edit.m_man_days_available, QStringLiteral("12.5"));
        type(edit.Notes(), QStringLiteral("retro on Friday"));
        edit.ok.click();
    } });
    const Value id = edit.Add(product);
    EXPECT_EQ(steps.runs(), 1);
    EXPECT_EQ(prompts.shownTexts(), (QStringList { NameWarning, ClosedWarning }));
    EXPECT_TRUE(stateFocusedAfterRefusal);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(sprints(), 1);
    const int sprint = id.toInt();
    // Fields are joined with '|' in one query: the product id, the name, state 1 as stored for
    // Started, the clock's date, the default wiki address, the man days and the notes.
    EXPECT_EQ(sprintColumn(sprint,
                  "concat_ws('|', SPRINT_PRODUCT_ID, SPRINT_NAME, SPRINT_STATE, SPRINT_DATE_START,"
                  " SPRINT_WIKI_PAGE_URL, SPRINT_MAN_DAYS_AVAILABLE, SPRINT_NOTES)"),
        std::to_string(product) + "|Sprint 1|1|2030-01-07|http://|12.5|retro on Friday");
    EXPECT_FALSE(edit.isVisible());
}

TEST_F(SprintEditTest, ASecondSprintOfTheSameNameIsRefusedByTheDatabaseAndTheDialogStays)
{
    // The existing row makes the dialog's insert break the database's unique name, so the first OK
    // fails in the database.
    addSprint("Sprint 1");
    SprintEdit edit;
    RunSteps steps(edit,
        { [&] {
             type(edit.m_name, QStringLiteral("Sprint 1"));
             edit.ok.click();
         },
            [&] {
                // keyClicks appends at the cursor to the text left from the first run, so the name
                // becomes "Sprint 1b".
                type(edit.m_name, QStringLiteral("b"));
                edit.ok.click();
            } });
    const Value id = edit.Add(product);
    EXPECT_EQ(steps.runs(), 2) << "a failed save ends the run and starts the next one";
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    EXPECT_TRUE(prompts.shownTexts().front().startsWith(QStringLiteral("Unable to save data.&&")));
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(sprintColumn(id.toInt(), "SPRINT_NAME"), "Sprint 1b");
    EXPECT_EQ(sprints(), 2) << "the refused insert left nothing behind, the second one row";
}

TEST_F(SprintEditTest, EditShowsTheSprintAndItsStoriesAndOkWithoutChangeWritesNothing)
{
    // A sprint with state 1 shows as Started.
    const int sprint = addSprint("Sprint 7", 1, 10);
    addStory(sprint, 3);
    addStory(sprint, 5);
    // A backlog story, so the list shows only the two stories of the sprint.
    addStory(0, 8);
    countUpdatesOf("SPRINT");
    // STORY updates feed the same LOG_UPDATE function as the SPRINT counter, so the zero below
    // covers both tables.
    exec("create trigger COUNT_STORY_UPDATES after update on STORY for each statement "
         "execute function LOG_UPDATE()");
    SprintEdit edit;
    RunSteps steps(edit, { [&] {
        EXPECT_EQ(edit.title(), QStringLiteral("Edit Sprint: Sprint 7"));
        EXPECT_EQ(edit.m_state.currentText(), QStringLiteral("Started"));
        EXPECT_EQ(edit.StoryList().m_array.rowCount(), 2);
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(sprint));
    EXPECT_EQ(updatesCounted(), 0);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// Picking "Started" again from the open list of a running sprint is no start: the
// stories that joined it later stay unplanned.
TEST_F(SprintEditTest, PickingTheStateAlreadyShownMarksNoStoryPlanned)
{
    // One story was planned at the start; the later one was not.
    const int sprint = addSprint("Sprint 7", SprintEdit::SPRINT_STARTED, 10);
    addStory(sprint, 3, 0, "1");
    const int late = addStory(sprint, 5, 0, "0");
    SprintEdit edit;
    RunSteps steps(edit, { [&] {
        // Emitting activated with the current index acts like the user picking the item already
        // shown, without changing the selection.
        Q_EMIT edit.m_state.activated(edit.m_state.currentIndex());
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(sprint));
    EXPECT_EQ(scalar("select STORY_PLANNED from STORY where STORY_ID = " + std::to_string(late)), "0");
}

TEST_F(SprintEditTest, EditOfADeletedSprintWarnsWithoutShowingTheDialog)
{
    const int sprint = addSprint("Gone");
    // The row is gone before Edit, so loading fails before any modal run.
    exec("delete from SPRINT");
    SprintEdit edit;
    RunSteps steps(edit, {});
    EXPECT_FALSE(edit.Edit(sprint));
    EXPECT_EQ(steps.runs(), 0);
    EXPECT_EQ(prompts.shownTexts(), QStringList { LoadWarning });
    // SetUp stored an empty block, and it must still be empty.
    EXPECT_TRUE(SettingsBlocks::global().block(QStringLiteral("SprintEdit")).isEmpty())
        << "a failed load does not store the settings block";
}

TEST_F(SprintEditTest, ASprintDeletedWhileTheDialogIsOpenIsAFailedSave)
{
    const int sprint = addSprint("Sprint 1", 0);
    addStory(sprint, 2);
    SprintEdit edit;
    RunSteps steps(edit,
        { [&] {
             // The row is deleted inside the run, so the update at OK finds nothing. The planned
             // marks that starting the sprint writes must be rolled back with it.
             exec("delete from SPRINT");
             chooseState(edit, SprintEdit::SPRINT_STARTED);
             edit.ok.click();
         },
            [&] { edit.cancel.click(); } });
    EXPECT_FALSE(edit.Edit(sprint));
    EXPECT_EQ(steps.runs(), 2);
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    EXPECT_TRUE(prompts.shownTexts().front().startsWith(QStringLiteral("Unable to save data.")));
    EXPECT_EQ(count("select * from STORY where STORY_PLANNED = '1'"), 0)
        << "the planned marks were rolled back with the failed update";
}

// before_change is the story list's gate before a story change. For a new sprint it first saves
// the sprint, which needs a name.
TEST_F(SprintEditTest, TheStoryGateSavesANewSprintOnceAndCancelStillReturnsIt)
{
    SprintEdit edit;
    bool refusedWithoutName = true;
    Value listSprint;
    RunSteps steps(edit, { [&] {
        // Without a name the gate refuses and inserts no row; this is where the single NameWarning
        // comes from.
        refusedWithoutName = !edit.StoryList().before_change() && sprints() == 0;
        type(edit.m_name, QStringLiteral("Sprint 1"));
        EXPECT_TRUE(edit.StoryList().before_change());
        // The list's sprint id is taken after the gate saved the row; it must equal the id that
        // Add returns.
        listSprint = edit.StoryList().SprintId();
        type(edit.m_goal, QStringLiteral("ship it"));
        EXPECT_TRUE(edit.StoryList().before_change()) << "a second change updates the same row";
        // Cancel after the gate still returns the saved id, because the row already exists.
        edit.cancel.click();
    } });
    const Value id = edit.Add(product);
    EXPECT_TRUE(refusedWithoutName);
    EXPECT_EQ(prompts.shownTexts(), QStringList { NameWarning });
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(listSprint, id);
    EXPECT_EQ(sprints(), 1);
    EXPECT_EQ(sprintColumn(id.toInt(), "SPRINT_GOAL"), "ship it");
}

// Another user deletes the sprint (still in planning) while its dialog is open; the
// story list's gate must notice whether or not the sprint has changes to write.
TEST_F(SprintEditTest, TheStoryGateRefusesAStoryForASprintDeletedMeanwhile)
{
    // Both cases run in one test. Prompts are cleared on each pass so each pass checks only its
    // own warning.
    for (const bool changed : { false, true }) {
        SCOPED_TRACE(changed ? "goal changed" : "nothing changed");
        prompts.clear();
        const int sprint = addSprint("Sprint " + std::to_string(int(changed)));
        SprintEdit edit;
        int storyEditorRuns = -1;
        bool stayedOpen = false;
        RunSteps steps(edit, { [&] {
            exec("delete from SPRINT");
            if (changed)
                type(edit.m_goal, QStringLiteral("ship it"));
            // A story editor that opened would be the user's way to a story in no sprint.
            InChildEditor<StoryEdit> inStory(edit, {});
            inStory.cancelFurtherRuns();
            // The list's Add goes through the gate, which has to find that the row is missing.
            edit.StoryList().Add();
            storyEditorRuns = inStory.runs();
            stayedOpen = edit.isRunning();
            edit.cancel.click();
        } });
        EXPECT_FALSE(edit.Edit(sprint));
        EXPECT_EQ(storyEditorRuns, 0) << "no story editor opens for a sprint that is gone";
        EXPECT_TRUE(stayedOpen);
        // The save prefix is followed by the maybe-deleted sentence escaped with qtfEscape.
        EXPECT_EQ(prompts.shownTexts(),
            QStringList { QStringLiteral("Unable to save data.&&")
                + qtfEscape(QStringLiteral("Maybe it is deleted by an other user.")) });
    }
}

TEST_F(SprintEditTest, AfterAStoryChangeTheSprintRowIsReadAgain)
{
    const int sprint = addSprint("Sprint 1", 0);
    SprintEdit edit;
    QString estimateAfterReload;
    RunSteps steps(edit, { [&] {
        // The row changes behind the dialog; after_change must read it again, so the field shows
        // 13.
        exec("update SPRINT set SPRINT_ESTIMATED_VELOCITY = 13");
        edit.StoryList().after_change();
        estimateAfterReload = edit.m_estimated_velocity.text();
        edit.cancel.click();
    } });
    EXPECT_FALSE(edit.Edit(sprint));
    EXPECT_EQ(estimateAfterReload, QStringLiteral("13"));
}

// After a story change the fields are read again, and the next OK writes none of what
// was read: a long address and a name of 200 characters outside the basic plane stay.
TEST_F(SprintEditTest, TextsReadAgainAfterAStoryChangeAreWrittenBackWhole)
{
    const int sprint = addSprint("S", 0);
    exec("update SPRINT set SPRINT_WIKI_PAGE_URL = 'http://' || repeat('x', 40000),"
         " SPRINT_NAME = 'a' || repeat(E'\\U0001F600', 199)");
    // The whole row is read as JSON, so a change to any column would show.
    const std::string before = scalar("select row_to_json(s)::text from SPRINT s");
    SprintEdit edit;
    RunSteps steps(edit, { [&] {
        edit.StoryList().after_change();
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(sprint));
    EXPECT_EQ(scalar("select row_to_json(s)::text from SPRINT s"), before);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// Another user may change the sprint while its dialog is open after a story change (a
// story save of theirs recomputes the estimated velocity): the values the dialog read
// again must not undo that at OK, while what the user typed afterwards is saved.
class SprintEditAfterStoryChange : public SprintEditTest, public ::testing::WithParamInterface<bool> { };

TEST_P(SprintEditAfterStoryChange, OkKeepsWhatAnotherUserChangedMeanwhile)
{
    // The parameter chooses whether the user edits the name after the reload.
    const bool userRenames = GetParam();
    const int sprint = addSprint("Mine", 0);
    exec("update SPRINT set SPRINT_GOAL = 'Ours', SPRINT_ESTIMATED_VELOCITY = 5");
    SprintEdit edit;
    RunSteps steps(edit, { [&] {
        edit.StoryList().after_change();
        // The other user's change comes after the dialog read the row again.
        exec("update SPRINT set SPRINT_GOAL = 'Theirs', SPRINT_ESTIMATED_VELOCITY = 8");
        if (userRenames) {
            // Selecting all before typing replaces the name instead of appending to it.
            edit.m_name.selectAll();
            QTest::keyClicks(&edit.m_name, QStringLiteral("Renamed"));
        }
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(sprint));
    EXPECT_EQ(sprintColumn(sprint, "SPRINT_GOAL"), "Theirs");
    EXPECT_EQ(sprintColumn(sprint, "SPRINT_ESTIMATED_VELOCITY"), "8");
    EXPECT_EQ(sprintColumn(sprint, "SPRINT_NAME"), userRenames ? "Renamed" : "Mine");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SprintEditAfterStoryChange, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
        // Gives the two bool cases readable names in the test output.
        return std::string(info.param ? "UserRenames" : "UserChangesNothing");
    });

TEST_F(SprintEditTest, TheSettingsBlockKeepsTheStoryListLayoutForTheNextDialog)
{
    const int sprint = addSprint("Sprint 1");
    int hiddenColumn = -1;
    {
        SprintEdit edit;
        ListControl& list = edit.StoryList().m_array;
        // The first visible column is the one this test hides, despite the variable's name.
        for (int column = 0; column < list.columnTotal() && hiddenColumn < 0; ++column)
            if (list.isColumnVisible(column))
                hiddenColumn = column;
        ASSERT_GE(hiddenColumn, 0);
        RunSteps steps(edit, { [&] {
            list.setColumnVisible(hiddenColumn, false);
            edit.cancel.click();
        } });
        // The result is ignored; the run ends with cancel.
        edit.Edit(sprint);
    }
    // The dialog was cancelled, yet its layout has been stored in the block.
    EXPECT_FALSE(SettingsBlocks::global().block(QStringLiteral("SprintEdit")).isEmpty());
    SprintEdit next;
    bool shownInNext = true;
    RunSteps steps(next, { [&] {
        // A fresh dialog must pick up the hidden column from the stored block.
        shownInNext = next.StoryList().m_array.isColumnVisible(hiddenColumn);
        next.cancel.click();
    } });
    next.Edit(sprint);
    EXPECT_FALSE(shownInNext);
}

} // namespace
