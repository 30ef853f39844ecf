/*
 * Tests how StoryBrowse lets the user reorder stories by drag and drop, and when that new order
 * reaches the database. The tests cover which views and sorts refuse a drag. They check that a
 * drop in the product backlog waits for the save-importances button, while a drop in a sprint
 * backlog is written at once. They also check how delete, reload, a cancelled save, the leave
 * check and a row refused by the server treat an order that is still pending. Each test fills the
 * list through showThreeStories, drops the last story on top through dropLastOnTop, then compares
 * keys, the importances stored by the fixture, the button state and the prompt texts.
 */
#include "StoryBrowseTestFixture.h"

#include "db/SchemaIds.h"
#include "framework/ui/list/ListDrop.h"

using namespace mv;
using namespace Qt::StringLiterals;

namespace {

// Expected prompt texts: they are compared to prompts.shownTexts() as whole strings, so any change
// in wording breaks the tests.
const QString AllStoriesRefusal
    = u"Drag and Drop is not allowed here.&&Try it in Product or Sprint Backlog."_s;
const QString SortRefusal = u"Click to Importance column header to reorder stories using Drag and Drop."_s;
const QString LeaveQuestion
    = u"Story Importances (ordering) have been changed.&&Do you want to save story importances in backlog?"_s;

class StoryBrowseOrderingTest : public StoryBrowseDatabaseTest {
protected:
    // Stories 1, 2, 3 with importances 30, 20, 10: in no sprint, or all in sprint 1.
    void showThreeStories(StoryBrowse& list, StoryBrowse::View view)
    {
        // The sprint backlog is shown for sprint 1 only, so its stories must sit in sprint 1; the
        // other views take stories with no sprint.
        const int sprint = view == StoryBrowse::View::SprintBacklog ? 1 : 0;
        insertStories({ { .name = "a", .importance = 30, .sprint = sprint },
            { .name = "b", .importance = 20, .sprint = sprint },
            { .name = "c", .importance = 10, .sprint = sprint } });
        switch (view) {
        case StoryBrowse::View::ProductBacklog:
            list.InitProductBacklog();
            // An ASSERT in a void helper returns only from the helper, so the calling test keeps
            // running after a failed show.
            ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
            break;
        case StoryBrowse::View::SprintBacklog:
            list.InitSprintBacklog();
            ASSERT_TRUE(list.ShowSprintBacklog(Value(1), Value(1)));
            break;
        case StoryBrowse::View::AllStories:
            list.InitAllStories();
            ASSERT_TRUE(list.ShowAllStories(Value(1)));
            break;
        case StoryBrowse::View::None:
            break;
        }
    }

    // Story 3 dropped on top, as a drag within the list does it.
    static void dropLastOnTop(StoryBrowse& list)
    {
        // Moves row 2 (story 3) to row 0, so shown keys 1, 2, 3 become 3, 1, 2; DropInsert then
        // applies the drop the way the list does after a drag.
        dropRows(list.m_array, { 2 }, 0);
        list.DropInsert();
    }

    static void sortBy(StoryBrowse& list, SqlId column, bool descending)
    {
        // columnOf turns the schema id into the model's column index that sortBy expects.
        list.m_array.sortBy(list.m_array.listModel().columnOf(column), descending);
    }
};

TEST_F(StoryBrowseOrderingTest, DragsAreRefusedInAllStoriesAndUnlessSortedByImportance)
{
    struct Case {
        const char* name;
        StoryBrowse::View view;
        SqlId sortColumn;
        bool descending;
        QString refusal; // empty: the drag starts
    };
    // The All Stories view refuses any sort, even by importance; the backlogs refuse any column
    // but importance, and accept it either ascending or descending.
    const Case cases[] = {
        { "all stories, newest first", StoryBrowse::View::AllStories, SqlId(), true, AllStoriesRefusal },
        { "all stories by importance", StoryBrowse::View::AllStories, STORY_IMPORTANCE, true,
            AllStoriesRefusal },
        { "backlog by name", StoryBrowse::View::ProductBacklog, STORY_NAME, false, SortRefusal },
        { "sprint by points", StoryBrowse::View::SprintBacklog, STORY_POINTS, true, SortRefusal },
        { "backlog by importance ascending", StoryBrowse::View::ProductBacklog, STORY_IMPORTANCE, false, {} },
        { "sprint by importance", StoryBrowse::View::SprintBacklog, STORY_IMPORTANCE, true, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarting identity gives ids 1, 2, 3 again in every case, which the helpers and the
        // expected keys rely on.
        exec("truncate STORY restart identity");
        prompts.clear();
        StoryBrowse list;
        showThreeStories(list, c.view);
        // A null column keeps the sort the view sets when it is shown.
        if (!c.sortColumn.isNull())
            sortBy(list, c.sortColumn, c.descending);
        // Drag() is expected to report a started drag exactly when no refusal text is expected,
        // and then to show no prompt at all.
        EXPECT_EQ(list.Drag(), c.refusal.isEmpty());
        EXPECT_EQ(prompts.shownTexts(), c.refusal.isEmpty() ? QStringList() : QStringList { c.refusal });
    }
}

TEST_F(StoryBrowseOrderingTest, ADropInTheProductBacklogWaitsForSaveImportances)
{
    StoryBrowse list;
    showThreeStories(list, StoryBrowse::View::ProductBacklog);
    dropLastOnTop(list);
    EXPECT_EQ(keys(list), (std::vector<int> { 3, 1, 2 }));
    // Row 0 is story 3, which already shows 30 while the database still holds 10 for it.
    EXPECT_EQ(list.m_array.get(0, STORY_IMPORTANCE).toDouble(), 30);
    EXPECT_TRUE(list.m_save_importances->isEnabled());
    EXPECT_EQ(storedImportances(), "1:30 2:20 3:10");

    // The save hands out the three existing importances top down in the shown order: story 3 gets
    // 30, story 1 gets 20, story 2 gets 10.
    list.m_save_importances->click();
    EXPECT_EQ(storedImportances(), "1:20 2:10 3:30");
    EXPECT_FALSE(list.m_save_importances->isEnabled());
    // The save runs under exactly one progress window and asks no question.
    ASSERT_EQ(progressSeam.windows().size(), 1);
    EXPECT_EQ(progressSeam.windows().first().texts.first(), u"Saving importances..."_s);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(StoryBrowseOrderingTest, ADropInASprintBacklogIsSavedAtOnce)
{
    StoryBrowse list;
    showThreeStories(list, StoryBrowse::View::SprintBacklog);
    dropLastOnTop(list);
    // The same importances as a product backlog save, written without the button, so nothing stays
    // pending.
    EXPECT_EQ(storedImportances(), "1:20 2:10 3:30");
    EXPECT_FALSE(list.m_save_importances->isEnabled());
}

TEST_F(StoryBrowseOrderingTest, DeleteWritesAPendingOrderFirstOncePastTheGate)
{
    StoryBrowse list;
    showThreeStories(list, StoryBrowse::View::ProductBacklog);
    dropLastOnTop(list);
    // A refusing gate must leave both the database and the pending order untouched and ask
    // nothing.
    list.before_change = [] { return false; };
    select(list, { 2 });
    list.m_button_delete.click();
    EXPECT_EQ(storedImportances(), "1:30 2:20 3:10") << "a refusing gate stops before the order is written";
    EXPECT_TRUE(list.m_save_importances->isEnabled());
    EXPECT_TRUE(prompts.shown().isEmpty());

    list.before_change = [] { return true; };
    // The Ok answers the delete's confirmation. The pending order is written first (3:30, 1:20),
    // then story 2, which sits at row 2 of the order 3, 1, 2, is deleted.
    prompts.queue(PromptAnswer::Ok);
    list.m_button_delete.click();
    EXPECT_EQ(storedImportances(), "1:20 3:30");
    EXPECT_FALSE(list.m_save_importances->isEnabled());
    EXPECT_EQ(keys(list), (std::vector<int> { 3, 1 }));
}

TEST_F(StoryBrowseOrderingTest, AReloadDropsAnUnsavedOrder)
{
    StoryBrowse list;
    showThreeStories(list, StoryBrowse::View::ProductBacklog);
    dropLastOnTop(list);
    // The reload reads the stored importances again, so the drop is lost and the button turns off.
    ASSERT_TRUE(list.LoadData());
    EXPECT_EQ(keys(list), (std::vector<int> { 1, 2, 3 }));
    EXPECT_FALSE(list.m_save_importances->isEnabled());
    EXPECT_EQ(storedImportances(), "1:30 2:20 3:10");
}

TEST_F(StoryBrowseOrderingTest, CancelWhileSavingRollsBackAndKeepsTheOrderPending)
{
    StoryBrowse list;
    showThreeStories(list, StoryBrowse::View::ProductBacklog);
    dropLastOnTop(list);
    // The progress seam cancels at its first gate. The save then reports failure, nothing is
    // stored, and the order stays pending for a later save.
    progressSeam.cancelAtGate(1);
    EXPECT_FALSE(list.SaveImportances());
    EXPECT_EQ(storedImportances(), "1:30 2:20 3:10");
    EXPECT_TRUE(list.m_save_importances->isEnabled());
}

TEST_F(StoryBrowseOrderingTest, TheLeaveCheckAsksOnlyWhileAnOrderIsUnsaved)
{
    struct Case {
        const char* name;
        PromptAnswer answer;
        bool passes;
        bool stillPending;
        std::string stored;
    };
    // Yes writes the order and lets the user leave; No leaves without writing; Cancel keeps the
    // user here; both No and Cancel keep the order pending.
    const Case cases[] = {
        { "yes saves", PromptAnswer::Yes, true, false, "1:20 2:10 3:30" },
        { "no leaves unsaved", PromptAnswer::No, true, true, "1:30 2:20 3:10" },
        { "cancel stays", PromptAnswer::Cancel, false, true, "1:30 2:20 3:10" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("truncate STORY restart identity");
        prompts.clear();
        StoryBrowse list;
        showThreeStories(list, StoryBrowse::View::ProductBacklog);
        // With no drop yet, Accept passes without any question.
        EXPECT_TRUE(list.Accept());
        EXPECT_TRUE(prompts.shown().isEmpty());

        dropLastOnTop(list);
        prompts.queue(c.answer);
        EXPECT_EQ(list.Accept(), c.passes);
        // After a drop, the question is asked exactly once whatever the answer.
        EXPECT_EQ(prompts.shownTexts(), QStringList { LeaveQuestion });
        EXPECT_EQ(list.m_save_importances->isEnabled(), c.stillPending);
        EXPECT_EQ(storedImportances(), c.stored);
        EXPECT_FALSE(prompts.metUnexpectedBox());
    }
}

// The server refuses the pending order's second row: what needs the order written
// first stops there, told once, before any editor, picker or question opens; the
// order stays on screen and pending, and the next save writes it.
struct BlockedOrderCase {
    const char* name;
    // A member of StoryBrowse taking no arguments, called on the list under test.
    void (StoryBrowse::*action)();
};

// Google Test uses this overload to print the parameter as its name in failure messages.
void PrintTo(const BlockedOrderCase& c, std::ostream* out)
{
    *out << c.name;
}

class StoryBrowseBlockedOrder : public StoryBrowseOrderingTest,
                                public ::testing::WithParamInterface<BlockedOrderCase> { };

TEST_P(StoryBrowseBlockedOrder, StopsTheChangeKeepsTheOrderPendingAndTheNextSaveWritesIt)
{
    StoryBrowse list;
    showThreeStories(list, StoryBrowse::View::ProductBacklog);
    dropLastOnTop(list);
    // The trigger makes any update of story 1 fail with its message. In the order 3, 1, 2, story 1
    // is the second row written.
    exec("create function refuse_row() returns trigger language plpgsql as "
         "$$ begin raise exception 'story 1 is held by the nightly import'; end $$;"
         "create trigger refuse_row before update on STORY for each row when (old.STORY_ID = 1) "
         "execute function refuse_row()");
    // Selects a row so that edit, delete, clone and the sprint moves have a story to act on.
    select(list, { 0 });
    (list.*GetParam().action)();

    // Exactly one error report is expected, carrying the server's text, and no prompt may have
    // opened.
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports()[0].message, u"Error saving importances to database."_s);
    EXPECT_TRUE(errorReports.reports()[0].errorText.contains(u"nightly import"_s));
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.shownTexts().join(u'|').toStdString();
    EXPECT_EQ(storedImportances(), "1:30 2:20 3:10");
    EXPECT_EQ(keys(list), (std::vector<int> { 3, 1, 2 })) << "the user's order is still shown";
    EXPECT_TRUE(list.m_save_importances->isEnabled());

    // With the trigger gone, the still-pending order must save as it would have first time.
    exec("drop trigger refuse_row on STORY; drop function refuse_row()");
    EXPECT_TRUE(list.SaveImportances());
    EXPECT_EQ(storedImportances(), "1:20 2:10 3:30");
}

// The lambda names each instance after its case, for example
// Changes/StoryBrowseBlockedOrder/StopsTheChange.../Delete.
INSTANTIATE_TEST_SUITE_P(Changes, StoryBrowseBlockedOrder,
    ::testing::Values(BlockedOrderCase { "Add", &StoryBrowse::Add },
        BlockedOrderCase { "Edit", &StoryBrowse::Edit }, BlockedOrderCase { "Delete", &StoryBrowse::Delete },
        BlockedOrderCase { "BackToTheBacklog", &StoryBrowse::UnsetSprint },
        BlockedOrderCase { "IntoASprint", &StoryBrowse::SetSprint },
        BlockedOrderCase { "Clone", &StoryBrowse::CloneSelected }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
