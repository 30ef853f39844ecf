/*
 * Drives the impediment list of one product: loading ordered by importance, its columns and shown
 * texts, copying, and adding with an importance placed below the cursor row. It also covers
 * editing, deleting, reordering by drag and drop, the leave check and orders whose save fails. The
 * fixture holds one `ImpedimentBrowse`. `addFour` seeds four impediments over two products, and
 * `keys`, `cell`, `select` and `dropLastOnTop` read and act on the list as shown. Stored state is
 * read back through `storedImportances` as "id:importance" pairs of every product.
 */
#include "ImpedimentTestFixture.h"

#include "db/ListDatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/ui/list/ListDrop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <memory>

using namespace mv;
using namespace Qt::StringLiterals;
using namespace impedimenttest;

namespace {

// The whole text the leave check must ask, compared as one string against the shown prompts.
const QString LeaveQuestion
    = u"Impediment Importances (ordering) have been changed.&&Do you want to save impediment importances?"_s;

class ImpedimentBrowseTest : public ImpedimentTest {
protected:
    // Impediments 1 "Build server down" (50, resolved), 2 "No coffee" (40, by ann for
    // bob) and 3 "Flaky tests" (30, unresolved) of product 1, and 4 of product 2.
    void addFour()
    {
        // The login ids are looked up by name rather than assumed.
        const std::string ann = std::to_string(loginId("ann"));
        const std::string bob = std::to_string(loginId("bob"));
        addImpediment(
            "Build server down", 50, 1, "IMPEDIMENT_RESOLVED, IMPEDIMENT_DATE_RESOLVED", "'1', '2024-03-05'");
        addImpediment("No coffee", 40, 1, "IMPEDIMENT_CREATED_LOGIN_ID, IMPEDIMENT_ASSIGNED_LOGIN_ID",
            ann + ", " + bob);
        addImpediment("Flaky tests", 30, 1, "IMPEDIMENT_RESOLVED, IMPEDIMENT_NOTES", "'0', 'twice a day'");
        // Impediment 4 belongs to product 2 and is never shown. It stays at "4:99" in every stored
        // result, which shows that the list never touches another product.
        addImpediment("Elsewhere", 99, 2);
    }

    // Row keys in the order the list shows them.
    std::vector<int> keys() const
    {
        std::vector<int> keys;
        for (int row = 0; row < list.m_array.rowCount(); ++row)
            keys.push_back(list.m_array.key(row).toInt());
        return keys;
    }

    // The text as displayed: login names instead of ids, and "Resolved" instead of the stored
    // flag.
    QString cell(int row, SqlId column) const
    {
        const ListModel& model = list.m_array.listModel();
        return model.displayText(row, model.columnOf(column));
    }

    void select(const std::vector<int>& rows)
    {
        list.m_array.clearSelection();
        for (int row : rows)
            list.m_array.setRowSelected(row, true);
    }

    // The last row moved to the top, as a drag there does it.
    void dropLastOnTop()
    {
        // Moves the last row to the top and applies it. For example, keys 1, 2, 3 become 3, 1, 2.
        dropRows(list.m_array, { list.m_array.rowCount() - 1 }, 0);
        list.DropInsert();
    }

    ImpedimentBrowse list;
};

TEST_F(ImpedimentBrowseTest, ShowsTheProductsImpedimentsMostImportantFirstThroughNamesAndResolvedTexts)
{
    addFour();
    // A sort on column 0 set before loading does not survive `Load`: importances 50, 40, 30 still
    // give keys 1, 2, 3.
    list.m_array.sortBy(0, false);
    ASSERT_TRUE(list.Load(Value(1)));
    EXPECT_EQ(list.LoadedProduct(), Value(1));
    EXPECT_EQ(keys(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(list.m_array.cursorRow(), 0);
    EXPECT_FALSE(list.m_save_importances->isEnabled());

    const ListModel& model = list.m_array.listModel();
    struct Column {
        SqlId id;
        QString header;
        double ratio;
        bool shown;
    };
    const Column columns[] = {
        { IMPEDIMENT_NAME, u"Name"_s, 10, true },
        { IMPEDIMENT_IMPORTANCE, u"Importance"_s, 4, true },
        { IMPEDIMENT_CREATED_LOGIN_ID, u"Created By"_s, 5, true },
        { IMPEDIMENT_ASSIGNED_LOGIN_ID, u"Assigned To"_s, 5, true },
        { IMPEDIMENT_RESOLVED, u"Resolved"_s, 7, true },
        { IMPEDIMENT_NOTES, u"Notes"_s, 4, false },
        { IMPEDIMENT_DATE_ENTERED, u"Entered"_s, 5, false },
        { IMPEDIMENT_DATE_LAST_CHANGE, u"Last Change"_s, 5, false },
        { IMPEDIMENT_DATE_RESOLVED, u"Date Resolved"_s, 5, false },
    };
    // The model has 9 columns, while the array reads 10: `IMPEDIMENT_ID` is the row key and not a
    // model column.
    ASSERT_EQ(model.columnTotal(), 9);
    for (int c = 0; c < 9; ++c) {
        SCOPED_TRACE(columns[c].header.toStdString());
        EXPECT_EQ(model.column(c).id, columns[c].id);
        EXPECT_EQ(model.column(c).header, columns[c].header);
        EXPECT_EQ(model.column(c).ratio, columns[c].ratio);
        EXPECT_EQ(list.m_array.isColumnVisible(c), columns[c].shown);
    }
    EXPECT_EQ(ArrayColumns(list.m_array).text(),
        "IMPEDIMENT_ID, IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE, IMPEDIMENT_CREATED_LOGIN_ID, "
        "IMPEDIMENT_ASSIGNED_LOGIN_ID, IMPEDIMENT_RESOLVED, IMPEDIMENT_NOTES, IMPEDIMENT_DATE_ENTERED, "
        "IMPEDIMENT_DATE_LAST_CHANGE, IMPEDIMENT_DATE_RESOLVED");

    EXPECT_EQ(cell(0, IMPEDIMENT_RESOLVED), u"Resolved"_s);
    // Both NULL and "0" show as empty; only the resolved impediment shows "Resolved".
    EXPECT_EQ(cell(1, IMPEDIMENT_RESOLVED), QString()) << "NULL";
    EXPECT_EQ(cell(2, IMPEDIMENT_RESOLVED), QString()) << "\"0\"";
    EXPECT_EQ(cell(1, IMPEDIMENT_CREATED_LOGIN_ID), u"Ann Dev"_s);
    EXPECT_EQ(cell(1, IMPEDIMENT_ASSIGNED_LOGIN_ID), u"Bob Owner"_s);
    EXPECT_EQ(cell(0, IMPEDIMENT_DATE_RESOLVED), u"2024-03-05"_s);
}

TEST_F(ImpedimentBrowseTest, CopiesTheSelectedRowsWithTheirShownTexts)
{
    addFour();
    ASSERT_TRUE(list.Load(Value(1)));
    select({ 0, 1 });
    list.CopySelection();
    // Only the five shown columns are copied, with a header line, tabs between cells and the
    // displayed texts. Missing logins give empty cells.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        u"Name\tImportance\tCreated By\tAssigned To\tResolved\n"
        "Build server down\t50\t\t\tResolved\n"
        "No coffee\t40\tAnn Dev\tBob Owner\t\n"_s);
    // The same copy must also be offered in the list's context menu.
    const std::unique_ptr<QMenu> menu = list.m_array.buildContextMenu();
    const QList<QAction*> items = menu->actions();
    EXPECT_TRUE(std::any_of(items.begin(), items.end(),
        [](const QAction* item) { return item->text() == u"Copy selected impediments to clipboard"_s; }));
}

struct NewRowCase {
    const char* name;
    std::vector<double> importances;
    int cursorRow;
    double expected;
};

void PrintTo(const NewRowCase& c, std::ostream* out)
{
    *out << c.name;
}

class ImpedimentBrowseAdd : public ImpedimentBrowseTest, public ::testing::WithParamInterface<NewRowCase> { };

TEST_P(ImpedimentBrowseAdd, TheNewImpedimentGetsTheImportanceBelowTheCursorRowAndTheCursor)
{
    const NewRowCase& c = GetParam();
    for (double importance : c.importances)
        addImpediment("old", importance);
    ASSERT_TRUE(list.Load(Value(1)));
    // A negative `cursorRow` leaves the cursor where `Load` put it.
    if (c.cursorRow >= 0)
        list.m_array.setCursorRow(c.cursorRow);
    Value importanceShown;
    InImpedimentEditor user(list, { [&](ImpedimentEdit& edit) {
        importanceShown = edit.m_importance.getData();
        retype(edit.m_name, u"new one"_s);
        edit.ok.click();
    } });
    list.Add();
    EXPECT_EQ(user.runs(), 1);
    // The importance comes from the data: 40 on the cursor row with 30 below it gives 35, and an
    // empty list gives 10.
    EXPECT_EQ(importanceShown, Value(c.expected));
    // The highest id is the impediment just added.
    const int id = std::stoi(scalar("select max(IMPEDIMENT_ID) from IMPEDIMENT"));
    EXPECT_EQ(impediment(id, "IMPEDIMENT_PRODUCT_ID"), "1");
    // Casting to `float8` formats the expected number as the server does. `std::to_string(35.0)`
    // gives "35.000000", which the server shows as "35".
    EXPECT_EQ(
        impediment(id, "IMPEDIMENT_IMPORTANCE"), scalar("select " + std::to_string(c.expected) + "::float8"));
    ASSERT_TRUE(list.m_array.hasCursor());
    // After the add, the cursor sits on the new row and the list has one more row.
    EXPECT_EQ(list.m_array.key(list.m_array.cursorRow()).toInt(), id);
    EXPECT_EQ(list.m_array.rowCount(), static_cast<int>(c.importances.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(Lists, ImpedimentBrowseAdd,
    ::testing::Values(
        NewRowCase { "CursorOnTheMiddleRow", { 50, 40, 30 }, 1, 35 }, NewRowCase { "EmptyList", {}, -1, 10 }),
    [](const ::testing::TestParamInfo<NewRowCase>& info) { return std::string(info.param.name); });

TEST_F(ImpedimentBrowseTest, EditOpensTheCursorImpedimentAndComesBackToItAfterTheSave)
{
    addFour();
    ASSERT_TRUE(list.Load(Value(1)));
    list.m_array.setCursorRow(2);
    Value opened;
    InImpedimentEditor user(list, { [&](ImpedimentEdit& edit) {
        opened = edit.m_id.getData();
        retype(edit.m_name, u"Flaky tests fixed"_s);
        edit.ok.click();
    } });
    list.Edit();
    // `m_id` holds the id of the opened record, and after the save the cursor returns to key 3
    // with the new name shown.
    EXPECT_EQ(opened, Value(3));
    EXPECT_EQ(list.m_array.key(list.m_array.cursorRow()), Value(3));
    EXPECT_EQ(cell(list.m_array.cursorRow(), IMPEDIMENT_NAME), u"Flaky tests fixed"_s);
}

TEST_F(ImpedimentBrowseTest, AnEmptyProductRefusesEditAndDelete)
{
    addFour();
    // Product 9 has no impediments, so both actions only prompt and no editor is opened.
    ASSERT_TRUE(list.Load(Value(9)));
    InImpedimentEditor user(list, {});
    list.Edit();
    list.Delete();
    EXPECT_EQ(user.runs(), 0);
    EXPECT_EQ(prompts.shownTexts(),
        (QStringList { u"Select a record to edit."_s, u"Select records to delete."_s }));
}

TEST_F(ImpedimentBrowseTest, DeletesTheSelectedImpedimentsInOneGoAndCountsOnesAlreadyGone)
{
    addFour();
    ASSERT_TRUE(list.Load(Value(1)));
    select({ 0, 2 });
    // Impediment 3 is gone on the server before the delete runs. The two queued answers cover the
    // confirmation and the notice that one selected record could not be deleted.
    exec("delete from IMPEDIMENT where IMPEDIMENT_ID = 3"); // by another user
    prompts.queue({ PromptAnswer::Ok, PromptAnswer::Ok });
    list.Delete();
    EXPECT_EQ(prompts.shownTexts(),
        (QStringList { u"Deleting 2 records.&Do you really want to delete the selected records?"_s,
            u"Selected record, cannot be deleted."_s }));
    EXPECT_EQ(storedImportances(), "2:40 4:99");
    // The list removes only the row it deleted, so the row of impediment 3 is still shown.
    EXPECT_EQ(keys(), (std::vector<int> { 2, 3 }));
}

TEST_F(ImpedimentBrowseTest, ADropWaitsForSaveImportances)
{
    addFour();
    ASSERT_TRUE(list.Load(Value(1)));
    dropLastOnTop();
    // After the drop the order is 3 (30), 1 (50), 2 (40). The save keeps 3 at 30 and gives 1 and 2
    // the values 20 and 10 below it.
    EXPECT_EQ(keys(), (std::vector<int> { 3, 1, 2 }));
    EXPECT_TRUE(list.m_save_importances->isEnabled());
    EXPECT_EQ(storedImportances(), "1:50 2:40 3:30 4:99") << "a drop writes nothing";
    list.m_save_importances->click();
    EXPECT_EQ(storedImportances(), "1:20 2:10 3:30 4:99");
    EXPECT_FALSE(list.m_save_importances->isEnabled());
}

TEST_F(ImpedimentBrowseTest, ADragIsRefusedUnlessTheListIsSortedByImportance)
{
    addFour();
    ASSERT_TRUE(list.Load(Value(1)));
    // Sorted by column 0 (Name), a drag is refused with a prompt. Sorted by column 1 (Importance),
    // it is allowed.
    list.m_array.sortBy(0, false);
    EXPECT_FALSE(list.Drag());
    EXPECT_EQ(prompts.shownTexts(),
        QStringList { u"Click to Importance column header to reorder stories using Drag and Drop."_s });
    list.m_array.sortBy(1, false);
    EXPECT_TRUE(list.Drag());
}

struct LeaveCase {
    const char* name;
    PromptAnswer answer;
    bool passes;
    bool stillPending;
    std::string stored;
};

void PrintTo(const LeaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class ImpedimentBrowseLeave : public ImpedimentBrowseTest,
                              public ::testing::WithParamInterface<LeaveCase> { };

TEST_P(ImpedimentBrowseLeave, TheLeaveCheckAsksOnlyWhileAnOrderIsUnsaved)
{
    const LeaveCase& c = GetParam();
    addFour();
    ASSERT_TRUE(list.Load(Value(1)));
    // With no order pending, the leave check passes silently.
    EXPECT_TRUE(list.Accept());
    EXPECT_TRUE(prompts.shown().isEmpty());
    dropLastOnTop();
    prompts.queue(c.answer);
    // After a drop it asks once: Yes saves and passes, No passes and leaves the order pending, and
    // Cancel refuses to leave.
    EXPECT_EQ(list.Accept(), c.passes);
    EXPECT_EQ(prompts.shownTexts(), QStringList { LeaveQuestion });
    EXPECT_EQ(list.m_save_importances->isEnabled(), c.stillPending);
    EXPECT_EQ(storedImportances(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Answers, ImpedimentBrowseLeave,
    ::testing::Values(LeaveCase { "YesSaves", PromptAnswer::Yes, true, false, "1:20 2:10 3:30 4:99" },
        LeaveCase { "NoLeavesUnsaved", PromptAnswer::No, true, true, "1:50 2:40 3:30 4:99" },
        LeaveCase { "CancelStays", PromptAnswer::Cancel, false, true, "1:50 2:40 3:30 4:99" }),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(ImpedimentBrowseTest, APendingOrderIsSavedBeforeAddAndEdit)
{
    addFour();
    ASSERT_TRUE(list.Load(Value(1)));
    dropLastOnTop();
    // The editor is cancelled, yet the pending order has already been saved by the time `Add`
    // opened it.
    InImpedimentEditor user(list, { [](ImpedimentEdit& edit) { edit.cancel.click(); } });
    list.Add();
    EXPECT_EQ(user.runs(), 1);
    EXPECT_EQ(storedImportances(), "1:20 2:10 3:30 4:99");
    EXPECT_FALSE(list.m_save_importances->isEnabled());
}

struct BlockedCase {
    const char* name;
    void (ImpedimentBrowse::*action)();
};

void PrintTo(const BlockedCase& c, std::ostream* out)
{
    *out << c.name;
}

class ImpedimentBrowseBlockedOrder : public ImpedimentBrowseTest,
                                     public ::testing::WithParamInterface<BlockedCase> { };

TEST_P(ImpedimentBrowseBlockedOrder, AnOrderThatCannotBeSavedStopsTheChangeAndStaysOnScreen)
{
    addFour();
    ASSERT_TRUE(list.Load(Value(1)));
    dropLastOnTop();
    // The trigger refuses only the update of impediment 2, so the order save fails at that row.
    // The expectations require that no part of it was stored.
    exec("create function refuse_row() returns trigger language plpgsql as "
         "$$ begin raise exception 'impediment 2 is locked'; end $$;"
         "create trigger refuse_row before update on IMPEDIMENT for each row when (old.IMPEDIMENT_ID = 2) "
         "execute function refuse_row()");
    // The editor has no steps; `runs()` counts whether one was opened.
    InImpedimentEditor user(list, {});
    (list.*GetParam().action)();
    EXPECT_EQ(user.runs(), 0) << "no editor after the failed save";
    EXPECT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(storedImportances(), "1:50 2:40 3:30 4:99");
    EXPECT_TRUE(list.m_save_importances->isEnabled());
    EXPECT_EQ(keys(), (std::vector<int> { 3, 1, 2 })) << "the new order is still shown";
}

INSTANTIATE_TEST_SUITE_P(Changes, ImpedimentBrowseBlockedOrder,
    ::testing::Values(
        BlockedCase { "Add", &ImpedimentBrowse::Add }, BlockedCase { "Edit", &ImpedimentBrowse::Edit }),
    [](const ::testing::TestParamInfo<BlockedCase>& info) { return std::string(info.param.name); });

} // namespace
