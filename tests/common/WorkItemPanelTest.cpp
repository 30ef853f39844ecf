/*
 * Exercises WorkItemPanel through TestImpedimentPanel against a real IMPEDIMENT table: where the
 * list and buttons sit, loading with the default sort, the context menu and its keys, edit, add
 * and delete with their prompts, the change gate, and the serialized list block. Each test inserts
 * rows through the fixture and calls load() before looking at m_array. Prompt texts are read back
 * from the fixture's prompts seam, and any answer to a confirmation must be queued before the call
 * that shows it. The tests reach the panel's protected members, such as m_array and the buttons,
 * directly.
 */
#include "WorkItemTestFixture.h"

#include "db/SchemaIds.h"
#include "framework/serial/SerialStream.h"
#include "framework/sql/SqlBool.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

using namespace mv;

namespace {

class WorkItemPanelTest : public WorkItemDatabaseTest {
protected:
    // The condition compares IMPEDIMENT_PRODUCT_ID with an empty Value; the tests rely on it
    // matching every row from insertImpediments, which sets no product.
    bool load() { return panel.LoadData(IMPEDIMENT_PRODUCT_ID == Value()); }

    void select(const std::vector<int>& rows)
    {
        // Clearing first makes the selection exactly the given rows; the cursor is left as it was.
        panel.m_array.clearSelection();
        for (int row : rows)
            panel.m_array.setRowSelected(row, true);
    }

    TestImpedimentPanel panel;
};

TEST_F(WorkItemPanelTest, TheListAndButtonsSitWhereTheSharedLayoutPutsThem)
{
    // With margins of 4 and 24-pixel buttons, a 520x272 panel gives a 512x240 list, and the
    // buttons start at y 244 = 272 - 4 - 24.
    panel.resize(520, 272);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.m_array.geometry(), QRect(4, 4, 512, 240));
    EXPECT_EQ(panel.m_button_insert.geometry(), QRect(4, 244, 80, 24));
    EXPECT_EQ(panel.m_button_edit.geometry(), QRect(84, 244, 80, 24));
    EXPECT_EQ(panel.m_button_delete.geometry(), QRect(164, 244, 80, 24));
    ASSERT_NE(panel.m_save_importances, nullptr);
    // The x of 248 comes from saveImportancesX in impedimentTestFeatures, not from the button
    // row's own spacing.
    EXPECT_EQ(panel.m_save_importances->geometry(), QRect(248, 244, 104, 24));
    EXPECT_EQ(panel.m_button_insert.text(), QStringLiteral("Add"));
    EXPECT_EQ(panel.m_button_insert.toolTip(), QStringLiteral("Add new comonent"));
    EXPECT_EQ(panel.m_button_edit.text(), QStringLiteral("Edit"));
    EXPECT_EQ(panel.m_button_delete.text(), QStringLiteral("Delete"));
    EXPECT_EQ(panel.m_save_importances->text(), QStringLiteral("Save Importances"));
    EXPECT_FALSE(panel.m_save_importances->isEnabled());

    panel.setListTopMargin(58);
    panel.resize(600, 300);
    // Waiting lets the resize be processed before the geometry is read. The list then starts at
    // the new top margin 58 and is 300 - 58 - 4 - 24 = 214 high, and the buttons move down to 272.
    QTest::qWait(0);
    EXPECT_EQ(panel.m_array.geometry(), QRect(4, 58, 592, 214));
    EXPECT_EQ(panel.m_button_delete.geometry(), QRect(164, 272, 80, 24));
}

TEST_F(WorkItemPanelTest, ALoadSetsTheDefaultSortPutsTheCursorOnTopAndDropsAPendingOrder)
{
    // The ids are 1, 2 and 3. The default descending sort on Importance orders them 2 (40), 3
    // (30), 1 (20). Sorting by Name first and enabling the save button beforehand show that a load
    // resets both.
    insertImpediments({ 20, 40, 30 });
    panel.m_array.sortBy(0, false);
    panel.m_save_importances->setEnabled(true);
    ASSERT_TRUE(load());
    ASSERT_EQ(panel.m_array.rowCount(), 3);
    EXPECT_EQ(panel.m_array.sortColumn(), 1);
    EXPECT_TRUE(panel.m_array.isSortDescending());
    EXPECT_EQ(panel.m_array.key(0).toInt(), 2);
    EXPECT_EQ(panel.m_array.key(2).toInt(), 1);
    EXPECT_EQ(panel.m_array.cursorRow(), 0);
    EXPECT_FALSE(panel.m_save_importances->isEnabled());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(WorkItemPanelTest, AFailedLoadSaysSoAndLeavesTheListEmptyAndTheOrderPending)
{
    insertImpediments({ 20 });
    ASSERT_TRUE(load());
    panel.m_save_importances->setEnabled(true);
    // The first load succeeded. This one names a column that does not exist, so it fails, empties
    // the list and shows one error, but the pending order kept by the enabled save button
    // survives.
    EXPECT_FALSE(panel.LoadData(SqlId("NOSUCHCOLUMN") == 1));
    EXPECT_EQ(
        prompts.shownTexts(), QStringList { QStringLiteral("Error: Unable to load data from database.") });
    EXPECT_EQ(panel.m_array.rowCount(), 0);
    EXPECT_TRUE(panel.m_save_importances->isEnabled());
}

TEST_F(WorkItemPanelTest, ALoadFailingPartWaySaysSoAndShowsNoShortenedList)
{
    insertImpediments({ 30, 20, 10, 5 });
    // Replaces the table with a view whose name expression divides by impediment_id - 3. Reading
    // the row with id 3 then raises a division by zero after other rows could already have been
    // read.
    exec("alter table IMPEDIMENT rename to IMPEDIMENT_STORED;"
         "do $$ declare columns text; begin"
         " select string_agg(case when column_name = 'impediment_name'"
         " then '(1 / (impediment_id - 3))::text || impediment_name as impediment_name' else column_name end,"
         " ', ' order by ordinal_position) into columns"
         " from information_schema.columns where table_name = 'impediment_stored';"
         " execute 'create view IMPEDIMENT as select ' || columns || ' from IMPEDIMENT_STORED';"
         " end $$");
    EXPECT_FALSE(load());
    EXPECT_EQ(
        prompts.shownTexts(), QStringList { QStringLiteral("Error: Unable to load data from database.") });
    // None of the rows read before the failure remain.
    EXPECT_EQ(panel.m_array.rowCount(), 0);
    // The suite's later tests need the table back.
    exec("drop view IMPEDIMENT; alter table IMPEDIMENT_STORED rename to IMPEDIMENT");
}

// One context-menu state. The case inserts rows impediments and selects selected. When cursor is
// true, the cursor goes on the first selected row, so cursor needs a non-empty selected.
struct MenuCase {
    const char* name;
    int rows;
    std::vector<int> selected;
    bool cursor;
    QStringList items; // texts, "-" for a separator
    std::vector<bool> enabled; // of the items that are not separators
};

// Makes gtest print only the case name for a parameter.
void PrintTo(const MenuCase& c, std::ostream* out)
{
    *out << c.name;
}

class WorkItemMenuTest : public WorkItemPanelTest, public ::testing::WithParamInterface<MenuCase> { };

TEST_P(WorkItemMenuTest, ShowsTheSharedItemsWithTheirKeysAndStates)
{
    const MenuCase& c = GetParam();
    // Equal importances keep the inserted rows indistinguishable by sort, so only the selection
    // and cursor vary between cases.
    std::vector<double> importances(static_cast<std::size_t>(c.rows), 10);
    insertImpediments(importances);
    ASSERT_TRUE(load());
    // A load puts the cursor on the top row, so it is cleared here to leave c.cursor as the only
    // source of a cursor.
    panel.m_array.clearCursor();
    select(c.selected);
    if (c.cursor)
        panel.m_array.setCursorRow(c.selected.front(), false);

    const std::unique_ptr<QMenu> menu = panel.m_array.buildContextMenu();
    ASSERT_TRUE(menu);
    QStringList items;
    std::vector<bool> enabled;
    for (QAction* action : menu->actions()) {
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (!action->isSeparator())
            enabled.push_back(action->isEnabled());
    }
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(menu->actions()[0]->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(menu->actions()[1]->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(menu->actions()[2]->shortcut(), QKeySequence(Qt::Key_Delete));
    // The copy item sits at index 4, after the separator at 3, and exists only when rows are
    // selected.
    if (!c.selected.empty()) {
        EXPECT_EQ(menu->actions()[4]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    }

    // The last item is Visible Columns. Its submenu lists every column, and Notes is unchecked
    // because the panel's constructor hides it.
    QMenu* columns = menu->actions().last()->menu();
    ASSERT_NE(columns, nullptr);
    QStringList columnItems;
    std::vector<bool> checked;
    for (QAction* action : columns->actions()) {
        columnItems << action->text();
        checked.push_back(action->isCheckable() && action->isChecked());
    }
    EXPECT_EQ(columnItems,
        (QStringList { QStringLiteral("Name"), QStringLiteral("Importance"), QStringLiteral("Notes") }));
    EXPECT_EQ(checked, (std::vector<bool> { true, true, false }));
}

const QStringList NoSelectionItems { QStringLiteral("Add"), QStringLiteral("Edit"),
    QStringLiteral("Delete\tDelete"), QStringLiteral("Visible Columns") };
const QStringList SelectionItems { QStringLiteral("Add"), QStringLiteral("Edit"),
    QStringLiteral("Delete\tDelete"), QStringLiteral("-"),
    QStringLiteral("Copy selected impediments to clipboard"), QStringLiteral("Visible Columns") };

// The enabled lists show that Add and Visible Columns are always on, Edit and Delete need a
// cursor, and Copy needs only a selection, as SelectedWithoutCursor shows.
INSTANTIATE_TEST_SUITE_P(States, WorkItemMenuTest,
    ::testing::Values(MenuCase { "EmptyList", 0, {}, false, NoSelectionItems, { true, false, false, true } },
        MenuCase { "RowsButNoCursor", 2, {}, false, NoSelectionItems, { true, false, false, true } },
        MenuCase { "OneSelected", 2, { 1 }, true, SelectionItems, { true, true, true, true, true } },
        MenuCase { "TwoSelected", 3, { 0, 2 }, true, SelectionItems, { true, true, true, true, true } },
        MenuCase {
            "SelectedWithoutCursor", 3, { 0 }, false, SelectionItems, { true, false, false, true, true } }),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST_F(WorkItemPanelTest, AVisibleColumnsItemShowsOrHidesItsColumnKeepingTheSort)
{
    insertImpediments({ 10, 30, 20 });
    ASSERT_TRUE(load());
    std::unique_ptr<QMenu> menu = panel.m_array.buildContextMenu();
    // Item 2 of the submenu is Notes. The menu is rebuilt before the next trigger so its items
    // reflect the column states after this change.
    menu->actions().last()->menu()->actions()[2]->trigger();
    EXPECT_TRUE(panel.m_array.isColumnVisible(2));
    menu = panel.m_array.buildContextMenu();
    menu->actions().last()->menu()->actions()[0]->trigger();
    EXPECT_FALSE(panel.m_array.isColumnVisible(0));
    // Hiding Name leaves the sort on Importance, so id 2 (importance 30) stays on top.
    EXPECT_EQ(panel.m_array.sortColumn(), 1);
    EXPECT_EQ(panel.m_array.key(0).toInt(), 2);
}

TEST_F(WorkItemPanelTest, MenuKeysRunOnlyEnabledItems)
{
    insertImpediments({ 10, 20 });
    ASSERT_TRUE(load());
    panel.m_array.clearCursor();
    panel.m_array.clearSelection();
    // With neither cursor nor selection, F2 and Delete run nothing and show no prompt, while
    // Insert stays enabled and calls the editor, here with importance 10.
    QTest::keyClick(&panel.m_array, Qt::Key_F2);
    QTest::keyClick(&panel.m_array, Qt::Key_Delete);
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(panel.editedKeys.empty());

    QTest::keyClick(&panel.m_array, Qt::Key_Insert);
    EXPECT_EQ(panel.addedImportances, std::vector<double> { 10 });

    // Row 1 in the descending order is id 1 (importance 10, named a). Setting the cursor also
    // selects it, as the copied text shows: a header line and that row, limited to the visible
    // columns.
    panel.m_array.setCursorRow(1);
    QTest::keyClick(&panel.m_array, Qt::Key_F2);
    EXPECT_EQ(panel.editedKeys, std::vector<int> { 1 });
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&panel.m_array, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Name\tImportance\na\t10\n"));
    // Cancel is queued so the singular delete confirmation is shown but nothing is deleted.
    prompts.queue(PromptAnswer::Cancel);
    QTest::keyClick(&panel.m_array, Qt::Key_Delete);
    EXPECT_EQ(prompts.shownTexts(),
        QStringList { QStringLiteral("Do you really want to delete the selected record?") });
}

TEST_F(WorkItemPanelTest, EnterAndDoubleClickEdit)
{
    insertImpediments({ 10, 20 });
    // The panel must be shown for key focus, visualRect and mouse events to work on the list.
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(load());
    QTest::keyClick(&panel.m_array, Qt::Key_Return);
    QTest::keyClick(&panel.m_array, Qt::Key_Return, Qt::ShiftModifier);
    // Return edits the cursor row (top, id 2), while Shift+Return edits nothing.
    EXPECT_EQ(panel.editedKeys, std::vector<int> { 2 });
    const QRect second = panel.m_array.visualRect(panel.m_array.model()->index(1, 0));
    QTest::mouseDClick(panel.m_array.viewport(), Qt::LeftButton, {}, second.center());
    // Double-clicking the second row edits id 1.
    EXPECT_EQ(panel.editedKeys, (std::vector<int> { 2, 1 }));
}

TEST_F(WorkItemPanelTest, EditAndDeleteNeedTheRightSelection)
{
    ASSERT_TRUE(load());
    // On an empty list both Edit and Delete refuse with a prompt and no confirmation.
    panel.Edit();
    panel.Delete();
    EXPECT_EQ(prompts.shownTexts(),
        (QStringList {
            QStringLiteral("Select a record to edit."), QStringLiteral("Select records to delete.") }));

    insertImpediments({ 10, 20, 30 });
    ASSERT_TRUE(load());
    // Clearing the prompts leaves only the texts shown by the second round.
    prompts.clear();
    select({ 0, 2 });
    panel.m_array.setCursorRow(2, false);
    // With two rows selected, Edit refuses even though the cursor is on one of them. Delete asks a
    // plural confirmation that names the count, and Cancel keeps all 3 rows.
    panel.Edit();
    prompts.queue(PromptAnswer::Cancel);
    panel.Delete();
    EXPECT_EQ(prompts.shownTexts(),
        (QStringList { QStringLiteral("Select a record to edit."),
            QStringLiteral("Deleting 2 records.&Do you really want to delete the selected records?") }));
    EXPECT_TRUE(panel.editedKeys.empty());
    EXPECT_EQ(panel.m_array.rowCount(), 3);
}

TEST_F(WorkItemPanelTest, ASavedEditReloadsAndPutsTheCursorBackOnTheRecord)
{
    insertImpediments({ 10, 20, 30 });
    ASSERT_TRUE(load());
    // The order is 30, 20, 10, so row 2 holds id 1.
    panel.m_array.setCursorRow(2); // impediment 1
    panel.onEdit = [](const Value& key) {
        exec("update IMPEDIMENT set IMPEDIMENT_IMPORTANCE = 99 where IMPEDIMENT_ID = " + key.toString());
        return true;
    };
    panel.Edit();
    EXPECT_EQ(panel.editedKeys, std::vector<int> { 1 });
    // Raising id 1 to 99 moves it to the top on the reload, and the cursor follows the key to row
    // 0.
    EXPECT_EQ(panel.m_array.key(0).toInt(), 1); // reloaded: now on top
    EXPECT_EQ(panel.m_array.cursorRow(), 0);
}

TEST_F(WorkItemPanelTest, AddGivesTheEditorTheNewRowsImportanceAndFindsTheNewRecord)
{
    insertImpediments({ 50, 40, 30 });
    ASSERT_TRUE(load());
    panel.m_array.setCursorRow(1); // 40
    panel.onAdd = [](double importance) {
        exec("insert into IMPEDIMENT (IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE) values ('new', "
            + std::to_string(importance) + ")");
        return Value(4);
    };
    panel.Add();
    // The cursor row has importance 40 and the row below it 30, so the editor is given the
    // midpoint 35. After the reload the order is 50, 40, 35, 30, so the new id 4 lands on row 2.
    EXPECT_EQ(panel.addedImportances, std::vector<double> { 35 });
    ASSERT_EQ(panel.m_array.rowCount(), 4);
    EXPECT_EQ(panel.m_array.key(panel.m_array.cursorRow()).toInt(), 4);
    EXPECT_EQ(panel.m_array.cursorRow(), 2);
}

TEST_F(WorkItemPanelTest, TheChangeGateStopsSilentlyAndAfterChangeFollowsEachChange)
{
    WorkItemFeatures features = impedimentTestFeatures();
    features.changeGate = true;
    TestImpedimentPanel gated(features);
    insertImpediments({ 10, 20 });
    // This panel is built with its own features, so it is loaded directly instead of through
    // load().
    ASSERT_TRUE(gated.LoadData(SqlBool::trueCondition()));
    bool open = false;
    std::vector<std::string> events;
    gated.before_change = [&] {
        events.push_back("gate");
        return open;
    };
    gated.after_change = [&] { events.push_back("after:" + std::to_string(gated.m_array.rowCount())); };
    gated.onEdit = [](const Value&) { return true; };
    gated.onAdd = [](double) { return Value(2); };

    gated.Add();
    gated.Edit();
    gated.Delete();
    // With the gate closed, each of the three calls consults before_change and then stops. No
    // editor runs, no confirmation is shown, and after_change is not called.
    EXPECT_EQ(events, (std::vector<std::string> { "gate", "gate", "gate" }));
    EXPECT_TRUE(gated.editedKeys.empty());
    EXPECT_TRUE(gated.addedImportances.empty());
    EXPECT_TRUE(prompts.shown().isEmpty());

    open = true;
    events.clear();
    gated.Edit();
    gated.Add();
    prompts.queue(PromptAnswer::Ok);
    gated.Delete();
    // With the gate open, each change is followed by after_change. Edit and Add leave 2 rows
    // because onAdd inserts nothing, and the confirmed Delete removes the cursor row, leaving 1.
    EXPECT_EQ(events, (std::vector<std::string> { "gate", "after:2", "gate", "after:2", "gate", "after:1" }));
}

TEST_F(WorkItemPanelTest, AListWithoutAGateIgnoresOne)
{
    insertImpediments({ 10 });
    ASSERT_TRUE(load());
    bool afterChange = false;
    // impedimentTestFeatures leaves changeGate unset, so this panel neither asks before_change nor
    // calls after_change.
    panel.before_change = [] { return false; };
    panel.after_change = [&] { afterChange = true; };
    panel.onEdit = [](const Value&) { return true; };
    panel.Edit();
    EXPECT_EQ(panel.editedKeys, std::vector<int> { 1 });
    EXPECT_FALSE(afterChange);
}

TEST_F(WorkItemPanelTest, TheListBlockRoundTripsItsColumnsAndSort)
{
    // Moving Importance to the front gives the display order 1, 0, 2 that the restored panel must
    // show.
    panel.m_array.moveColumn(1, 0);
    panel.m_array.setColumnVisible(2, true);
    panel.m_array.setColumnVisible(0, false);
    panel.m_array.sortBy(0, true);
    SerialStream out = SerialStream::forStoring();
    panel.Serialize(out);
    const QByteArray bytes = out.bytes();
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("02010404")); // panel 1, settings 0, header 3, 3 columns

    TestImpedimentPanel restored;
    SerialStream in = SerialStream::forLoading(bytes);
    // A fresh panel reads the stream back. Serializing it again must yield identical bytes, so the
    // round trip loses nothing.
    restored.Serialize(in);
    EXPECT_FALSE(in.isError());
    EXPECT_EQ(restored.m_array.getHeaderState(), panel.m_array.getHeaderState());
    EXPECT_EQ(restored.m_array.displayOrder(), (std::vector<int> { 1, 0, 2 }));
    EXPECT_FALSE(restored.m_array.isColumnVisible(0));
    SerialStream again = SerialStream::forStoring();
    restored.Serialize(again);
    EXPECT_EQ(again.bytes(), bytes);
}

} // namespace
