#include "StoryBrowseTestFixture.h"

#include "backlog/StoryBrowsePoints.h"
#include "db/SchemaIds.h"
#include "framework/serial/SerialStream.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <map>
#include <random>
#include <set>

using namespace mv;
using namespace Qt::StringLiterals;

namespace {

class StoryBrowseTest : public StoryBrowseDatabaseTest {
protected:
    // Stories of product 1: ids 1, 3, 5 in no sprint, 2 and 4 in sprint 1; 6 of product 2.
    void insertBacklogAndSprint()
    {
        // By importance, the product backlog of product 1 reads 3 (40), 5 (30), 1 (20) and sprint
        // 1 reads 2 (50), 4 (10); story 6 belongs to product 2 and shows in no view of product 1.
        insertStories({
            { .name = "Login page", .importance = 20, .points = 3, .tags = "1,2", .milestone = 1 },
            { .name = "Search",
                .importance = 50,
                .points = 5,
                .sprint = 1,
                .state = 2,
                .assigned = 2,
                .planned = "1",
                .dateDone = "2024-03-05" },
            { .name = "Export", .importance = 40, .tags = "2" },
            { .name = "Import", .importance = 10, .points = 2, .sprint = 1, .state = 1, .assigned = 1 },
            { .name = "Reports", .importance = 30, .points = 8 },
            { .name = "Elsewhere", .importance = 99, .product = 2 },
        });
    }

    QStringList menuTexts()
    {
        // The menu is owned here and freed on return; separators read as "-" so their places can
        // be compared.
        const std::unique_ptr<QMenu> menu = list.m_array.buildContextMenu();
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // Google Test builds a new fixture for each test, so every test starts with an unloaded list.
    StoryBrowse list;
};

TEST_F(StoryBrowseTest, EachViewShowsItsColumnsAndSelectsTheIndexesInOrder)
{
    // All views select the same columns in the same order; only the where clause and the ordering
    // differ.
    const std::string selectList
        = "select STORY_ID, STORY_SPRINT_ID, STORY_CODE, STORY_TAG_IDS, STORY_NAME, STORY_IMPORTANCE, "
          "STORY_CREATED_LOGIN_ID, STORY_ASSIGNED_LOGIN_ID, STORY_POINTS, STORY_SUM_OF_TASK_HOURS_ESTIMATED, "
          "STORY_STATE, STORY_DATE_DONE, STORY_PLANNED, STORY_MILESTONE_ID, STORY_NOTES, STORY_HOW_TO_DEMO "
          "from STORY where ";
    struct Case {
        void (StoryBrowse::*init)();
        QStringList shown;
        std::string where;
    };
    const Case cases[] = {
        { &StoryBrowse::InitProductBacklog,
            { u"ID"_s, u"Tags"_s, u"Name"_s, u"Importance"_s, u"Story Points"_s, u"Milestone"_s },
            "STORY_PRODUCT_ID = 1 and STORY_SPRINT_ID is NULL" },
        { &StoryBrowse::InitSprintBacklog,
            { u"ID"_s, u"Tags"_s, u"Name"_s, u"Importance"_s, u"Assigned To"_s, u"Story Points"_s, u"State"_s,
                u"Planned"_s },
            "STORY_PRODUCT_ID = 1 and STORY_SPRINT_ID = 2" },
        { &StoryBrowse::InitAllStories,
            { u"Sprint"_s, u"ID"_s, u"Tags"_s, u"Name"_s, u"Importance"_s, u"Assigned To"_s,
                u"Story Points"_s, u"State"_s, u"Planned"_s, u"Milestone"_s },
            "STORY_PRODUCT_ID = 1 order by STORY_ID desc" },
    };
    for (const Case& c : cases) {
        // A fresh list per case, so the columns of one view cannot carry into the next.
        StoryBrowse view;
        (view.*c.init)();
        view.SetProductId(Value(1));
        view.SetSprintId(Value(2));
        EXPECT_EQ(shownHeaders(view), c.shown);
        // The product backlog ignores the sprint id set just above and asks for stories in no
        // sprint; All Stories orders by id descending.
        EXPECT_EQ(view.BuildQuery().text(), selectList + c.where);
    }
}

TEST_F(StoryBrowseTest, TheProductBacklogListsTheProductsStoriesInNoSprintByImportance)
{
    insertBacklogAndSprint();
    list.InitProductBacklog();
    // Showing the backlog resets any earlier sort to importance descending, so the name sort set
    // here does not count.
    list.m_array.sortBy(list.m_array.listModel().columnOf(STORY_NAME), false);
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    EXPECT_EQ(keys(list), (std::vector<int> { 3, 5, 1 }));
    EXPECT_EQ(list.m_array.sortColumn(), list.m_array.listModel().columnOf(STORY_IMPORTANCE));
    EXPECT_TRUE(list.m_array.isSortDescending());
    EXPECT_EQ(list.m_array.cursorRow(), 0);
    // Row 2 is story 1, the lowest importance.
    EXPECT_EQ(cellText(list, 2, u"Milestone"_s), u"M1"_s);
    EXPECT_EQ(cellText(list, 2, u"Story Points"_s), u"3"_s);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(StoryBrowseTest, AllStoriesStandNewestFirstWithSprintNamesAndTexts)
{
    insertBacklogAndSprint();
    list.InitAllStories();
    list.m_array.sortBy(list.m_array.listModel().columnOf(STORY_NAME), false);
    ASSERT_TRUE(list.ShowAllStories(Value(1)));
    // Newest first means ids 5 down to 1; the header shows no sort column, given as -1.
    EXPECT_EQ(keys(list), (std::vector<int> { 5, 4, 3, 2, 1 }));
    EXPECT_TRUE(list.IsNewestFirst());
    EXPECT_EQ(list.m_array.sortColumn(), -1);
    // Row 3 is story 2 (sprint 1, state 2, assigned 2, planned); row 1 is story 4 (state 1, not
    // planned); row 0 is story 5, inserted without a state.
    EXPECT_EQ(cellText(list, 3, u"Sprint"_s), u"Sprint One"_s);
    EXPECT_EQ(cellText(list, 4, u"Sprint"_s), u""_s);
    EXPECT_EQ(cellText(list, 3, u"Assigned To"_s), u"Bob Jones"_s);
    EXPECT_EQ(cellText(list, 3, u"State"_s), u"Done"_s);
    EXPECT_EQ(cellText(list, 1, u"State"_s), u"In Progress"_s);
    EXPECT_EQ(cellText(list, 0, u"State"_s), u"Unset"_s);
    EXPECT_EQ(cellText(list, 3, u"Planned"_s), u"Planned"_s);
    EXPECT_EQ(cellText(list, 1, u"Planned"_s), u"Unplanned"_s);
    EXPECT_EQ(cellText(list, 3, u"Date Done"_s), u"2024-03-05"_s);

    // A header click sorts by its column from then on, also across reloads.
    list.m_array.sortBy(list.m_array.listModel().columnOf(STORY_NAME), false);
    ASSERT_TRUE(list.LoadData());
    EXPECT_FALSE(list.IsNewestFirst());
    // By name ascending: Export (3), Import (4), Login page (1), Reports (5), Search (2).
    EXPECT_EQ(keys(list), (std::vector<int> { 3, 4, 1, 5, 2 }));
}

// One header-click case: the header text of the column to click, how many clicks, and the keys
// expected after.
struct NamedColumnSort {
    const char* name;
    const char16_t* header;
    bool descending;
    std::vector<int> expectedKeys;
};

void PrintTo(const NamedColumnSort& c, std::ostream* out)
{
    *out << c.name;
}

class StoryBrowseNamedColumnSort : public StoryBrowseTest,
                                   public ::testing::WithParamInterface<NamedColumnSort> { };

// Every named column is given ids whose order differs from their names' order. The
// list comes newest first, so rows with equal names keep that order.
TEST_P(StoryBrowseNamedColumnSort, AHeaderClickOrdersByTheShownNamesNullFirst)
{
    const NamedColumnSort& c = GetParam();
    // Adds a login, a milestone and a sprint whose names sort before the fixture's but whose ids
    // come later, so sorting by id would give another order.
    exec("insert into LOGIN (LOGIN_USERNAME, LOGIN_REALNAME) values ('aaron', 'Aaron Abel');"
         "insert into MILESTONE (MILESTONE_PRODUCT_ID, MILESTONE_NAME) values (1, 'Autumn');"
         "insert into SPRINT (SPRINT_PRODUCT_ID, SPRINT_NAME, SPRINT_STATE) values (1, 'A Sprint', 0);");
    // Story three has no sprint, tags, state, assignee or milestone, so it heads every ascending
    // case as the null.
    insertStories({ { .name = "one", .sprint = 1, .tags = "1", .state = 0, .assigned = 2, .milestone = 1 },
        { .name = "two", .sprint = 2, .tags = "2", .state = 2, .assigned = 3, .milestone = 2 },
        { .name = "three" },
        { .name = "four", .sprint = 3, .tags = "2,1", .state = 1, .assigned = 1, .milestone = 1 } });
    list.InitAllStories();
    ASSERT_TRUE(list.ShowAllStories(Value(1)));
    // The list must be shown and given a size so that header sections have a place the mouse can
    // click.
    list.resize(900, 300);
    list.show();
    const QString header = QString::fromUtf16(c.header);
    const mv::ListModel& model = list.m_array.listModel();
    int column = -1;
    // The column is looked up by its header text, as the user sees it.
    for (int at = 0; at < model.columnTotal(); ++at)
        if (model.column(at).header == header)
            column = at;
    ASSERT_GE(column, 0);
    // Makes the section visible and clickable even where the view hides it by default.
    list.m_array.setColumnVisible(column, true);
    // The first click sorts ascending, the second descending.
    QHeaderView* headerView = list.m_array.horizontalHeader();
    // The click point is the middle of the section in the header viewport's coordinates, which the
    // mouse click below expects.
    const QPoint middle(headerView->sectionViewportPosition(column) + headerView->sectionSize(column) / 2,
        headerView->height() / 2);
    for (int click = 0; click < (c.descending ? 2 : 1); ++click)
        QTest::mouseClick(headerView->viewport(), Qt::LeftButton, {}, middle);
    ASSERT_EQ(list.m_array.sortColumn(), column);
    ASSERT_EQ(list.m_array.isSortDescending(), c.descending);
    EXPECT_EQ(keys(list), c.expectedKeys);
}

INSTANTIATE_TEST_SUITE_P(Columns, StoryBrowseNamedColumnSort,
    ::testing::Values(NamedColumnSort { "AssignedTo", u"Assigned To", false, { 3, 2, 4, 1 } },
        NamedColumnSort { "AssignedToDescending", u"Assigned To", true, { 1, 4, 2, 3 } },
        NamedColumnSort { "Tags", u"Tags", false, { 3, 2, 4, 1 } },
        NamedColumnSort { "State", u"State", false, { 3, 2, 4, 1 } },
        NamedColumnSort { "Sprint", u"Sprint", false, { 3, 4, 1, 2 } },
        NamedColumnSort { "Milestone", u"Milestone", false, { 3, 2, 4, 1 } },
        NamedColumnSort { "MilestoneDescending", u"Milestone", true, { 4, 1, 2, 3 } }),
    [](const ::testing::TestParamInfo<NamedColumnSort>& info) { return std::string(info.param.name); });

TEST_F(StoryBrowseTest, TheSprintBacklogListsTheSprintsStoriesAndNothingForANewSprint)
{
    insertBacklogAndSprint();
    list.InitSprintBacklog();
    // Sprint 1 holds stories 2 and 4. Only story 2 is in state 2, so the done points are its 5.
    ASSERT_TRUE(list.ShowSprintBacklog(Value(1), Value(1)));
    EXPECT_EQ(keys(list), (std::vector<int> { 2, 4 }));
    EXPECT_EQ(list.m_array.sortColumn(), list.m_array.listModel().columnOf(STORY_IMPORTANCE));
    EXPECT_EQ(cellText(list, 1, u"Assigned To"_s), u"Ann Smith"_s);
    EXPECT_EQ(list.DoneStoryPoints(), 5);

    // A null sprint id shows an empty list and zero done points.
    ASSERT_TRUE(list.ShowSprintBacklog(Value(1), Value()));
    EXPECT_TRUE(keys(list).empty());
    EXPECT_EQ(list.DoneStoryPoints(), 0);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(StoryBrowseTest, AReloadKeepsTheSortAndPutsTheCursorBackOnItsStory)
{
    insertBacklogAndSprint();
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    list.m_array.sortBy(list.m_array.listModel().columnOf(STORY_NAME), false);
    list.m_array.setCursorRow(list.m_array.findRow(Value(5)));
    // The new story gets id 7. By name the list reads A first (7), Export (3), Login page (1),
    // Reports (5), and the cursor must follow story 5 to its new row.
    exec("insert into STORY (STORY_PRODUCT_ID, STORY_NAME, STORY_IMPORTANCE) values (1, 'A first', 1)");

    ASSERT_TRUE(list.LoadData());
    EXPECT_EQ(keys(list), (std::vector<int> { 7, 3, 1, 5 }));
    EXPECT_EQ(list.m_array.key(list.m_array.cursorRow()).toInt(), 5);

    exec("update STORY set STORY_SPRINT_ID = 2 where STORY_ID = 5");
    ASSERT_TRUE(list.LoadData());
    EXPECT_EQ(keys(list), (std::vector<int> { 7, 3, 1 }));
    EXPECT_FALSE(list.m_array.hasCursor());
    EXPECT_EQ(list.m_array.selectedCount(), 0) << "no story the user did not choose is selected";
}

TEST_F(StoryBrowseTest, AFailedLoadSaysSoLeavesTheListEmptyAndTheOrderPending)
{
    insertBacklogAndSprint();
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    list.m_save_importances->setEnabled(true);
    // Renaming a selected column makes the query fail. The rename is undone before any check so
    // that a failed check cannot leave the table broken.
    exec("alter table STORY rename column STORY_NOTES to STORY_GONE");
    const bool loaded = list.LoadData();
    exec("alter table STORY rename column STORY_GONE to STORY_NOTES");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(prompts.shownTexts(), QStringList { u"Error: Unable to load data from database."_s });
    EXPECT_EQ(list.m_array.rowCount(), 0);
    // The pending flag was set by hand, and a failed load must not clear it.
    EXPECT_TRUE(list.m_save_importances->isEnabled());
}

TEST_F(StoryBrowseTest, TheLabelSumsThePointsOfTheSelectedStories)
{
    insertStories({ { .name = "a", .importance = 40, .points = 3 }, { .name = "b", .importance = 30 },
        { .name = "c", .importance = 20, .points = 5 }, { .name = "d", .importance = 10, .points = 0.5 } });
    list.InitProductBacklog();
    // Before any load the label shows its placeholder text.
    EXPECT_EQ(list.m_label_story_points_selelected.text(), u"Story points selected: ??"_s);
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));

    struct Case {
        std::vector<int> rows;
        QString text;
    };
    // Rows 0 to 2 sum 3 + 0 + 5 = 8, and rows 2 and 3 sum 5 + 0.5 = 5.5. The single story b has no
    // points, so its sum of 0 yields an empty label, as does no selection.
    const Case cases[] = {
        { { 0, 1, 2 }, u"Selected: 8 points of 3 stories"_s },
        { { 2, 3 }, u"Selected: 5.5 points of 2 stories"_s },
        { { 1 }, u""_s },
        { {}, u""_s },
    };
    for (const Case& c : cases) {
        select(list, c.rows);
        EXPECT_EQ(list.m_label_story_points_selelected.text(), c.text);
    }
}

// The label follows the selected stories, not the rows they stood in, through sorts by
// every column either way and removals of row sets (what a delete leaves), with stories
// of no points, of NaN points and of negative points among them. Seeded; the seed is
// printed on a failure.
TEST_F(StoryBrowseTest, TheLabelFollowsTheSelectedStoriesThroughSortsAndRemovals)
{
    // A fixed seed gives the same run each time; the trace prints it with any failure.
    constexpr unsigned seed = 20261214;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto below = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    std::vector<TestStory> stories;
    // 40 stories whose names come from 8 choices, so equal names sort as ties. About one in five
    // gets -1 points and the rest quarter points from 0 to 99.75.
    for (int i = 0; i < 40; ++i)
        stories.push_back({ .name = "story " + std::to_string(below(8)),
            .importance = below(5) * 10.0,
            .points = below(5) == 0 ? -1 : below(400) / 4.0,
            .milestone = below(2) });
    insertStories(stories);
    // NaN and a negative value are written straight into the database, past whatever insertStories
    // does with points.
    exec("update STORY set STORY_POINTS = 'NaN' where STORY_ID = 7");
    exec("update STORY set STORY_POINTS = -2.5 where STORY_ID = 8");
    std::map<int, double> points;
    // The expected map counts -1 as 0 and mirrors the two stories changed above, so story 7 adds
    // NaN to any sum it is in.
    for (int id = 1; id <= 40; ++id)
        points[id] = std::max(0.0, stories[static_cast<std::size_t>(id - 1)].points);
    points[7] = std::nan("");
    points[8] = -2.5;
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));

    // The load selects the cursor's row.
    std::set<int> selectedKeys { list.m_array.key(0).toInt() };
    int sums = 0;
    for (int step = 0; step < 80; ++step) {
        const int rows = list.m_array.rowCount();
        std::string what;
        // Each step either selects up to four rows (repeats allowed), sorts by a random column
        // either way, or removes up to two rows.
        switch (below(3)) {
        case 0: {
            std::vector<int> chosen;
            for (int i = below(5); i > 0 && rows > 0; --i)
                chosen.push_back(below(rows));
            select(list, chosen);
            selectedKeys.clear();
            for (int row : chosen)
                selectedKeys.insert(list.m_array.key(row).toInt());
            what = "select";
            break;
        }
        case 1: {
            const int column = below(list.m_array.columnTotal());
            list.m_array.sortBy(column, below(2) == 1);
            what = "sort " + std::to_string(column);
            break;
        }
        default: {
            std::vector<int> removed;
            for (int i = below(3); i > 0 && rows > 0; --i)
                removed.push_back(below(rows));
            // The keys are read before removeRowSet, because the removal shifts the rows after it.
            for (int row : removed)
                selectedKeys.erase(list.m_array.key(row).toInt());
            list.m_array.removeRowSet(removed);
            what = "remove";
        }
        }
        std::set<int> shownKeys;
        for (int row : list.m_array.selectedRows())
            shownKeys.insert(list.m_array.key(row).toInt());
        ASSERT_EQ(shownKeys, selectedKeys) << "step " << step << " " << what;
        double sum = 0;
        for (int key : selectedKeys)
            sum += points[key];
        // The expected text comes from SelectedPointsText itself, fed with the sum of the tracked
        // keys, so the check is about which stories are counted.
        ASSERT_EQ(list.m_label_story_points_selelected.text(),
            SelectedPointsText(sum, static_cast<int>(selectedKeys.size())))
            << "step " << step << " " << what;
        sums += list.m_label_story_points_selelected.text().isEmpty() ? 0 : 1;
    }
    // Guards against a run in which the label was nearly always empty and so proved little.
    EXPECT_GT(sums, 10);
}

// A reload that leaves no story selected (every story gone from the view, or the one under
// the cursor gone) must not keep the sum of stories the list no longer shows.
TEST_F(StoryBrowseTest, TheLabelEmptiesWhenAReloadLeavesNoStorySelected)
{
    struct Case {
        const char* name;
        const char* moveToSprint;
        std::vector<int> keysLeft;
    };
    const Case cases[] = {
        { "NoStoryLeft", "update STORY set STORY_SPRINT_ID = 2", {} },
        { "CursorStoryGone", "update STORY set STORY_SPRINT_ID = 2 where STORY_ID = 1", { 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("truncate STORY restart identity");
        insertStories({ { .name = "a", .importance = 40, .points = 3 }, { .name = "b", .importance = 30 } });
        StoryBrowse fresh;
        fresh.InitProductBacklog();
        ASSERT_TRUE(fresh.ShowProductBacklog(Value(1)));
        select(fresh, { 0 });
        // Row 0 is story a, the higher importance, with 3 points.
        ASSERT_EQ(fresh.m_label_story_points_selelected.text(), u"Selected: 3 points of 1 stories"_s);

        // The first case moves both stories out of the backlog. The second moves only story 1,
        // which was selected and under the cursor.
        exec(c.moveToSprint);
        ASSERT_TRUE(fresh.LoadData());
        EXPECT_EQ(keys(fresh), c.keysLeft);
        EXPECT_EQ(fresh.m_label_story_points_selelected.text(), u""_s);
    }
}

// The label of the selected points is anchored to the right edge and the buttons to the
// left: in a panel narrower than its layout it starts right of the buttons and shows what
// fits, its whole text as the tip; at the layout's size or wider it sits where drawn.
TEST_F(StoryBrowseTest, TheSelectedPointsLabelKeepsOffTheButtonsOfANarrowPanel)
{
    insertStories(
        { { .name = "a", .importance = 40, .points = 3 }, { .name = "b", .importance = 30, .points = 5 } });
    const QString whole = u"Selected: 8 points of 2 stories"_s;
    struct View {
        const char* name;
        void (StoryBrowse::*init)();
        bool (StoryBrowse::*show)(const Value&);
    };
    const View views[] = {
        { "ProductBacklog", &StoryBrowse::InitProductBacklog, &StoryBrowse::ShowProductBacklog },
        { "AllStories", &StoryBrowse::InitAllStories, &StoryBrowse::ShowAllStories },
    };
    struct Width {
        const char* name;
        int width;
        bool narrow;
    };
    // 784 is the width the layout is drawn for. The two narrower widths must elide the label, and
    // the other two must not.
    const Width widths[] = { { "Designed", 784, false }, { "Wider", 1000, false }, { "Narrower", 700, true },
        { "MuchNarrower", 640, true } };
    for (const View& v : views) {
        StoryBrowse view;
        (view.*v.init)();
        ASSERT_TRUE((view.*v.show)(Value(1)));
        select(view, { 0, 1 });
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const ElidingLabel& label = view.m_label_story_points_selelected;
        ASSERT_EQ(label.text(), whole);
        const QAbstractButton* buttons[]
            = { &view.m_button_insert, &view.m_button_edit, &view.m_button_delete, &view.m_button_set_sprint,
                  &view.m_button_unset_sprint, view.m_save_importances };
        for (const Width& w : widths) {
            SCOPED_TRACE(std::string(v.name) + " " + w.name);
            view.resize(w.width, 372);
            ASSERT_TRUE(QTest::qWaitFor([&] { return view.width() == w.width; }));
            QApplication::processEvents();
            if (!w.narrow) {
                // At full width the label is 206 by 19, 2 px from the right edge and 5 px from the
                // bottom; at 1000 wide that places it at x 792, y 348.
                EXPECT_EQ(label.geometry(), QRect(w.width - 2 - 206, 372 - 5 - 19, 206, 19));
                EXPECT_FALSE(label.isElided());
                continue;
            }
            // Hidden buttons take no room, so only the visible ones are checked for overlap.
            for (const QAbstractButton* button : buttons) {
                if (button->isVisible()) {
                    EXPECT_FALSE(label.geometry().intersects(button->geometry()))
                        << button->text().toStdString();
                }
            }
            // QRect::right() is x + width - 1, so this keeps the right edge 2 px inside the panel,
            // as at full width.
            EXPECT_EQ(label.geometry().right(), w.width - 2 - 1);
            ASSERT_GT(label.width(), 0);
            EXPECT_TRUE(label.isElided());
            const QPoint middle = label.rect().center();
            // A synthetic tooltip event at the label's centre lets the test read the tip without
            // moving the mouse.
            QHelpEvent hover(QEvent::ToolTip, middle, label.mapToGlobal(middle));
            QApplication::sendEvent(&view.m_label_story_points_selelected, &hover);
            EXPECT_EQ(QToolTip::text().toStdString(), whole.toStdString());
            // Hides the tip so the next width cannot read an old text.
            QToolTip::hideText();
        }
    }
}

TEST(StoryBrowsePointsTest, NumbersHaveAtMostSixDecimalsAndTheLanguagesSeparators)
{
    // The default locale is saved here and restored at the end, since the cases below change it
    // for the whole process.
    const QLocale previous;
    struct Case {
        QLocale::Language language;
        double value;
        QString text;
    };
    // Values are rounded to six decimals (1/3 gives 0.333333, 2.0000001 gives 2). A tiny negative
    // rounds to 0 and shows no minus sign.
    const Case cases[] = {
        { QLocale::English, 3.5, u"3.5"_s },
        { QLocale::English, 8, u"8"_s },
        { QLocale::English, 1234567.25, u"1,234,567.25"_s },
        { QLocale::English, 1.0 / 3, u"0.333333"_s },
        { QLocale::English, 2.0000001, u"2"_s },
        { QLocale::German, 1234.5, u"1.234,5"_s },
        { QLocale::English, -2.5, u"-2.5"_s },
        { QLocale::English, -0.0000001, u"0"_s },
        { QLocale::German, -0.0000004, u"0"_s },
    };
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(c.language));
        EXPECT_EQ(GroupedNumberText(c.value), c.text) << c.value;
    }
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(SelectedPointsText(1234.5, 3), u"Selected: 1.234,5 points of 3 stories"_s);
    // A zero sum gives an empty text even when stories are selected.
    EXPECT_EQ(SelectedPointsText(0, 3), u""_s);
    QLocale::setDefault(previous);
}

TEST_F(StoryBrowseTest, TheListOffersTheCopyAndPrintItemsOnlyForASelection)
{
    insertBacklogAndSprint();
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));

    select(list, {});
    EXPECT_FALSE(menuTexts().contains(u"Copy selected stories to clipboard"_s));
    EXPECT_FALSE(menuTexts().contains(u"Print selected stories"_s));
    select(list, { 0 });
    // With a selection, the copy and print items come right before Visible Columns and end the
    // menu.
    EXPECT_EQ(menuTexts().mid(menuTexts().indexOf(u"Copy selected stories to clipboard"_s)),
        (QStringList {
            u"Copy selected stories to clipboard"_s, u"Print selected stories"_s, u"Visible Columns"_s }));
}

TEST_F(StoryBrowseTest, TheCopyGivesTagNamesWhereTheListShowsChips)
{
    insertStories({ { .name = "Login page", .importance = 20, .points = 3, .tags = "1,9,2", .milestone = 1 },
        { .name = "Search", .importance = 10 } });
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    select(list, { 0 });
    list.CopyToClipboard();
    // Tag id 9 gives an empty name between the commas of the copied text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        u"ID\tTags\tName\tImportance\tStory Points\tMilestone\n"
        "1\tUrgent, , Docs\tLogin page\t20\t3\tM1\n"_s);
    // The chips stay, and the column again reads the names the chips show.
    EXPECT_EQ(list.m_array.listModel().column(list.m_array.listModel().columnOf(STORY_TAG_IDS)).display,
        ListDisplayKind::Painted);
    EXPECT_EQ(cellText(list, 0, u"Tags"_s), u"Urgent, Docs"_s);
}

TEST_F(StoryBrowseTest, TheListSettingsComeBackAsTheyWereStored)
{
    list.InitAllStories();
    list.m_array.setColumnVisible(list.m_array.listModel().columnOf(STORY_NOTES), true);
    list.m_array.moveColumn(list.m_array.listModel().columnOf(STORY_NAME), 0);
    list.m_array.sortBy(list.m_array.listModel().columnOf(STORY_POINTS), true);
    // Settings go through a SerialStream round trip; the same Serialize call stores or loads,
    // depending on how the stream was made.
    SerialStream out = SerialStream::forStoring();
    list.Serialize(out);

    StoryBrowse restored;
    restored.InitAllStories();
    SerialStream in = SerialStream::forLoading(out.bytes());
    restored.Serialize(in);
    EXPECT_FALSE(in.isError());
    // The restored header state must match: Notes visible, Name moved first, and the points sort.
    EXPECT_EQ(restored.m_array.getHeaderState(), list.m_array.getHeaderState());
    EXPECT_EQ(shownHeaders(restored).first(), u"Name"_s);
    EXPECT_TRUE(shownHeaders(restored).contains(u"Notes"_s));
}

} // namespace
