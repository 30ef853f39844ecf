// Another user holds a lock the program's action needs: the action waits in the
// "Waiting for the database ..." window, which keeps serving events; Cancel ends it
// as a failed action that wrote nothing, and without Cancel it completes once the
// lock is released.

#include "ScreenFaultFixture.h"

#include "backlog/StoryEdit.h"
#include "framework/ui/DatabaseWaitWindow.h"
#include "support/DatabaseContents.h"
#include "support/OtherUser.h"

#include <QTimer>

using namespace screenfault;

namespace {

const QString WaitingText = u"Waiting for the database ..."_s;

class LockWaitTest : public ScreenFaultTest {
protected:
    void SetUp() override
    {
        ScreenFaultTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        injector.reset();
        installDatabaseWaitWindow();
        other = std::make_unique<OtherUser>(database().connectString());
    }

    void TearDown() override
    {
        other.reset();
        setStatementWaitHandler(nullptr);
        ScreenFaultTest::TearDown();
    }

    std::string contents() const { return DatabaseContents(database().connectString()); }

    // The waiting window the action showed, or null.
    const ProgressWindow::TestSeam::Window* waitingWindow() const
    {
        for (const ProgressWindow::TestSeam::Window& window : progressSeam.windows())
            if (window.texts.contains(WaitingText))
                return &window;
        return nullptr;
    }

    std::unique_ptr<OtherUser> other;
};

struct LockCase {
    const char* name;
    const char* lock; // what the other user holds
    // The action as the user takes it; true when it reported success.
    std::function<bool()> action;
    bool changes; // whether the action writes
};

void PrintTo(const LockCase& c, std::ostream* out)
{
    *out << c.name;
}

const LockCase Actions[] = {
    // The story and its tag rows are written before the sprint's velocity waits.
    { "StorySave", "lock table SPRINT in exclusive mode",
        [] {
            StoryEdit edit;
            bool saved = false;
            RunSteps steps(edit, { [&] {
                edit.m_tag_ids.setData(Value(u"1,3"_s));
                edit.m_points.choose(5);
                edit.ok.click();
            } });
            // The save cancelled in the waiting window leaves the editor open; the user cancels it.
            steps.cancelFurtherRuns();
            saved = edit.Edit(1);
            return saved;
        },
        true },
    { "StoryListLoad", "lock table STORY in access exclusive mode",
        [] {
            StoryBrowse list;
            list.InitProductBacklog();
            return list.ShowProductBacklog(1) && list.m_array.rowCount() == 2;
        },
        false },
    // The first rows of the order are written before the locked row waits.
    { "ImportanceSave", "select STORY_ID from STORY where STORY_ID = 5 for update",
        [] {
            StoryBrowse list;
            list.InitProductBacklog();
            list.ShowProductBacklog(1);
            list.m_array.sortBy(list.m_array.listModel().columnOf(STORY_IMPORTANCE), false);
            list.DropInsert();
            return list.SaveImportances();
        },
        true },
};

class LockWait : public LockWaitTest, public ::testing::WithParamInterface<LockCase> { };

TEST_P(LockWait, CancelInTheWaitingWindowEndsTheActionWithNothingWrittenAndSaysWhy)
{
    const std::string before = contents();
    other->hold(GetParam().lock);
    progressSeam.cancelAtGate(3);

    EXPECT_FALSE(GetParam().action());
    const ProgressWindow::TestSeam::Window* window = waitingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->canceled);
    EXPECT_TRUE(window->closed);
    other->release();
    EXPECT_EQ(contents(), before);
    const std::string reports = takeReports();
    EXPECT_NE(reports.find("canceling statement due to user request"), std::string::npos) << reports;

    // The session is usable at once: the same action goes through.
    progressSeam.cancelAtGate(0);
    EXPECT_TRUE(GetParam().action()) << takeReports();
    EXPECT_EQ(contents() != before, GetParam().changes);
}

TEST_P(LockWait, WithoutCancelTheActionCompletesOnceTheLockIsReleased)
{
    const std::string before = contents();
    other->hold(GetParam().lock);
    // Fires only while the waiting window serves events; the lock goes once the window
    // has served them twice, however slowly a loaded machine brings it up.
    QTimer releaser;
    QObject::connect(&releaser, &QTimer::timeout, [this, &releaser] {
        const ProgressWindow::TestSeam::Window* window = waitingWindow();
        if (window && window->gateCalls >= 2) {
            releaser.stop();
            other->release();
        }
    });
    releaser.start(50);

    EXPECT_TRUE(GetParam().action()) << takeReports();
    const ProgressWindow::TestSeam::Window* window = waitingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->gateCalls, 2);
    EXPECT_FALSE(window->canceled);
    EXPECT_TRUE(window->closed);
    EXPECT_EQ(contents() != before, GetParam().changes);
    EXPECT_EQ(takeReports(), "");
}

INSTANTIATE_TEST_SUITE_P(HeldByAnotherUser, LockWait, ::testing::ValuesIn(Actions),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
