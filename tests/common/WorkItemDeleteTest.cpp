/*
 * Tests deleting selected impediments from a TestImpedimentPanel against the test database. The
 * fixture inserts four impediments with importances 10 to 40 and loads them as keys 4, 3, 2, 1.
 * Each test selects rows, queues prompt answers and calls Delete. It then checks the prompts,
 * error reports, listed keys, selection and stored importances, and whether a dropped order is
 * still pending.
 */
#include "WorkItemTestFixture.h"

#include "db/SchemaIds.h"
#include "framework/ui/list/ListDrop.h"

using namespace mv;

namespace {

const QString AskTwo
    = QStringLiteral("Deleting 2 records.&Do you really want to delete the selected records?");

class WorkItemDeleteTest : public WorkItemDatabaseTest {
protected:
    void SetUp() override
    {
        WorkItemDatabaseTest::SetUp();
        // When the base fixture skipped the test, nothing is inserted or loaded.
        if (IsSkipped())
            return;
        insertImpediments({ 10, 20, 30, 40 });
        ASSERT_TRUE(panel.LoadData(SqlBool::trueCondition())); // listed 4, 3, 2, 1
    }

    void select(const std::vector<int>& rows)
    {
        panel.m_array.clearSelection();
        for (int row : rows)
            panel.m_array.setRowSelected(row, true);
    }

    std::vector<int> listedKeys() const
    {
        std::vector<int> keys;
        for (int row = 0; row < panel.m_array.rowCount(); ++row)
            keys.push_back(panel.m_array.key(row).toInt());
        return keys;
    }

    TestImpedimentPanel panel;
};

TEST_F(WorkItemDeleteTest, ARowDeletedByAnotherUserMeanwhileStaysAndIsCounted)
{
    // Rows 1 and 2 are keys 3 and 2; key 2 is deleted behind the panel's back before Delete runs.
    select({ 1, 2 });
    exec("delete from IMPEDIMENT where IMPEDIMENT_ID = 2");
    prompts.queue({ PromptAnswer::Ok, PromptAnswer::Ok });
    panel.Delete();
    EXPECT_EQ(prompts.shownTexts(),
        (QStringList { AskTwo, QStringLiteral("Selected record, cannot be deleted.") }));
    EXPECT_FALSE(prompts.metUnexpectedBox());
    // Key 3 is gone, while key 2 stays listed and selected at its new row 1.
    EXPECT_EQ(listedKeys(), (std::vector<int> { 4, 2, 1 }));
    EXPECT_EQ(panel.m_array.selectedRows(), std::vector<int> { 1 });
    EXPECT_EQ(storedImportances(), "1:10 4:40");
}

// Nothing of a delete that did not commit shows in the list, and an order the
// user has not saved yet is still there to be saved.
TEST_F(WorkItemDeleteTest, AFailedDeleteKeepsTheRowsAndAnUnsavedOrder)
{
    dropRows(panel.m_array, { 3 }, 0);
    panel.DropInsert(); // listed 1, 4, 3, 2 with 40, 30, 20, 10; not saved
    refuse("delete", 1); // the last row visited: the delete of 3 has gone through by then
    select({ 0, 2 });
    prompts.queue(PromptAnswer::Ok);
    panel.Delete();

    EXPECT_EQ(prompts.shownTexts(), QStringList { AskTwo });
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports().front().message, QStringLiteral("Error deleting selected records"));
    // Rows 0 and 2 were keys 1 and 3. After the failure, list and selection are unchanged and the
    // stored rows show the delete of 3 undone.
    EXPECT_EQ(listedKeys(), (std::vector<int> { 1, 4, 3, 2 }));
    EXPECT_EQ(panel.m_array.selectedRows(), (std::vector<int> { 0, 2 }));
    EXPECT_EQ(storedImportances(), "1:10 2:20 3:30 4:40");
    EXPECT_TRUE(panel.hasPendingImportances());

    ASSERT_TRUE(panel.SaveImportances());
    // The still pending order numbers the list 1, 4, 3, 2 from 40 down to 10.
    EXPECT_EQ(storedImportances(), "1:40 2:10 3:20 4:30");
}

TEST_F(WorkItemDeleteTest, ACommittedDeleteLeavesAnUnsavedOrderOfTheOtherRowsPending)
{
    dropRows(panel.m_array, { 3 }, 0);
    panel.DropInsert();
    select({ 1 });
    prompts.queue(PromptAnswer::Ok);
    panel.Delete();
    // Row 1 was key 4 in the dropped order 1, 4, 3, 2.
    EXPECT_EQ(listedKeys(), (std::vector<int> { 1, 3, 2 }));
    EXPECT_EQ(panel.m_array.key(panel.m_array.cursorRow()).toInt(), 3); // the row below the deleted one
    EXPECT_TRUE(panel.hasPendingImportances());
    EXPECT_EQ(storedImportances(), "1:10 2:20 3:30");
}

} // namespace
