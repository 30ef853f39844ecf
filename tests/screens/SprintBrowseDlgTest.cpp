/*
 * Drives the sprint picker dialog through its modal run on product 1 and checks the value Run
 * returns. Each test seeds sprints with insertSprint, then passes pick an action that
 * NextModalWindow performs while the dialog is open. The tests cover the listing order and the
 * product filter, picking by double-click or Enter, the null result of OK with no rows, of Cancel
 * and of Escape, and picking a sprint that was just added through the picker's own Insert button.
 */
#include "SprintListTestSupport.h"

#include "sprints/SprintBrowseDlg.h"
#include "sprints/SprintEdit.h"

#include <QTest>

using namespace sprinttest;

namespace {

class SprintBrowseDlgTest : public SprintDatabaseTest {
protected:
    // Runs the picker on product 1 with the action inside its modal run.
    mv::Value pick(const std::function<void(SprintBrowseDlg&)>& action)
    {
        SprintBrowseDlg picker;
        NextModalWindow<SprintBrowseDlg> inside(action);
        const mv::Value picked = picker.Run(1);
        // Fails the test unless the action ran exactly once during Run, so every expectation below
        // really came from inside the dialog.
        EXPECT_EQ(inside.seen(), 1);
        return picked;
    }

    static QPoint rowCentre(SprintBrowseDlg& picker, int row)
    {
        mv::ListControl& list = picker.Browse().m_array;
        // Gives the centre of the row's first-column cell in viewport coordinates, which is where
        // QTest mouse events on the viewport must land.
        return list.visualRect(list.model()->index(row, 0)).center();
    }
};

TEST_F(SprintBrowseDlgTest, ListsEverySprintOfTheProductWhateverItsStateNewestFirst)
{
    const int planning = insertSprint("Planning", "0", "2009-01-01", "2009-01-10");
    const int closed = insertSprint("Closed", "2", "2009-03-01", "2009-03-10");
    // This sprint belongs to product 2, so it must not appear; the expected list holds only
    // product 1's sprints, the March one before the January one, whatever their state.
    insertSprint("Other product", "0", "2009-04-01", "2009-04-10", "null", 2);
    std::vector<int> listed;
    QString title;
    pick([&](SprintBrowseDlg& picker) {
        title = picker.title();
        for (int row = 0; row < picker.Browse().m_array.rowCount(); ++row)
            listed.push_back(picker.Browse().m_array.key(row).toInt());
    });
    EXPECT_EQ(title, QStringLiteral("Select Sprint"));
    EXPECT_EQ(listed, (std::vector<int> { closed, planning }));
}

TEST_F(SprintBrowseDlgTest, ADoubleClickPicksTheClickedSprintAtOnce)
{
    const int older = insertSprint("Older", "0", "2009-01-01", "2009-01-10");
    insertSprint("Newer", "0", "2009-02-01", "2009-02-10");
    const mv::Value picked = pick([](SprintBrowseDlg& picker) {
        // Row 1 is the older sprint because rows are ordered by newest start date first.
        QTest::mouseDClick(picker.Browse().m_array.viewport(), Qt::LeftButton, {}, rowCentre(picker, 1));
    });
    EXPECT_EQ(picked.toInt(), older);
}

TEST_F(SprintBrowseDlgTest, EnterPicksTheCursorSprintAndOpensNoEditor)
{
    insertSprint("Older", "0", "2009-01-01", "2009-01-10");
    const int newer = insertSprint("Newer", "0", "2009-02-01", "2009-02-10");
    // An editor would fail the test: no script answers it.
    const mv::Value picked = pick([](SprintBrowseDlg& picker) {
        mv::ListControl& list = picker.Browse().m_array;
        list.setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }, 2000));
        QTest::keyClick(&list, Qt::Key_Return);
    });
    EXPECT_EQ(picked.toInt(), newer);
}

TEST_F(SprintBrowseDlgTest, OkWithoutAnySprintAndCancelWithACursorPickNothing)
{
    // With no sprints there is no cursor row, so OK returns a null value.
    EXPECT_TRUE(pick([](SprintBrowseDlg& picker) { picker.ok.click(); }).isNull());
    insertSprint("Only", "0", "2009-01-01", "2009-01-10");
    EXPECT_TRUE(pick([](SprintBrowseDlg& picker) {
        ASSERT_TRUE(picker.Browse().m_array.hasCursor());
        picker.cancel.click();
    }).isNull());
    EXPECT_TRUE(pick([](SprintBrowseDlg& picker) { QTest::keyClick(&picker, Qt::Key_Escape); }).isNull());
}

TEST_F(SprintBrowseDlgTest, ASprintAddedThroughThePickerCanBePickedAtOnce)
{
    const mv::Value picked = pick([](SprintBrowseDlg& picker) {
        NextModalWindow<SprintEdit> editor([](SprintEdit& edit) {
            QTest::keyClicks(&edit.m_name, QStringLiteral("Added"));
            edit.ok.click();
        });
        // The editor hook is set up before the click so that it catches the SprintEdit that Insert
        // opens; OK must then pick the newly saved row.
        picker.Browse().m_button_insert.click();
        picker.ok.click();
    });
    ASSERT_FALSE(picked.isNull());
    EXPECT_EQ(scalar("select SPRINT_NAME from SPRINT where SPRINT_ID = " + std::to_string(picked.toInt())),
        "Added");
}

} // namespace
