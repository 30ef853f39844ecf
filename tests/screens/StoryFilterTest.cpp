/*
 * Tests the filter panel of the story list. Each mode (all stories, by tags, by name start, by
 * contained text) narrows the product backlog or the all-stories list, builds its own query and
 * reloads at its own moment, and the panel works with dragging, editing and the tag picker. The
 * fixture adds tags 4 to 7 and five stories of product 1 with their tag links. A parameterised
 * table pairs a mode and a value with the story ids expected and with whether the query joins
 * STORYTAG. The other tests drive the panel's drop list, text edit and chips button as a user
 * would.
 */
#include "AdminTestFixture.h"
#include "StoryBrowseTestFixture.h"

#include "admin/TagBrowse.h"
#include "backlog/StoryEdit.h"

#include "backlog/StoryFilter.h"
#include "db/SchemaIds.h"
#include "framework/ui/list/ListDrop.h"

#include <QTest>

#include <algorithm>

using namespace mv;
using namespace Qt::StringLiterals;

namespace {

// Compared whole against the prompts shown, so a change to the wording fails the drag test.
const QString FilterRefusal = u"Can not Drag when filter is active. Change importances directly instead."_s;

class StoryFilterTest : public StoryBrowseDatabaseTest {
protected:
    void SetUp() override
    {
        StoryBrowseDatabaseTest::SetUp();
        // When the base fixture skipped the test there is no schema to fill.
        if (IsSkipped())
            return;
        // Tags 4 to 7 of product 1 beside the fixture's 1 to 3.
        exec("insert into TAG (TAG_PRODUCT_ID, TAG_NAME) values (1, 'Four'), (1, 'Five'), (1, 'Six'), (1, "
             "'Seven')");
        // The stories get ids 1 to 5 in this order, which the link rows below rely on. The doubled
        // quote puts the name it's into the SQL. Story 5 is in sprint 1, so it is missing from the
        // product backlog and shows only in the all-stories cases.
        insertStories({ { .name = "abc", .importance = 50, .tags = "3,7" },
            { .name = "xab", .importance = 40, .tags = "7" },
            { .name = "other", .importance = 30, .tags = "4" }, { .name = "it''s", .importance = 20 },
            { .name = "in sprint ab", .importance = 10, .sprint = 1, .tags = "7" } });
        // The rows the tag filter joins on, matching the .tags lists above story by story.
        exec("insert into STORYTAG (STORYTAG_STORY_ID, STORYTAG_TAG_ID) values (1, 3), (1, 7), (2, 7), (3, "
             "4), (5, 7)");
    }

    // Sets the mode and the value without emitting the activation a user's choice does, so the
    // test decides when the list loads.
    static void setFilter(StoryFilter& filter, int mode, const char* value)
    {
        filter.m_filter_by.setData(mode);
        if (mode == StoryFilter::ByTags)
            filter.tag_pusher.setData(Value(std::string(value)));
        else
            filter.name_edit.setText(QString::fromUtf8(value));
    }
    // The list is ordered by importance; sorting the keys lets the cases compare sets of stories.
    static std::vector<int> sortedKeys(const StoryBrowse& list)
    {
        std::vector<int> result = keys(list);
        std::sort(result.begin(), result.end());
        return result;
    }
    // Counts the direct children of m_parent: 0 when the mode has no value control, 1 while the
    // name edit or the tag button is hosted.
    static int hostedControls(const StoryFilter& filter)
    {
        return static_cast<int>(filter.m_parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
    }

    StoryBrowse list;
};

// One filter case: the list to open, the mode as an integer, the value typed or picked, the story
// ids expected after sorting, and whether the query must read from STORYTAG, STORY with select
// distinct.
struct FilterCase {
    const char* name;
    bool allStories;
    int mode;
    const char* value;
    std::vector<int> expected;
    bool joinsStoryTags;
};

void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.name;
}

class StoryFilterCaseTest : public StoryFilterTest, public ::testing::WithParamInterface<FilterCase> { };

TEST_P(StoryFilterCaseTest, ListsTheStoriesTheModeAndValueLetThrough)
{
    const FilterCase& c = GetParam();
    if (c.allStories) {
        list.InitAllStories();
        ASSERT_TRUE(list.ShowAllStories(Value(1)));
    } else {
        list.InitProductBacklog();
        ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    }
    setFilter(list.story_filter, c.mode, c.value);
    ASSERT_TRUE(list.LoadData());
    EXPECT_EQ(sortedKeys(list), c.expected);
    // The join and the distinct must both appear exactly when the case expects the STORYTAG join,
    // so that a story with two matching tags is listed once.
    const std::string select = list.BuildQuery().text();
    EXPECT_EQ(select.find("from STORYTAG, STORY") != std::string::npos, c.joinsStoryTags) << select;
    EXPECT_EQ(select.rfind("select distinct ", 0) == 0, c.joinsStoryTags) << select;
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// Worked cases: "3,7" on the backlog gives 1 and 2 (story 1 has both tags and is listed once,
// story 5 with tag 7 is in a sprint); ",," still joins but matches nothing, while "" neither joins
// nor narrows; "AB" at the start matches only abc, and contained matches abc and xab; "a_c"
// matches abc and "%" matches all, so both act as LIKE wildcards; " abc" keeps its space and
// matches nothing.
INSTANTIATE_TEST_SUITE_P(Cases, StoryFilterCaseTest,
    ::testing::Values(FilterCase { "NoFilter", false, 0, "", { 1, 2, 3, 4 }, false },
        FilterCase { "TwoTagsListStoriesOnce", false, 1, "3,7", { 1, 2 }, true },
        FilterCase { "TwoTagsInAllStories", true, 1, "7,3", { 1, 2, 5 }, true },
        FilterCase { "OneTag", false, 1, "4", { 3 }, true },
        FilterCase { "TagListWithoutMembers", false, 1, ",,", {}, true },
        FilterCase { "NoTagsChosen", false, 1, "", { 1, 2, 3, 4 }, false },
        FilterCase { "NameStartsWithIgnoringCase", false, 2, "AB", { 1 }, false },
        FilterCase { "NameContainsIgnoringCase", false, 3, "AB", { 1, 2 }, false },
        FilterCase { "NameContainsInAllStories", true, 3, "AB", { 1, 2, 5 }, false },
        FilterCase { "Apostrophe", false, 2, "it's", { 4 }, false },
        FilterCase { "EmptyName", false, 2, "", { 1, 2, 3, 4 }, false },
        FilterCase { "UnderscoreMatchesOneCharacter", false, 2, "a_c", { 1 }, false },
        FilterCase { "PercentMatchesAnything", false, 3, "%", { 1, 2, 3, 4 }, false },
        FilterCase { "TextIsNotTrimmed", false, 2, " abc", {}, false }),
    [](const auto& info) { return std::string(info.param.name); });

// A new panel starts in the all-stories mode with no value, a condition that is always true and no
// hosted control.
TEST_F(StoryFilterTest, ANewPanelShowsEverythingAndTheSprintBacklogHasNoFilter)
{
    StoryFilter filter;
    EXPECT_EQ(filter.GetFilterBy(), StoryFilter::AllStories);
    EXPECT_FALSE(filter.HasValue());
    EXPECT_TRUE(filter.GetWhere().isTrue());
    EXPECT_EQ(hostedControls(filter), 0);
    EXPECT_EQ(filter.m_filter_by.entryCount(), 4);
    EXPECT_EQ(filter.m_filter_by.labelAt(3).toQString(), u"Filter by contained text in name"_s);

    // The sprint backlog hides the panel, while a product backlog opened beside it shows it.
    list.InitSprintBacklog();
    ASSERT_TRUE(list.ShowSprintBacklog(Value(1), Value(1)));
    EXPECT_TRUE(list.story_filter.isHidden());
    StoryBrowse backlog;
    backlog.InitProductBacklog();
    ASSERT_TRUE(backlog.ShowProductBacklog(Value(1)));
    EXPECT_FALSE(backlog.story_filter.isHidden());
}

// Choosing a name mode only shows and focuses the edit, with no reload.
TEST_F(StoryFilterTest, TheNameModesWaitForEnterOrShowWhileTheTagModeReloadsAtOnce)
{
    StoryFilter filter;
    filter.SetProductId(Value(1));
    int shows = 0;
    filter.WhenShow = [&] { ++shows; };
    filter.show();

    filter.m_filter_by.setData(StoryFilter::ByName);
    Q_EMIT filter.m_filter_by.activated(StoryFilter::ByName);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(hostedControls(filter), 1);
    EXPECT_FALSE(filter.name_edit.isHidden());
    // Focus arrives through the event loop, so the test waits up to 2000 ms for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return filter.name_edit.hasFocus(); }, 2000));
    QTest::keyClicks(&filter.name_edit, u"ab"_s);
    QTest::keyPress(&filter.name_edit, Qt::Key_Return);
    EXPECT_EQ(shows, 0);
    // The reload comes on the release of Return, not on its press, and Shift+Return does not
    // reload.
    QTest::keyRelease(&filter.name_edit, Qt::Key_Return);
    EXPECT_EQ(shows, 1);
    QTest::keyClick(&filter.name_edit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(shows, 1);
    filter.m_filter.click();
    EXPECT_EQ(shows, 2);

    // The tag mode reloads at once, even with no tags picked yet.
    filter.m_filter_by.setData(StoryFilter::ByTags);
    filter.OnFilterBy();
    EXPECT_EQ(shows, 3);
    EXPECT_EQ(filter.tag_display.Map().GetCount(), 6);
    EXPECT_EQ(hostedControls(filter), 1);
    EXPECT_FALSE(filter.tag_pusher.isHidden());
    EXPECT_TRUE(filter.name_edit.isHidden());

    // The text survives the change of mode.
    filter.m_filter_by.setData(StoryFilter::ByContainedText);
    // A change to another name mode keeps the text, so HasValue is true, and it does not reload:
    // shows stays 3.
    filter.OnFilterBy();
    EXPECT_EQ(filter.name_edit.text(), u"ab"_s);
    EXPECT_TRUE(filter.HasValue());
    // The return to all stories reloads and takes the value control out of the panel.
    filter.m_filter_by.setData(StoryFilter::AllStories);
    filter.OnFilterBy();
    EXPECT_EQ(shows, 4);
    EXPECT_EQ(hostedControls(filter), 0);
}

// Picking tags reloads the list and reads the tag names again.
TEST_F(StoryFilterTest, PickedTagsAreDrawnAfreshTakenAndShown)
{
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    list.story_filter.m_filter_by.setData(StoryFilter::ByTags);
    list.story_filter.OnFilterBy();
    EXPECT_EQ(sortedKeys(list), (std::vector<int> { 1, 2, 3, 4 }));

    // The rename lands before the pick, so the name shown proves the display was drawn afresh.
    exec("update TAG set TAG_NAME = 'Renamed' where TAG_ID = 4");
    list.story_filter.OnTagsPicked("4");
    EXPECT_EQ(sortedKeys(list), (std::vector<int> { 3 }));
    EXPECT_EQ(list.story_filter.tag_pusher.getData().toString(), "4");
    EXPECT_EQ(list.story_filter.tag_display.AccessibleName(Value("4")), u"Renamed"_s);

    // Another product keeps the mode and the tags, which then normally match nothing there.
    ASSERT_TRUE(list.ShowProductBacklog(Value(2)));
    EXPECT_EQ(list.story_filter.GetFilterBy(), StoryFilter::ByTags);
    EXPECT_EQ(list.m_array.rowCount(), 0);
}

// The chips button runs the tag picker of the shown product; OK takes its ticks, Cancel nothing.
TEST_F(StoryFilterTest, TheChipsButtonPicksTheTagsInTheTagPicker)
{
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    StoryFilter& filter = list.story_filter;
    filter.m_filter_by.setData(StoryFilter::ByTags);
    filter.OnFilterBy();
    // Sets the check state through the model as a click on the box does; the ASSERT leaves only
    // the lambda.
    const auto tickFour = [](TagBrowse& picker) {
        ListModel& model = picker.m_array.listModel();
        const int row = model.findRow(Value("Four"), model.indexOf(TAG_NAME));
        ASSERT_GE(row, 0);
        model.setData(model.index(row, model.columnOf(OPTION_COLUMN)), Qt::Checked, Qt::CheckStateRole);
    };
    {
        // This step ticks Four but never presses OK, so the picker ends without confirming and the
        // list keeps all four stories.
        admintest::InModal<TagBrowse> picking(
            { [&](TagBrowse& picker) { tickFour(picker); } }); // then cancelled
        filter.tag_pusher.click();
        EXPECT_EQ(picking.runs(), 1);
    }
    EXPECT_EQ(sortedKeys(list), (std::vector<int> { 1, 2, 3, 4 }));
    {
        admintest::InModal<TagBrowse> picking({ [&](TagBrowse& picker) {
            tickFour(picker);
            picker.ok.click();
        } });
        filter.tag_pusher.click();
        EXPECT_EQ(picking.runs(), 1);
    }
    // After OK the button holds the ticked id, and the reload narrows the list to story 3, the
    // only one tagged 4.
    EXPECT_EQ(filter.tag_pusher.getData().toString(), "4");
    EXPECT_EQ(sortedKeys(list), (std::vector<int> { 3 }));
}

// An edit that takes its story out of the filtered list leaves nothing chosen: the next
// operation must not act on the row the reload happened to put first.
TEST_F(StoryFilterTest, AStoryEditedOutOfTheFilterLeavesNothingSelected)
{
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    // The contained text "ab" lets through stories 1 (abc) and 2 (xab).
    setFilter(list.story_filter, StoryFilter::ByContainedText, "ab");
    list.story_filter.m_filter.click();
    ASSERT_EQ(sortedKeys(list), (std::vector<int> { 1, 2 }));
    list.m_array.setCursorRow(list.m_array.findRow(Value(2)));
    admintest::InModal<StoryEdit> editing({ [&](StoryEdit& shown) {
        // Selecting all first makes the typing replace the name, so story 2 no longer contains ab
        // and drops out on reload.
        shown.m_name.selectAll();
        QTest::keyClicks(&shown.m_name, u"renamed"_s);
        shown.ok.click();
    } });
    list.Edit();
    EXPECT_EQ(editing.runs(), 1);
    EXPECT_EQ(keys(list), std::vector<int> { 1 });
    EXPECT_FALSE(list.m_array.hasCursor());
    EXPECT_EQ(list.m_array.selectedCount(), 0);
}

// Only the chosen mode counts: ByName with an empty edit still refuses, and all stories allows, so
// exactly one refusal prompt is shown.
TEST_F(StoryFilterTest, AChosenModeRefusesDraggingEvenWithoutAValue)
{
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    list.story_filter.m_filter_by.setData(StoryFilter::ByName);
    EXPECT_FALSE(list.Drag());
    list.story_filter.m_filter_by.setData(StoryFilter::AllStories);
    EXPECT_TRUE(list.Drag());
    EXPECT_EQ(prompts.shownTexts(), (QStringList { FilterRefusal }));
}

// The rows are stories 1 to 4 by importance 50, 40, 30, 20; the drop moves row 3, story 4, to the
// top and leaves the new order unsaved.
TEST_F(StoryFilterTest, TheFiltersReloadWritesAnOrderDraggedButNotSavedFirst)
{
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    dropRows(list.m_array, { 3 }, 0);
    list.DropInsert();
    ASSERT_TRUE(list.m_save_importances->isEnabled());
    // The filter's reload first writes the dragged order: story 4 gets 40 and stories 1 to 3 get
    // 30, 20 and 10, story 5 in the sprint keeps 10, and the save button turns off.
    list.story_filter.m_filter.click();

    EXPECT_EQ(storedImportances(), "1:30 2:20 3:10 4:40 5:10");
    EXPECT_FALSE(list.m_save_importances->isEnabled());
    EXPECT_EQ(keys(list), (std::vector<int> { 4, 1, 2, 3 }));
}

} // namespace
