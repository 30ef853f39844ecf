/*
 * Exercises the sprint list widget against a test database: loading a product's sprints, its
 * columns and their widths, the context menu, reports, deleting, and the Enter key. The helpers
 * read the list back as ids in row order, select rows by id after clearing the cursor and all
 * selection, turn MenuBar's actions into text, and turn a row into header-labelled cells in
 * display order. Prompt boxes are answered from a queue that must be filled before the call that
 * shows them, and the seam records every text shown. Failed database work is captured by
 * errorReports, and NextModalWindow runs code inside the editors and dialogs the list opens.
 */
#include "SprintListTestSupport.h"

#include "db/SchemaIds.h"
#include "sprints/SprintBrowse.h"
#include "sprints/SprintEdit.h"
#include "sprints/SprintReportsDlg.h"

#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include <vector>

using namespace sprinttest;
using mv::PromptAnswer;
using mv::PromptKind;

namespace {

// The refusal text that both Edit and Reports show when they have no single sprint to work on.
const QString SelectARecord = QStringLiteral("Select a record to edit.");

// Builds the information text shown after a delete that kept some sprints, with the kept count
// prefixed; leftoverText(1) starts with "1 One of selected".
QString leftoverText(int count)
{
    return QString::number(count)
        + QStringLiteral(" One of selected sprints can not be deleted,&because it is not in planning phase.");
}

class SprintBrowseTest : public SprintDatabaseTest {
protected:
    // Reads the ids in the current row order, so a sort changes the result.
    std::vector<int> listedIds() const
    {
        std::vector<int> ids;
        for (int row = 0; row < list.m_array.rowCount(); ++row)
            ids.push_back(list.m_array.key(row).toInt());
        return ids;
    }
    // Clears the cursor first, so that only the given rows count as chosen; each id must be
    // present in the loaded list.
    void select(std::initializer_list<int> ids)
    {
        list.m_array.clearCursor();
        for (int row = 0; row < list.m_array.rowCount(); ++row)
            list.m_array.setRowSelected(row, false);
        for (int id : ids)
            list.m_array.setRowSelected(list.m_array.findRow(id), true);
    }
    // Builds a fresh menu on each call, so enabled states follow the current cursor and selection;
    // separators read "-" and disabled items gain " (off)".
    QStringList menuTexts()
    {
        QMenu menu;
        list.MenuBar(menu);
        QStringList texts;
        for (QAction* action : menu.actions())
            texts << (action->isSeparator()
                    ? QStringLiteral("-")
                    : action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
        return texts;
    }

    // One row as the user reads it: every shown column in the header's order as
    // "header: text", with " >" where the text stands to the right, as numbers do.
    QStringList shownCells(int row) const
    {
        const mv::ListModel& model = list.m_array.listModel();
        QStringList cells;
        for (int column : list.m_array.displayOrder()) {
            // Hidden columns are skipped, so the result grows when columns are switched on from
            // the Visible Columns menu.
            if (!list.m_array.isColumnVisible(column))
                continue;
            const QModelIndex index = model.index(row, column);
            const auto alignment = Qt::Alignment::fromInt(model.data(index, Qt::TextAlignmentRole).toInt());
            cells << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                    + QStringLiteral(": ") + model.data(index, Qt::DisplayRole).toString()
                    + (alignment.testFlag(Qt::AlignRight) ? QStringLiteral(" >") : QString());
        }
        return cells;
    }

    // A new list is built for each test by the fixture, so no sort or column choice carries over
    // between tests.
    SprintBrowse list;
};

TEST_F(SprintBrowseTest, ShowsASprintInTheColumnsTheUserSeesAndTheRestOnRequest)
{
    // Fills every column so that both the default view and the full view have a value to show in
    // each cell.
    exec("insert into SPRINT (SPRINT_PRODUCT_ID, SPRINT_NAME, SPRINT_GOAL, SPRINT_DATE_START, "
         "SPRINT_DATE_DEMO, SPRINT_MAN_DAYS_AVAILABLE, SPRINT_ESTIMATED_VELOCITY, SPRINT_ACTUAL_VELOCITY, "
         "SPRINT_FOCUS_FACTOR, SPRINT_NOTES, SPRINT_STATE) values (1, 'Alpha', 'Ship it', '2009-03-02', "
         "'2009-03-16', 12.5, 20, 18, 0.75, 'Quiet', 1)");
    // By default only six columns are shown; numeric ones such as man-days and velocity are
    // right-aligned.
    list.LoadData(1);
    EXPECT_EQ(shownCells(0),
        (QStringList { QStringLiteral("Name: Alpha"), QStringLiteral("Start Date: 2009-03-02"),
            QStringLiteral("Demo Date: 2009-03-16"), QStringLiteral("Available Man-Days: 12.5 >"),
            QStringLiteral("Estimated Velocity: 20 >"), QStringLiteral("State: Started") }));

    QMenu menu;
    list.MenuBar(menu);
    // The last menu action is Visible Columns; triggering each unchecked entry shows every hidden
    // column, ten in all, in the header's order.
    for (QAction* column : menu.actions().last()->menu()->actions())
        if (!column->isChecked())
            column->trigger();
    EXPECT_EQ(shownCells(0),
        (QStringList { QStringLiteral("Name: Alpha"), QStringLiteral("Sprint Goal: Ship it"),
            QStringLiteral("Start Date: 2009-03-02"), QStringLiteral("Demo Date: 2009-03-16"),
            QStringLiteral("Available Man-Days: 12.5 >"), QStringLiteral("Estimated Velocity: 20 >"),
            QStringLiteral("Actual Velocity: 18 >"), QStringLiteral("Focus Factor: 0.75 >"),
            QStringLiteral("Notes: Quiet"), QStringLiteral("State: Started") }));
}

TEST_F(SprintBrowseTest, TheNameColumnTakesTheWidestShare)
{
    // The width is fixed before showing so that the columns share a known space.
    list.resize(1000, 300);
    list.show();
    const QHeaderView& header = *list.m_array.horizontalHeader();
    const double name = header.sectionSize(list.m_array.listModel().columnOf(SPRINT_NAME));
    const double start = header.sectionSize(list.m_array.listModel().columnOf(SPRINT_DATE_START));
    const double state = header.sectionSize(list.m_array.listModel().columnOf(SPRINT_STATE));
    // The columns share the width by weight in the ratio name 10, start date 4, state 7; a start
    // column of 100 pixels gives about 250 for name and 175 for state, within 0.2 of each ratio.
    EXPECT_NEAR(name / start, 10.0 / 4.0, 0.2);
    EXPECT_NEAR(state / start, 7.0 / 4.0, 0.2);
}

TEST_F(SprintBrowseTest, StateColumnShowsTheStateWords)
{
    // States 0, 1 and 2 and NULL are stored; rows come back latest start first, so d (April, NULL)
    // reads Unset and a (January, 0) reads Planning.
    insertSprint("a", "0", "2009-01-01", "2009-01-10");
    insertSprint("b", "1", "2009-02-01", "2009-02-10");
    insertSprint("c", "2", "2009-03-01", "2009-03-10");
    insertSprint("d", "null", "2009-04-01", "2009-04-10");
    list.LoadData(1);

    const int state = list.m_array.listModel().columnOf(SPRINT_STATE);
    QStringList shown;
    for (int row = 0; row < list.m_array.rowCount(); ++row)
        shown << list.m_array.listModel().displayText(row, state);
    EXPECT_EQ(shown,
        (QStringList { QStringLiteral("Unset"), QStringLiteral("Closed"), QStringLiteral("Started"),
            QStringLiteral("Planning") }));
}

TEST_F(SprintBrowseTest, LoadShowsTheProductsSprintsLatestStartFirstWhateverTheUserSorted)
{
    const int early = insertSprint("Alpha", "0", "2009-01-05", "2009-01-20");
    const int late = insertSprint("Zulu", "2", "2009-03-02", "2009-03-16");
    const int middle = insertSprint("Mike", "1", "2009-02-01", "2009-02-14");
    // The product 2 sprint starts latest of all, yet it must not be listed for product 1.
    insertSprint("Other product", "0", "2010-01-01", "2010-01-10", "null", 2);

    list.LoadData(1);
    EXPECT_EQ(listedIds(), (std::vector<int> { late, middle, early }));
    // Loading puts the cursor on the first row, the sprint with the latest start.
    EXPECT_EQ(list.m_array.cursorRow(), 0);
    EXPECT_EQ(list.LoadedProduct().toInt(), 1);

    // Sorting by name, not descending, gives Alpha, Mike, Zulu, the reverse of the load order.
    list.m_array.sortBy(list.m_array.listModel().columnOf(SPRINT_NAME), false);
    ASSERT_EQ(listedIds(), (std::vector<int> { early, middle, late }));
    // A reload ignores the user's sort and resets it to start date, descending.
    list.LoadData(1);
    EXPECT_EQ(list.m_array.sortColumn(), list.m_array.listModel().columnOf(SPRINT_DATE_START));
    EXPECT_TRUE(list.m_array.isSortDescending());
    EXPECT_EQ(listedIds(), (std::vector<int> { late, middle, early }));
}

TEST_F(SprintBrowseTest, ProductWithoutSprintsHasNoCursorAndRefusesEditDeleteAndReports)
{
    // Product 7 has no sprints, so there is no cursor and no copy item in the menu.
    list.LoadData(7);
    EXPECT_EQ(list.m_array.rowCount(), 0);
    EXPECT_FALSE(list.m_array.hasCursor());
    EXPECT_EQ(menuTexts(),
        (QStringList { QStringLiteral("Add"), QStringLiteral("Edit (off)"),
            QStringLiteral("Delete\tDelete (off)"), QStringLiteral("-"), QStringLiteral("Reports (off)"),
            QStringLiteral("Visible Columns") }));

    // One queued answer for each of the three calls below, since each call refuses with a single
    // OK box.
    prompts.queue({ PromptAnswer::Ok, PromptAnswer::Ok, PromptAnswer::Ok });
    // Calling the actions directly, as if their disabled menu items were bypassed, still shows
    // refusals rather than acting.
    list.Edit();
    list.Reports();
    list.Delete();
    EXPECT_EQ(prompts.shownTexts(),
        (QStringList { SelectARecord, SelectARecord, QStringLiteral("Select records to delete.") }));
    EXPECT_FALSE(prompts.metUnexpectedBox());
}

TEST_F(SprintBrowseTest, MenuOffersReportsAndTheCopyItemOnlyWithASelection)
{
    insertSprint("a", "0", "2009-01-01", "2009-01-10");
    // With one row loaded the cursor row is on it, which is enough to enable Edit, Delete and
    // Reports and to add the copy item.
    list.LoadData(1);
    EXPECT_EQ(menuTexts(),
        (QStringList { QStringLiteral("Add"), QStringLiteral("Edit"), QStringLiteral("Delete\tDelete"),
            QStringLiteral("-"), QStringLiteral("Reports"), QStringLiteral("-"),
            QStringLiteral("Copy selected sprints to clipboard"), QStringLiteral("Visible Columns") }));

    QMenu menu;
    list.MenuBar(menu);
    QMenu* columns = menu.actions().last()->menu();
    ASSERT_NE(columns, nullptr);
    // The submenu has one entry per column; entry 0 is Name, which is shown, and entry 1 is Sprint
    // Goal, which is hidden by default.
    ASSERT_EQ(columns->actions().size(), 10);
    EXPECT_EQ(columns->actions().at(1)->text(), QStringLiteral("Sprint Goal"));
    EXPECT_FALSE(columns->actions().at(1)->isChecked());
    EXPECT_TRUE(columns->actions().at(0)->isChecked());
}

TEST_F(SprintBrowseTest, ReportsOpenTheDialogOnTheCursorSprintAndRefuseTwoSelectedRows)
{
    const int first = insertSprint("First", "0", "2009-01-01", "2009-01-10", "8");
    const int second = insertSprint("Second", "1", "2009-02-01", "2009-02-10", "5");
    list.LoadData(1);
    // Reports must follow the cursor row, not the first row, which here holds the later-starting
    // second sprint.
    list.m_array.setCursorRow(list.m_array.findRow(first));

    QString title;
    mv::Value reported;
    NextModalWindow<SprintReportsDlg> dialog([&](SprintReportsDlg& window) {
        title = window.title();
        reported = window.SprintId();
    });
    list.Reports();
    EXPECT_EQ(dialog.seen(), 1);
    EXPECT_EQ(title, QStringLiteral("Sprint reports"));
    EXPECT_EQ(reported.toInt(), first);

    // With the cursor row and one more row selected, Reports refuses, because it needs a single
    // sprint.
    list.m_array.setRowSelected(list.m_array.findRow(second), true);
    prompts.queue(PromptAnswer::Ok);
    list.Reports();
    EXPECT_EQ(prompts.shownTexts(), QStringList { SelectARecord });
}

TEST_F(SprintBrowseTest, DeletesOnlyThePlanningSprintAndDetachesItsStoriesAndTasks)
{
    const int planning = insertSprint("Planning", "0", "2009-01-01", "2009-01-10");
    const int started = insertSprint("Started", "1", "2009-02-01", "2009-02-10");
    // The story has importance 70, 5 points and state 1, and the check below proves that deleting
    // its sprint keeps all three.
    const int story = insertStory(planning, "5", 1, "null", 70);
    insertTask(story, planning);
    const int keptStory = insertStory(started, "3", 1);
    insertTask(keptStory, started);
    list.LoadData(1);
    // One planning sprint and one started sprint are selected, so the delete can remove only the
    // first.
    select({ planning, started });

    // The first answer confirms the OkCancel box and the second closes the information box that
    // counts the kept sprints.
    prompts.queue({ PromptAnswer::Ok, PromptAnswer::Ok });
    list.Delete();

    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown().at(0).kind, PromptKind::OkCancel);
    EXPECT_EQ(prompts.shown().at(0).text,
        QStringLiteral("Deleting 2 records.&Do you really want to delete the selected records?"));
    EXPECT_EQ(prompts.shown().at(1).kind, PromptKind::Information);
    EXPECT_EQ(prompts.shown().at(1).text, leftoverText(1));
    EXPECT_FALSE(prompts.metUnexpectedBox());

    EXPECT_EQ(listedIds(), std::vector<int> { started });
    // The kept sprint stays selected after the delete, now at row 0.
    EXPECT_TRUE(list.m_array.isRowSelected(0));
    EXPECT_EQ(scalar("select string_agg(SPRINT_ID::text, ',') from SPRINT"), std::to_string(started));
    // The story is back in the backlog with everything else it had.
    EXPECT_EQ(scalar("select coalesce(STORY_SPRINT_ID::text, 'NULL') || ' ' || STORY_IMPORTANCE || ' ' || "
                     "STORY_POINTS || ' ' || STORY_STATE from STORY where STORY_ID = "
                  + std::to_string(story)),
        "NULL 70 5 1");
    // The deleted sprint's task stays in the table, detached from its sprint; the started sprint's
    // task keeps its sprint.
    EXPECT_EQ(scalar("select count(*) from TASK where TASK_SPRINT_ID is null"), "1");
    EXPECT_EQ(scalar("select count(*) from TASK"), "2");
    EXPECT_EQ(scalar("select STORY_SPRINT_ID from STORY where STORY_ID = " + std::to_string(keptStory)),
        std::to_string(started));
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

TEST_F(SprintBrowseTest, SprintsNotInPlanningAreAllKeptAndCounted)
{
    // No sprint here is in planning: started, closed and one with a NULL state are all refused.
    const int started = insertSprint("Started", "1", "2009-01-01", "2009-01-10");
    const int closed = insertSprint("Closed", "2", "2009-02-01", "2009-02-10");
    const int unset = insertSprint("Unset", "null", "2009-03-01", "2009-03-10");
    list.LoadData(1);
    select({ started, closed, unset });

    prompts.queue({ PromptAnswer::Ok, PromptAnswer::Ok });
    list.Delete();

    // All three are counted in the information box, and the rows and their selection are left as
    // they were.
    EXPECT_EQ(prompts.shownTexts().last(), leftoverText(3));
    EXPECT_EQ(list.m_array.rowCount(), 3);
    EXPECT_EQ(list.m_array.selectedCount(), 3);
    EXPECT_EQ(scalar("select count(*) from SPRINT"), "3");
}

TEST_F(SprintBrowseTest, OneSelectedPlanningSprintIsDeletedWithoutLeftoverBox)
{
    const int planning = insertSprint("Planning", "0", "2009-01-01", "2009-01-10");
    list.LoadData(1);
    select({ planning });

    // A single record needs only the one confirm answer, because nothing is left over to report.
    prompts.queue(PromptAnswer::Ok);
    list.Delete();

    EXPECT_EQ(prompts.shownTexts(),
        QStringList { QStringLiteral("Do you really want to delete the selected record?") });
    EXPECT_EQ(list.m_array.rowCount(), 0);
    EXPECT_EQ(scalar("select count(*) from SPRINT"), "0");
}

TEST_F(SprintBrowseTest, CancelledDeleteChangesNothing)
{
    const int planning = insertSprint("Planning", "0", "2009-01-01", "2009-01-10");
    list.LoadData(1);
    select({ planning });
    prompts.queue(PromptAnswer::Cancel);
    list.Delete();
    EXPECT_EQ(list.m_array.rowCount(), 1);
    EXPECT_EQ(scalar("select count(*) from SPRINT"), "1");
    // Cancelling the confirm box stops the delete before any progress window opens.
    EXPECT_TRUE(progressSeam.windows().isEmpty());
}

TEST_F(SprintBrowseTest, RolledBackDeleteReportsAndShowsTheDatabaseAgain)
{
    const int planning = insertSprint("Planning", "0", "2009-01-01", "2009-01-10");
    const int story = insertStory(planning, "5", 1);
    insertTask(story, planning);
    list.LoadData(1);
    select({ planning });
    // Another user adds a sprint meanwhile; the reload after the rollback shows it.
    const int added = insertSprint("Added meanwhile", "0", "2009-05-01", "2009-05-10");
    // Makes the task update fail, so the delete fails part-way, after the sprint and story steps.
    refuseTaskUpdates();

    prompts.queue(PromptAnswer::Ok);
    list.Delete();

    // The whole delete is rolled back: both sprints remain and the story still points at the
    // planning sprint.
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports().first().message, QStringLiteral("Error deleting selected records"));
    EXPECT_TRUE(errorReports.reports().first().errorText.contains(QStringLiteral("task is locked")));
    EXPECT_EQ(scalar("select count(*) from SPRINT"), "2");
    EXPECT_EQ(scalar("select STORY_SPRINT_ID from STORY"), std::to_string(planning));
    // The list is reloaded from the database, so the sprint added meanwhile appears first, having
    // the later start.
    EXPECT_EQ(listedIds(), (std::vector<int> { added, planning }));
    // Only the confirm box was shown; a failure shows no leftover information box.
    EXPECT_EQ(prompts.shown().size(), 1);
}

TEST_F(SprintBrowseTest, EnterIsLeftToTheHostWhileEnterEditsIsCleared)
{
    insertSprint("a", "0", "2009-01-01", "2009-01-10");
    list.LoadData(1);
    // With enter_edits cleared the list must not consume Enter, so a key press reaches its parent.
    list.enter_edits = false;
    list.show();
    list.m_array.setFocus();
    // Waits until the shown list actually has focus, so that the key is handled as a user's key
    // would be.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.m_array.hasFocus(); }, 2000));

    bool reachedHost = false;
    struct Host : QObject {
        bool* reached;
        explicit Host(bool* flag)
            : reached(flag)
        {
        }
        // Only records that a key press reached the list widget itself; returning false lets the
        // event carry on.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                *reached = true;
            return false;
        }
    } host(&reachedHost);
    list.installEventFilter(&host);
    // The key is sent to the inner list; the flag is set only if the inner list does not accept it
    // and it propagates up to the list widget.
    QTest::keyClick(&list.m_array, Qt::Key_Return);
    EXPECT_TRUE(reachedHost);
}

TEST_F(SprintBrowseTest, EnterOpensTheEditorOnTheCursorSprint)
{
    insertSprint("First", "0", "2009-01-01", "2009-01-10");
    const int second = insertSprint("Second", "0", "2009-02-01", "2009-02-10");
    list.LoadData(1);
    list.show();
    list.m_array.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.m_array.hasFocus(); }, 2000));
    // Row 0 holds the later-starting sprint, where loading put the cursor.
    ASSERT_EQ(list.m_array.key(0).toInt(), second);

    mv::Value edited;
    // The editor closes without saving, since the hook does nothing but read the id.
    NextModalWindow<SprintEdit> editor([&](SprintEdit& window) { edited = window.SprintId(); });
    QTest::keyClick(&list.m_array, Qt::Key_Return);

    EXPECT_EQ(editor.seen(), 1);
    EXPECT_EQ(edited.toInt(), second);
    // Cancelled: the list is left as it was.
    EXPECT_EQ(list.m_array.rowCount(), 2);
}

TEST_F(SprintBrowseTest, AddingCancelledBeforeAnySaveLeavesTheListAsItWas)
{
    insertSprint("First", "0", "2009-01-01", "2009-01-10");
    list.LoadData(1);
    // The hook does nothing, so the editor closes without a save.
    NextModalWindow<SprintEdit> editor([](SprintEdit&) {});
    list.Insert();
    EXPECT_EQ(editor.seen(), 1);
    EXPECT_EQ(list.m_array.rowCount(), 1);
    EXPECT_EQ(scalar("select count(*) from SPRINT"), "1");
}

} // namespace
