/*
 * Tests the sprint reports dialog against tables that SprintDatabaseTest empties before each test.
 * Each test owns a SprintReportsDlg. Run shows it modally, so tests that expect a run install
 * NextModalWindow, which acts on the running window and then ends the run.
 */
#include "SprintListTestSupport.h"

#include "sprints/SprintReportsDlg.h"

#include <QTest>

using namespace sprinttest;
using mv::PromptAnswer;

namespace {

class SprintReportsTest : public SprintDatabaseTest {
protected:
    // Built anew for each test, so no sprint id carries over.
    SprintReportsDlg dialog;
};

TEST_F(SprintReportsTest, HasTheBurnDownChartAsItsOnlyTab)
{
    EXPECT_EQ(dialog.title(), QStringLiteral("Sprint reports"));
    EXPECT_EQ(dialog.cancel.text(), QStringLiteral("Close"));
    EXPECT_EQ(dialog.cancelButton(), &dialog.cancel);
    EXPECT_TRUE(dialog.isSizeable());
    ASSERT_EQ(dialog.m_tab.pageCount(), 1);
    EXPECT_EQ(dialog.m_tab.tabText(0), QStringLiteral("Burn Down Chart"));
    EXPECT_TRUE(dialog.SprintId().isNull());

    dialog.resize(792, 532);
    dialog.show();
    QWidget* page = dialog.m_tab.pageAt(0);
    // Waits up to 2000 ms for the layout to give the shown page a width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->width() > 0; }, 2000));
    // The chart fills the tab page with a 4-pixel margin on every side.
    EXPECT_EQ(dialog.Chart().geometry(), page->rect().adjusted(4, 4, -4, -4));
    dialog.hide();
}

TEST_F(SprintReportsTest, NullSprintShowsNothing)
{
    // A run of the dialog would fail the test: no script answers it.
    dialog.Run(mv::Value());
    // Lets pending events run so a delayed show would be seen.
    QTest::qWait(20);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SprintReportsTest, RunShowsTheSprintsChartUntilClosed)
{
    const int sprint = insertSprint("Sprint Seven", "1", "2009-03-02", "2009-03-16", "40");
    QString chartTitle;
    int series = -1;
    bool runningAfterEscape = true;
    NextModalWindow<SprintReportsDlg> watcher([&](SprintReportsDlg& window) {
        chartTitle = window.Chart().Title();
        series = window.Chart().m_scatter.seriesCount();
        // Escape must end the run; the next line records whether it did.
        QTest::keyClick(&window, Qt::Key_Escape);
        runningAfterEscape = window.isRunning();
    });

    dialog.Run(sprint);

    EXPECT_EQ(watcher.seen(), 1);
    EXPECT_EQ(dialog.SprintId().toInt(), sprint);
    // The title joins the name with the start and demo dates.
    EXPECT_EQ(chartTitle, QStringLiteral("Burn Down Chart of Sprint Seven (2009-03-02 - 2009-03-16)"));
    EXPECT_EQ(series, 2);
    EXPECT_FALSE(runningAfterEscape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SprintReportsTest, SprintDeletedMeanwhileIsReportedAndTheDialogStillOpens)
{
    // Answers the load warning that Run raises for the missing sprint.
    prompts.queue(PromptAnswer::Ok);
    int series = -1;
    NextModalWindow<SprintReportsDlg> watcher(
        [&](SprintReportsDlg& window) { series = window.Chart().m_scatter.seriesCount(); });

    // No sprint 42 exists, because the tables were truncated with their identities restarted.
    dialog.Run(42);

    EXPECT_EQ(
        prompts.shownTexts(), QStringList { QStringLiteral("Unable to load Sprint data from database.") });
    EXPECT_EQ(watcher.seen(), 1);
    // The dialog still opens, with an empty chart.
    EXPECT_EQ(series, 0);
}

} // namespace
