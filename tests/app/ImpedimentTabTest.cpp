/*
 * Tests the main window's guard on the Impediments tab. While the list has an unsaved new order,
 * every tab change asks whether to save, and so does closing the window, but only while that tab
 * is current. Cancel stays, No leaves without saving, and Yes saves the new importances. The
 * fixture opens the window's own session on the test database and selects product 1, so its four
 * tabs exist.
 */
#include "app/MainWindow.h"

#include "framework/ui/list/ListDrop.h"
#include "support/DatabaseFixture.h"
#include "support/ProgramSchema.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString LeaveQuestion
    = u"Impediment Importances (ordering) have been changed.&&Do you want to save impediment importances?"_s;

// The main window on a database with product 1 and its impediments 1 (importance
// 20) and 2 (10), showing the product's tabs.
class ImpedimentTabTest : public DatabaseFixture {
protected:
    ImpedimentTabTest()
        : DatabaseFixture(MakeProgramDatabase, ProgramSession::LeftToTheTest)
    {
    }

    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // A skipped or failed base setup leaves no database, so nothing further is prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Restarting identity gives the two impediments ids 1 and 2, which stored() and the
        // row-key checks rely on.
        exec("truncate IMPEDIMENT restart identity;"
             "insert into IMPEDIMENT (IMPEDIMENT_PRODUCT_ID, IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE) "
             "values (1, 'a', 20), (1, 'b', 10)");
        ASSERT_TRUE(window.session.open(database().connectString())) << window.session.lastError();
        // The window's session becomes the default, so the tabs' lists read from the test
        // database.
        mv::Session::setDefault(&window.session);
        window.m_product_id.add(mv::Value(1), mv::Value("Alpha"));
        window.m_product_id.setData(mv::Value(1));
        window.ProductChanged();
    }

    // Without a product the window has no tabs, so its destruction changes none.
    void TearDown() override
    {
        window.m_product_id.setData(mv::Value());
        window.ProductChanged();
        DatabaseFixture::TearDown();
    }

    std::string stored() const
    {
        // Lists each impediment as id:importance in id order, e.g. "1:20 2:10" before any save.
        return scalar("select string_agg(IMPEDIMENT_ID || ':' || IMPEDIMENT_IMPORTANCE, ' ' order by "
                      "IMPEDIMENT_ID) from IMPEDIMENT");
    }

    // Shows the "Impediments" tab and moves its last row to the top, unsaved.
    void reorderImpediments()
    {
        window.m_tab.setCurrentIndex(3);
        ImpedimentBrowse& list = window.impediment_list;
        ASSERT_EQ(list.m_array.rowCount(), 2);
        // Dropping row 1 at position 0 puts impediment 2 first; DropInsert makes the new
        // importances pending without saving them.
        mv::dropRows(list.m_array, { 1 }, 0);
        list.DropInsert();
        ASSERT_TRUE(list.hasPendingImportances());
    }

    MainWindow window;
};

TEST_F(ImpedimentTabTest, EveryTabChangeAsksAboutAnUnsavedOrderUntilTheTabReloads)
{
    reorderImpediments();

    prompts.queue(mv::PromptAnswer::Cancel);
    window.m_tab.setCurrentIndex(0);
    EXPECT_EQ(window.m_tab.currentPage(), &window.impediment_list) << "Cancel stays";

    prompts.queue(mv::PromptAnswer::No);
    window.m_tab.setCurrentIndex(0);
    EXPECT_EQ(window.m_tab.currentPage(), &window.sprint_list);
    prompts.queue(mv::PromptAnswer::No);
    window.m_tab.setCurrentIndex(2);
    EXPECT_EQ(window.m_tab.currentPage(), &window.all_stories_list) << "asked again, No again";
    EXPECT_EQ(prompts.shownTexts(), (QStringList { LeaveQuestion, LeaveQuestion, LeaveQuestion }));
    EXPECT_EQ(stored(), "1:20 2:10");

    // Coming back to the tab reloads its list from the database, so the dropped order is gone and
    // impediment 1 is first again, with no question asked.
    window.m_tab.setCurrentIndex(3);
    EXPECT_FALSE(window.impediment_list.hasPendingImportances()) << "the reload drops the unsaved order";
    EXPECT_EQ(window.impediment_list.m_array.key(0), mv::Value(1));
    EXPECT_EQ(prompts.shownTexts().size(), 3);
    EXPECT_FALSE(prompts.metUnexpectedBox());
}

TEST_F(ImpedimentTabTest, YesSavesTheOrderAndLeaves)
{
    reorderImpediments();
    prompts.queue(mv::PromptAnswer::Yes);
    window.m_tab.setCurrentIndex(1);
    EXPECT_EQ(window.m_tab.currentPage(), &window.product_backlog_list);
    // Saving gave the two impediments swapped importances, 10 and 20, matching the dropped order
    // with impediment 2 on top.
    EXPECT_EQ(stored(), "1:10 2:20");
    EXPECT_FALSE(window.impediment_list.hasPendingImportances());
}

TEST_F(ImpedimentTabTest, ClosingAsksOnlyWhileTheImpedimentsTabIsCurrent)
{
    reorderImpediments();
    prompts.queue(mv::PromptAnswer::Cancel);
    EXPECT_FALSE(window.accept()) << "Cancel keeps the window open";
    EXPECT_EQ(prompts.shownTexts(), QStringList { LeaveQuestion });

    // This No answers the question that the move to tab 0 asks; prompts.clear then forgets the
    // boxes shown so far.
    prompts.queue(mv::PromptAnswer::No);
    window.m_tab.setCurrentIndex(0);
    prompts.clear();
    EXPECT_TRUE(window.accept()) << "with another tab current the unsaved order is not asked about";
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(stored(), "1:20 2:10");
}

} // namespace
