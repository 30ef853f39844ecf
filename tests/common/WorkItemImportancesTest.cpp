/*
 * Tests how an impediment list keeps its rows' importances in step with a drag-and-drop order. A
 * drop renumbers every listed row in steps of ten following the current sort. That order stays
 * pending, with Save Importances enabled, until SaveImportances writes all rows in one
 * transaction; a list with saveAfterDrop writes at once instead. The tests cover foreign drops,
 * drags outside the importance sort, failed and cancelled saves, records deleted by another user,
 * long lists saved in batches, the leave question, and the save before Edit and Add. Each inserts
 * rows, loads and drops, then checks listed keys and importances, stored rows, prompts, error
 * reports and progress windows.
 */
#include "WorkItemTestFixture.h"

#include "db/SchemaIds.h"
#include "framework/ui/list/ListDrop.h"
#include "framework/ui/list/ListMimeData.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QTest>

using namespace mv;

namespace {

const QString SaveError = QStringLiteral("Error saving importances to database.");
const QString LeaveQuestion = QStringLiteral(
    "Impediment Importances (ordering) have been changed.&&Do you want to save impediment importances?");

class WorkItemImportancesTest : public WorkItemDatabaseTest {
protected:
    // A list that writes its order right after each drop and has no "Save Importances".
    static WorkItemFeatures savingAtOnce()
    {
        WorkItemFeatures features = impedimentTestFeatures();
        features.saveAfterDrop = true;
        // Goes with the list having no Save Importances button, as the test finding
        // m_save_importances null checks.
        features.saveImportancesX = -1;
        return features;
    }

    bool load(TestImpedimentPanel& list) { return list.LoadData(SqlBool::trueCondition()); }
    bool load() { return load(panel); }

    std::vector<double> listedImportances() const
    {
        std::vector<double> importances;
        for (int row = 0; row < panel.m_array.rowCount(); ++row)
            importances.push_back(panel.m_array.get(row, IMPEDIMENT_IMPORTANCE).toDouble());
        return importances;
    }

    std::vector<int> listedKeys() const
    {
        std::vector<int> keys;
        for (int row = 0; row < panel.m_array.rowCount(); ++row)
            keys.push_back(panel.m_array.key(row).toInt());
        return keys;
    }

    // The rows moved within the list, as a drop there does it.
    void drop(const std::vector<int>& rows, int before)
    {
        dropRows(panel.m_array, rows, before);
        panel.DropInsert();
    }

    void sendDrop(ListControl& target, QMimeData* data, int row)
    {
        // The drop point lies just inside the target row, so the dropped rows go before that row.
        const QPoint at = target.visualRect(target.model()->index(row, 0)).topLeft() + QPoint(2, 1);
        // The enter event is sent first so the view sees the drag before the drop, as in a real
        // drag.
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target.viewport(), &enter);
        QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target.viewport(), &drop);
    }

    TestImpedimentPanel panel;
};

struct RenumberCase {
    const char* name;
    bool descending;
    std::vector<int> keysAfter;
    std::vector<double> importancesAfter;
};

void PrintTo(const RenumberCase& c, std::ostream* out)
{
    *out << c.name;
}

class RenumberTest : public WorkItemImportancesTest, public ::testing::WithParamInterface<RenumberCase> { };

// Eight impediments, ids 1 to 8, importance 10 * id; three of them moved.
TEST_P(RenumberTest, ADropRenumbersEveryRowInStepsOfTenFollowingTheSort)
{
    insertImpediments({ 10, 20, 30, 40, 50, 60, 70, 80 });
    ASSERT_TRUE(load());
    panel.m_array.sortBy(1, GetParam().descending);
    // Rows 1, 2 and 6 move before row 5. Descending, 8 to 1 becomes 8, 5, 4, 7, 6, 2, 3, 1,
    // renumbered 80 down to 10 from the top. Ascending, the importances run 10 up to 80, so the
    // sort still holds.
    drop({ 1, 2, 6 }, 5);
    EXPECT_EQ(listedKeys(), GetParam().keysAfter);
    EXPECT_EQ(listedImportances(), GetParam().importancesAfter);
    EXPECT_EQ(panel.m_array.selectedRows(), (std::vector<int> { 3, 4, 5 }));
    EXPECT_EQ(panel.m_array.cursorRow(), 5);
    EXPECT_TRUE(panel.m_save_importances->isEnabled());
    EXPECT_EQ(storedImportances(), "1:10 2:20 3:30 4:40 5:50 6:60 7:70 8:80"); // nothing written yet
    EXPECT_TRUE(prompts.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sorts, RenumberTest,
    ::testing::Values(
        RenumberCase { "Descending", true, { 8, 5, 4, 7, 6, 2, 3, 1 }, { 80, 70, 60, 50, 40, 30, 20, 10 } },
        RenumberCase { "Ascending", false, { 1, 4, 5, 2, 3, 7, 6, 8 }, { 10, 20, 30, 40, 50, 60, 70, 80 } }),
    [](const ::testing::TestParamInfo<RenumberCase>& info) { return std::string(info.param.name); });

TEST_F(WorkItemImportancesTest, ADragStartsOnlyWhileTheListIsSortedByImportance)
{
    insertImpediments({ 10, 20 });
    ASSERT_TRUE(load());
    // Sorted by column 1 in either direction, the drag is allowed; sorted by column 0 it is
    // refused with a hint box.
    EXPECT_TRUE(panel.Drag());
    panel.m_array.sortBy(1, false);
    EXPECT_TRUE(panel.Drag());
    EXPECT_TRUE(prompts.shown().isEmpty());
    panel.m_array.sortBy(0, true);
    EXPECT_FALSE(panel.Drag());
    EXPECT_EQ(prompts.shownTexts(),
        QStringList {
            QStringLiteral("Click to Importance column header to reorder stories using Drag and Drop.") });
}

TEST_F(WorkItemImportancesTest, OnlyRowsDraggedOutOfTheSameListAreTaken)
{
    insertImpediments({ 10, 20, 30 });
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(load());

    TestImpedimentPanel other;
    ASSERT_TRUE(load(other));
    ListMimeData foreign(&other.m_array, { 2 });
    // Rows dragged from another panel's list are ignored: order and button stay unchanged.
    sendDrop(panel.m_array, &foreign, 0);
    EXPECT_EQ(listedKeys(), (std::vector<int> { 3, 2, 1 }));
    EXPECT_FALSE(panel.m_save_importances->isEnabled());

    panel.m_array.setCursorRow(2);
    // dragData takes the cursor row, key 1. Dropped at row 0 it goes to the top, and the three
    // rows are renumbered 30, 20, 10.
    const std::unique_ptr<ListMimeData> own = panel.m_array.dragData();
    sendDrop(panel.m_array, own.get(), 0);
    EXPECT_EQ(listedKeys(), (std::vector<int> { 1, 3, 2 }));
    EXPECT_EQ(listedImportances(), (std::vector<double> { 30, 20, 10 }));
    EXPECT_TRUE(panel.m_save_importances->isEnabled());
}

TEST_F(WorkItemImportancesTest, SavingWritesEveryRowInOneTransactionAndClearsThePendingOrder)
{
    insertImpediments({ 10, 20, 30, 40 });
    // Impediment 1 starts with a NULL importance and still gets renumbered.
    exec("update IMPEDIMENT set IMPEDIMENT_IMPORTANCE = NULL where IMPEDIMENT_ID = 1");
    ASSERT_TRUE(load());
    drop({ 0 }, 4); // impediment 4 to the bottom
    // Row 3 is impediment 4; a NULL set after the drop is written as NULL, so the save writes the
    // listed values as they stand.
    panel.m_array.set(3, IMPEDIMENT_IMPORTANCE, Value(NullDouble));
    EXPECT_TRUE(panel.SaveImportances());
    EXPECT_EQ(storedImportances(), "1:20 2:30 3:40 4:NULL");
    EXPECT_FALSE(panel.m_save_importances->isEnabled());
    ASSERT_EQ(progressSeam.windows().size(), 1);
    EXPECT_EQ(progressSeam.windows().front().texts, QStringList { QStringLiteral("Saving importances...") });
    // The progress window counts one step per row, 4 here.
    EXPECT_EQ(progressSeam.windows().front().total, 4);
    EXPECT_TRUE(progressSeam.windows().front().closed);
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

TEST_F(WorkItemImportancesTest, AFailingRowRollsTheWholeSaveBackAndKeepsTheOrderPending)
{
    insertImpediments({ 10, 20, 30, 40 });
    ASSERT_TRUE(load());
    // An update is refused during the save; the earlier updates of the same save are undone too,
    // so the stored importances stay as inserted.
    refuse("update", 3);
    drop({ 3 }, 0);
    EXPECT_FALSE(panel.SaveImportances());
    EXPECT_EQ(storedImportances(), "1:10 2:20 3:30 4:40");
    EXPECT_TRUE(panel.m_save_importances->isEnabled());
    EXPECT_EQ(listedKeys(), (std::vector<int> { 1, 4, 3, 2 }));
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports().front().message, SaveError);
    EXPECT_TRUE(errorReports.reports().front().errorText.contains(QStringLiteral("impediment 3 is locked")));
    EXPECT_TRUE(errorReports.reports().front().statement.contains(QStringLiteral("IMPEDIMENT_ID = 3")));
    // After the rollback the session itself is not left marked as failed.
    EXPECT_FALSE(session().wasError());
}

const QString RowGoneWarning
    = QStringLiteral("Error saving importances to database.&&A record in the list has "
                     "been deleted by an other user, so nothing was saved.");

enum class SaveTrigger { Button, LeaveCheckYes };

struct RowGoneCase {
    const char* name;
    SaveTrigger trigger;
};

void PrintTo(const RowGoneCase& c, std::ostream* out)
{
    *out << c.name;
}

class RowGoneTest : public WorkItemImportancesTest, public ::testing::WithParamInterface<RowGoneCase> { };

// Another user deletes impediment 3 and adds impediment 5 while the order waits.
TEST_P(RowGoneTest, ARecordDeletedMeanwhileFailsTheWholeSaveAndTheListKeepsTheUsersOrderOfTheRest)
{
    insertImpediments({ 10, 20, 30, 40 });
    ASSERT_TRUE(load());
    drop({ 3 }, 0); // impediment 1 to the top
    ASSERT_EQ(listedKeys(), (std::vector<int> { 1, 4, 3, 2 }));
    panel.m_array.setCursorRow(1);
    // The delete of 3 and a new impediment 5 with importance 25 happen outside the panel, after
    // the drop.
    exec("delete from IMPEDIMENT where IMPEDIMENT_ID = 3;"
         "insert into IMPEDIMENT (IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE) values ('e', 25)");

    if (GetParam().trigger == SaveTrigger::Button) {
        panel.m_save_importances->click();
    } else {
        prompts.queue(PromptAnswer::Yes);
        // Yes starts the save, which fails, so Accept returns false.
        EXPECT_FALSE(panel.Accept()); // the user stays with the list
    }

    EXPECT_EQ(storedImportances(), "1:10 2:20 4:40 5:25");
    EXPECT_TRUE(prompts.shownTexts().contains(RowGoneWarning))
        << prompts.shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(errorReports.reports().isEmpty());
    EXPECT_FALSE(session().wasError());
    // No connection to this database is left idle inside a transaction, so the failed save closed
    // its transaction.
    EXPECT_EQ(scalar("select count(*) from pg_stat_activity where state like 'idle in transaction%'"
                     " and datname = current_database()"),
        "0");
    // Loaded again without the gone record; the user's order of the rest stays, still unsaved.
    EXPECT_EQ(listedKeys(), (std::vector<int> { 1, 4, 5, 2 }));
    // The reloaded rows 1, 4 and 2 keep their pending 40, 30 and 10, while the new impediment 5
    // keeps its stored 25 and is placed by it.
    EXPECT_EQ(listedImportances(), (std::vector<double> { 40, 30, 25, 10 }));
    EXPECT_TRUE(panel.m_save_importances->isEnabled());
    // The cursor stays on impediment 4, where it was before the reload.
    EXPECT_EQ(panel.m_array.key(panel.m_array.cursorRow()).toInt(), 4);

    EXPECT_TRUE(panel.SaveImportances());
    EXPECT_EQ(storedImportances(), "1:40 2:10 4:30 5:25");
}

INSTANTIATE_TEST_SUITE_P(Triggers, RowGoneTest,
    ::testing::Values(RowGoneCase { "SaveImportancesButton", SaveTrigger::Button },
        RowGoneCase { "LeaveCheckAnsweredYes", SaveTrigger::LeaveCheckYes }),
    [](const ::testing::TestParamInfo<RowGoneCase>& info) { return std::string(info.param.name); });

TEST_F(WorkItemImportancesTest, AListThatSavesAtOnceShowsTheStoredOrderAfterARecordWentAway)
{
    // With saveAfterDrop a failed save is not left pending: after the warning the list shows the
    // stored order, 3 then 1.
    TestImpedimentPanel list(savingAtOnce());
    insertImpediments({ 10, 20, 30 });
    ASSERT_TRUE(load(list));
    exec("delete from IMPEDIMENT where IMPEDIMENT_ID = 2");
    dropRows(list.m_array, { 2 }, 0); // impediment 1 to the top, saved at once
    list.DropInsert();
    EXPECT_EQ(storedImportances(), "1:10 3:30");
    EXPECT_EQ(prompts.shownTexts(), QStringList { RowGoneWarning });
    std::vector<int> keys;
    for (int row = 0; row < list.m_array.rowCount(); ++row)
        keys.push_back(list.m_array.key(row).toInt());
    EXPECT_EQ(keys, (std::vector<int> { 3, 1 }));
}

// The updates go in batches; a record gone from a late batch undoes the earlier ones too.
TEST_F(WorkItemImportancesTest, ARecordGoneFromALateBatchUndoesTheWholeSave)
{
    // 1203 rows whose importance is the series value, which the checks expect to equal each row's
    // id.
    exec("insert into IMPEDIMENT (IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE) select 'x', g from "
         "generate_series(1, 1203) g");
    ASSERT_TRUE(load());
    // Moving the top row to the end changes every row's importance, so all batches carry updates,
    // and row 7 sits near the end of the list.
    drop({ 0 }, 1203);
    exec("delete from IMPEDIMENT where IMPEDIMENT_ID = 7");
    EXPECT_FALSE(panel.SaveImportances());
    // Every row still has its id as importance, so the batches written before the gone row were
    // rolled back as well.
    EXPECT_EQ(scalar("select count(*) from IMPEDIMENT where IMPEDIMENT_IMPORTANCE <> IMPEDIMENT_ID"), "0");
    EXPECT_EQ(prompts.shownTexts(), QStringList { RowGoneWarning });
    // The list is loaded again without the deleted row.
    EXPECT_EQ(panel.m_array.rowCount(), 1202);
    ASSERT_EQ(progressSeam.windows().size(), 1);
    EXPECT_TRUE(progressSeam.windows().front().closed);
}

// A failed order save stops the edit; it never opens whichever row the reload put the cursor on.
TEST_F(WorkItemImportancesTest, AnEditWhoseOrderSaveFindsItsRecordGoneStopsAndOpensNoOtherRecord)
{
    insertImpediments({ 10, 20, 30 });
    ASSERT_TRUE(load());
    drop({ 2 }, 0);
    panel.m_array.setCursorRow(1); // impediment 3 in the list 1, 3, 2
    exec("delete from IMPEDIMENT where IMPEDIMENT_ID = 3");
    // Edit saves the pending order first; that save fails on the deleted impediment 3, so no
    // record is opened.
    panel.Edit();
    EXPECT_EQ(prompts.shownTexts(), QStringList { RowGoneWarning });
    EXPECT_TRUE(panel.editedKeys.empty());
}

// A long list pays a few round trips, not one per row, and still writes each row.
TEST_F(WorkItemImportancesTest, ALongListIsSavedWhole)
{
    exec("insert into IMPEDIMENT (IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE) select 'x', g from "
         "generate_series(1, 1203) g");
    ASSERT_TRUE(load());
    // With impediment 1203 moved to the bottom, each other id k becomes (k + 1) * 10 and 1203
    // becomes 10.
    drop({ 0 }, 1203);
    ASSERT_TRUE(panel.SaveImportances());
    EXPECT_EQ(scalar("select count(*) from IMPEDIMENT where IMPEDIMENT_IMPORTANCE = (IMPEDIMENT_ID + 1) * 10"
                     " and IMPEDIMENT_ID < 1203"),
        "1202");
    EXPECT_EQ(scalar("select IMPEDIMENT_IMPORTANCE from IMPEDIMENT where IMPEDIMENT_ID = 1203"), "10");
}

struct CancelCase {
    const char* name;
    bool cancelRollsBack;
    bool saved;
    std::string storedAfter;
};

void PrintTo(const CancelCase& c, std::ostream* out)
{
    *out << c.name;
}

class SaveCancelTest : public WorkItemImportancesTest, public ::testing::WithParamInterface<CancelCase> { };

TEST_P(SaveCancelTest, CancelInTheProgressWindowRollsBackOnlyWhereTheListSaysSo)
{
    WorkItemFeatures features = impedimentTestFeatures();
    // Decides whether a cancel in the progress window undoes the save or is ignored.
    features.cancelSavingRollsBack = GetParam().cancelRollsBack;
    TestImpedimentPanel list(features);
    insertImpediments({ 10, 20, 30 });
    ASSERT_TRUE(load(list));
    // Impediment 1 moves to the top: order 1, 3, 2, with 30, 20, 10 pending.
    dropRows(list.m_array, { 2 }, 0);
    list.DropInsert();
    progressSeam.cancelAtGate(1);
    EXPECT_EQ(list.SaveImportances(), GetParam().saved);
    EXPECT_EQ(storedImportances(), GetParam().storedAfter);
    EXPECT_EQ(list.m_save_importances->isEnabled(), !GetParam().saved);
    EXPECT_TRUE(errorReports.reports().isEmpty());
    EXPECT_FALSE(session().wasError());
}

// Rolled back, the save returns false, nothing is stored and the button stays enabled; ignored,
// the save completes as if never cancelled.
INSTANTIATE_TEST_SUITE_P(Lists, SaveCancelTest,
    ::testing::Values(CancelCase { "RollsBack", true, false, "1:10 2:20 3:30" },
        CancelCase { "Ignored", false, true, "1:30 2:10 3:20" }),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST_F(WorkItemImportancesTest, TheOptionalSaveAtOnceWritesRightAfterTheDrop)
{
    TestImpedimentPanel list(savingAtOnce());
    // A list that saves at once has no Save Importances button.
    EXPECT_EQ(list.m_save_importances, nullptr);
    insertImpediments({ 10, 20 });
    ASSERT_TRUE(load(list));
    dropRows(list.m_array, { 1 }, 0);
    list.DropInsert();
    EXPECT_EQ(storedImportances(), "1:20 2:10");
    // Nothing is left pending, so Accept leaves without asking.
    EXPECT_FALSE(list.hasPendingImportances());
    EXPECT_TRUE(list.Accept());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

struct LeaveCase {
    const char* name;
    PromptAnswer answer;
    bool accepted;
    bool pendingAfter;
    std::string storedAfter;
};

void PrintTo(const LeaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class LeaveCheckTest : public WorkItemImportancesTest, public ::testing::WithParamInterface<LeaveCase> { };

TEST_P(LeaveCheckTest, AnUnsavedOrderIsAskedAbout)
{
    insertImpediments({ 10, 20 });
    ASSERT_TRUE(load());
    EXPECT_TRUE(panel.Accept()); // nothing pending: no question
    EXPECT_TRUE(prompts.shown().isEmpty());

    drop({ 1 }, 0);
    prompts.queue(GetParam().answer);
    EXPECT_EQ(panel.Accept(), GetParam().accepted);
    EXPECT_EQ(prompts.shownTexts(), QStringList { LeaveQuestion });
    EXPECT_FALSE(prompts.metUnexpectedBox());
    EXPECT_EQ(panel.hasPendingImportances(), GetParam().pendingAfter);
    EXPECT_EQ(storedImportances(), GetParam().storedAfter);
}

// Yes saves and leaves; No leaves with the order still pending and unsaved; Cancel stays in the
// list.
INSTANTIATE_TEST_SUITE_P(Answers, LeaveCheckTest,
    ::testing::Values(LeaveCase { "YesSaves", PromptAnswer::Yes, true, false, "1:20 2:10" },
        LeaveCase { "NoLeavesWithoutSaving", PromptAnswer::No, true, true, "1:10 2:20" },
        LeaveCase { "CancelStays", PromptAnswer::Cancel, false, true, "1:10 2:20" }),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(WorkItemImportancesTest, APendingOrderIsSavedBeforeEditAndAdd)
{
    insertImpediments({ 10, 20 });
    ASSERT_TRUE(load());
    drop({ 1 }, 0);
    panel.m_array.setCursorRow(0);
    // Edit writes the pending order before opening the record under the cursor, impediment 1.
    panel.Edit();
    EXPECT_EQ(storedImportances(), "1:20 2:10");
    EXPECT_EQ(panel.editedKeys, std::vector<int> { 1 });

    // Impediment 2 back to the top, which leaves a new order pending before Add.
    drop({ 1 }, 0);
    panel.m_array.setCursorRow(1);
    // Add also writes the pending order first, which restores 1:10 and 2:20.
    panel.Add();
    EXPECT_EQ(storedImportances(), "1:10 2:20");
    EXPECT_EQ(panel.addedImportances, std::vector<double> { 0 });
}

} // namespace
