/*
 * Tests the story list's edit and add paths against a database. Each test fills a backlog, opens
 * the story editor through the list, and drives it through InStoryEditor. It then checks the
 * stored rows, the reloaded list and its cursor, and how many times after_change ran.
 * InStoryEditor wraps InChildEditor so that a test's step runs inside the editor the list opens,
 * after first recording whether the sprint fields were hidden. Every test initialises and shows a
 * view before it calls Edit or Add.
 */
#include "InChildEditor.h"
#include "StoryBrowseTestFixture.h"

#include "backlog/StoryEdit.h"
#include "db/SchemaIds.h"
#include "framework/ui/list/ListDrop.h"

#include <QTest>

#include <functional>

using namespace mv;
using namespace Qt::StringLiterals;

namespace {

// Acts inside the story editor the list opens, as a user would, noting whether the
// editor hid its sprint fields.
class InStoryEditor : public InChildEditor<StoryEdit> {
public:
    // The lambda captures this so the hidden flag is read while the editor is live, before the
    // step can close it by clicking ok.
    InStoryEditor(QWidget& host, const std::function<void(StoryEdit&)>& step)
        : InChildEditor<StoryEdit>(host, { [this, step](StoryEdit& editor) {
            // The flag is true only when all three fields are hidden; a single visible field
            // leaves it false.
            m_sprintFieldsHidden
                = editor.m_state.isHidden() && editor.m_date_done.isHidden() && editor.m_planned.isHidden();
            step(editor);
        } })
    {
    }

    // Whether the editor hid its state, date done and planned fields.
    bool sprintFieldsHidden() const { return m_sprintFieldsHidden; }

private:
    // This stays false when the editor never opens, so tests check runs() before trusting it.
    bool m_sprintFieldsHidden = false;
};

class StoryBrowseEditTest : public StoryBrowseDatabaseTest {
protected:
    void SetUp() override
    {
        StoryBrowseDatabaseTest::SetUp();
        // When the base SetUp has marked the test skipped, no rows are inserted.
        if (IsSkipped())
            return;
        // Ids follow insert order: a=1, b=2, c=3, in sprint=4. The product backlog, ordered by
        // importance, shows a, b, c, so row 1 holds story 2. All stories puts story 4 (importance
        // 50) in row 0.
        insertStories({ { .name = "a", .importance = 30 }, { .name = "b", .importance = 20 },
            { .name = "c", .importance = 10 }, { .name = "in sprint", .importance = 50, .sprint = 1 } });
    }

    // Sets the name, marks the field modified and clicks ok, which is what saves the edit in these
    // tests.
    static void rename(StoryEdit& editor, const QString& name)
    {
        editor.m_name.setData(Value(name));
        editor.m_name.setModify();
        editor.ok.click();
    }

    StoryBrowse list;
};

TEST_F(StoryBrowseEditTest, AnEditSavedReloadsTheListOnTheSameStory)
{
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    // Row 1 is story "b" (id 2), because the backlog lists a, b, c by importance 30, 20, 10.
    list.m_array.setCursorRow(1);
    int changes = 0;
    list.after_change = [&] { ++changes; };
    InStoryEditor user(list, [](StoryEdit& editor) { rename(editor, u"b renamed"_s); });
    list.Edit();
    EXPECT_EQ(user.runs(), 1);
    EXPECT_TRUE(user.sprintFieldsHidden());
    EXPECT_EQ(scalar("select STORY_NAME from STORY where STORY_ID = 2"), "b renamed");
    EXPECT_EQ(list.m_array.get(list.m_array.cursorRow(), STORY_NAME).toQString(), u"b renamed"_s);
    EXPECT_EQ(list.m_array.key(list.m_array.cursorRow()).toInt(), 2);
    // One saved edit gives exactly one after_change call, and the cursor stays on story 2 after
    // the reload.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.shownTexts().join(u'|').toStdString();
}

TEST_F(StoryBrowseEditTest, EnterOnTheListOpensTheEditorOnTheCursorStory)
{
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.m_array.setFocus();
    list.m_array.setCursorRow(2);
    Value edited;
    InStoryEditor user(list, [&](StoryEdit& editor) { edited = editor.StoryId(); });
    QTest::keyClick(&list.m_array, Qt::Key_Return);
    EXPECT_EQ(user.runs(), 1);
    EXPECT_EQ(edited.toInt(), 3);
}

TEST_F(StoryBrowseEditTest, TheEditorShowsTheSprintFieldsOnlyForAStoryInASprint)
{
    list.InitAllStories();
    ASSERT_TRUE(list.ShowAllStories(Value(1)));
    ASSERT_EQ(list.m_array.key(0).toInt(), 4);
    list.m_array.setCursorRow(0);
    InStoryEditor user(list, [](StoryEdit&) {});
    list.Edit();
    EXPECT_EQ(user.runs(), 1);
    EXPECT_FALSE(user.sprintFieldsHidden());
}

TEST_F(StoryBrowseEditTest, AnEditSavesAPendingOrderFirstAndNeedsOneRow)
{
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    // Moves row 2 (story c) to the top of the list only. The stored importances stay as they were
    // until an operation saves the order.
    dropRows(list.m_array, { 2 }, 0);
    list.DropInsert();
    select(list, { 0, 1 });
    // With two rows selected, Edit only prompts, and the pending order is not saved yet, as the
    // unchanged importances show.
    list.Edit();
    EXPECT_EQ(prompts.shownTexts(), QStringList { u"Select a record to edit."_s });
    EXPECT_EQ(storedImportances(), "1:30 2:20 3:10 4:50");

    list.m_array.setCursorRow(0);
    InStoryEditor user(list, [](StoryEdit&) {});
    list.Edit();
    EXPECT_EQ(user.runs(), 1);
    // The single-row Edit saved the dragged order first: c takes the top importance 30, and a and
    // b move down to 20 and 10.
    EXPECT_EQ(storedImportances(), "1:20 2:10 3:30 4:50");
    // A cancelled editor leaves the list as it was: no reload, no change callback.
    EXPECT_EQ(keys(list), (std::vector<int> { 3, 1, 2 }));
}

TEST_F(StoryBrowseEditTest, ARefusedGateOpensNoEditor)
{
    list.InitSprintBacklog();
    ASSERT_TRUE(list.ShowSprintBacklog(Value(1), Value(1)));
    // A before_change that returns false stops both Edit and Add before any editor opens or any
    // prompt is shown.
    list.before_change = [] { return false; };
    InChildEditor<StoryEdit> user(list, {});
    list.Edit();
    list.Add();
    EXPECT_EQ(user.runs(), 0);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(StoryBrowseEditTest, AStoryAddedInASprintBacklogGoesIntoTheSprintBelowTheCursor)
{
    list.InitSprintBacklog();
    ASSERT_TRUE(list.ShowSprintBacklog(Value(1), Value(1)));
    int changes = 0;
    list.after_change = [&] { ++changes; };
    InStoryEditor user(list, [](StoryEdit& editor) { rename(editor, u"new one"_s); });
    // Sprint 1 holds only story 4 (importance 50). The new story is stored in sprint 1 of product
    // 1 with importance 40, and lands in row 1, below story 4.
    list.Add();
    EXPECT_EQ(user.runs(), 1);
    EXPECT_FALSE(user.sprintFieldsHidden());
    EXPECT_EQ(scalar("select STORY_SPRINT_ID || ' ' || STORY_PRODUCT_ID || ' ' || STORY_IMPORTANCE"
                     " from STORY where STORY_NAME = 'new one'"),
        "1 1 40");
    EXPECT_EQ(keys(list), (std::vector<int> { 4, 5 }));
    EXPECT_EQ(list.m_array.key(list.m_array.cursorRow()).toInt(), 5);
    EXPECT_EQ(changes, 1);
}

TEST_F(StoryBrowseEditTest, AStoryAddedToTheProductBacklogGetsNoSprintAndTopImportanceInAnEmptyList)
{
    // Restarting the identity makes the new story id 1 and leaves the list empty; in that case the
    // new story gets importance 10.
    exec("truncate STORY restart identity");
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    InStoryEditor user(list, [](StoryEdit& editor) { rename(editor, u"first"_s); });
    list.Add();
    EXPECT_TRUE(user.sprintFieldsHidden());
    EXPECT_EQ(scalar("select coalesce(STORY_SPRINT_ID::text, 'none') || ' ' || STORY_IMPORTANCE from STORY"),
        "none 10");
    EXPECT_EQ(keys(list), (std::vector<int> { 1 }));
    EXPECT_EQ(list.m_array.cursorRow(), 0);
}

} // namespace
