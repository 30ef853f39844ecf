// Every multi-row change of the screens, cut off at each of its writes by a lost
// connection: the database must hold what it held before, the user must be told
// that the connection was lost, and the same change must go through afterwards on
// the connection the program opens again.

#include "StoryEditTestFixture.h"
#include "support/FaultInjector.h"
#include "support/ShownReports.h"

#include "admin/LoginEdit.h"
#include "admin/MilestoneEdit.h"
#include "admin/ProductEdit.h"
#include "admin/TagEdit.h"
#include "backlog/StoryBrowse.h"
#include "backlog/StoryEdit.h"
#include "backlog/TaskEdit.h"
#include "common/CurrentLogin.h"
#include "db/SchemaScripts.h"
#include "framework/serial/SettingsBlocks.h"
#include "framework/ui/ProgressWindow.h"
#include "impediments/ImpedimentBrowse.h"
#include "impediments/ImpedimentEdit.h"
#include "sprints/BurnDownChart.h"
#include "sprints/SprintBrowse.h"
#include "sprints/SprintEdit.h"

#include <QTest>

#include <functional>
#include <string>

using namespace mv;
using namespace editortest;
using storyedittest::retype;
using namespace Qt::StringLiterals;

namespace {

const QString ConnectionLost = u"The connection to the database was lost."_s;

// Product 1 with two sprints (1 in planning, 2 started), three tags, a milestone,
// stories 1-3 in sprint 1 with tags and points, stories 4-5 in the backlog, two
// tasks of story 1, two impediments, and the logins "ann" (a developer, the
// current user) and "bob".
const char* const Seed
    = "insert into PRODUCT (PRODUCT_NAME, PRODUCT_CODE_PREFIX) values ('Alpha', 'A');"
      "insert into LOGIN (LOGIN_USERNAME, LOGIN_REALNAME, LOGIN_DEVELOPER, LOGIN_ADMIN) values"
      " ('ann', 'Ann Dev', '1', '1'), ('bob', 'Bob Owner', '0', '0');"
      "insert into TAG (TAG_PRODUCT_ID, TAG_NAME) values (1, 'Urgent'), (1, 'Docs'), (1, 'Later');"
      "insert into MILESTONE (MILESTONE_PRODUCT_ID, MILESTONE_NAME) values (1, 'M1');"
      "insert into SPRINT (SPRINT_PRODUCT_ID, SPRINT_NAME, SPRINT_STATE, SPRINT_MAN_DAYS_AVAILABLE,"
      " SPRINT_ESTIMATED_VELOCITY) values (1, 'Planning', 0, 10, 6), (1, 'Running', 1, 10, 4);"
      "insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME, STORY_SPRINT_ID, STORY_POINTS,"
      " STORY_IMPORTANCE, STORY_STATE, STORY_TAG_IDS, STORY_PLANNED) values"
      " (1, 1, 'One', 1, 1, 55, 0, '1,2', '0'), (1, 2, 'Two', 1, 2, 44, 0, '2', '0'),"
      " (1, 3, 'Three', 2, 3, 33, 2, null, '1'), (1, 4, 'Four', null, 5, 22, 0, null, '0'),"
      " (1, 5, 'Five', null, 8, 11, 0, '3', '0');"
      "insert into STORYTAG (STORYTAG_TAG_ID, STORYTAG_STORY_ID) values (1, 1), (2, 1), (2, 2), (3, 5);"
      "insert into TASK (TASK_STORY_ID, TASK_SPRINT_ID, TASK_NAME, TASK_HOURS_ESTIMATED, TASK_IMPORTANCE,"
      " TASK_STATE) values (1, 1, 'Draft', 3, 20, 0), (1, 1, 'Review', 2, 10, 0);"
      "update STORY set STORY_SUM_OF_TASK_HOURS_ESTIMATED = 5 where STORY_ID = 1;"
      "insert into IMPEDIMENT (IMPEDIMENT_PRODUCT_ID, IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE,"
      " IMPEDIMENT_RESOLVED) values (1, 'Flaky build', 20, '0'), (1, 'No test server', 10, '0')";

class FaultTableTest : public EditorDatabaseTest {
public:
    // The user answers the next question (such as "delete?") with OK.
    void confirmNextQuestion() { prompts.queue(PromptAnswer::Ok); }

protected:
    void SetUp() override
    {
        EditorDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(IndexesScript);
        exec(Seed);
        RegisterEditorConfig(u"SprintEdit"_s);
        SettingsBlocks::global().setBlock(u"SprintEdit"_s, {});
        S_LOGIN& login = CurrentLogin();
        login.Clear();
        login.LOGIN_ID = 1;
        login.LOGIN_USERNAME = "ann";
        login.LOGIN_DEVELOPER = "1";
        login.LOGIN_ADMIN = "1";
        injector = std::make_unique<FaultInjector>(database->connectString(), session);
        injector->installWriteTriggers();
    }

    void TearDown() override
    {
        injector.reset();
        CurrentLogin().Clear();
        EditorDatabaseTest::TearDown();
    }

    std::string takeReports() { return TakeShownReports(prompts, errorReports); }

    std::unique_ptr<FaultInjector> injector;
    ProgressWindow::TestSeam progressSeam;
};

void chooseSprintState(SprintEdit& edit, int state)
{
    edit.m_state.setFocus();
    for (int guard = 0; guard < 4 && edit.m_state.getData() != Value(state); ++guard) {
        const int current = edit.m_state.getData().isNull() ? -1 : edit.m_state.getData().toInt();
        QTest::keyClick(&edit.m_state, current < state ? Qt::Key_Down : Qt::Key_Up);
    }
}

// Runs an editor the way its list does, with the user's steps inside its modal run.
template <class Editor> void editWith(Editor& editor, const Value& id, std::function<void()> step)
{
    RunSteps steps(editor, { std::move(step) });
    editor.Edit(id);
}

void selectAll(ListControl& list)
{
    for (int row = 0; row < list.rowCount(); ++row)
        list.setRowSelected(row, true);
}

struct FaultCase {
    const char* name;
    // The change as the user makes it, through the program's own screens.
    std::function<void(FaultTableTest&)> change;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

const FaultCase Changes[] = {
    { "StorySaveWithTagsAndVelocity",
        [](FaultTableTest&) {
            StoryEdit edit;
            editWith(edit, 1, [&] {
                edit.m_tag_ids.setData(Value(u"1,3"_s));
                edit.m_points.choose(5);
                edit.ok.click();
            });
        } },
    { "NewStoryInASprint",
        [](FaultTableTest&) {
            StoryEdit edit;
            edit.SetSprintId(1);
            RunSteps steps(edit, { [&] {
                QTest::keyClicks(&edit.m_name, u"Added"_s);
                edit.m_tag_ids.setData(Value(u"2,3"_s));
                edit.m_points.choose(3);
                edit.ok.click();
            } });
            edit.Add(1, 0);
        } },
    { "TaskSaveWithHourRollUp",
        [](FaultTableTest&) {
            TaskEdit edit;
            editWith(edit, 1, [&] {
                retype(edit.m_hours_estimated, u"7"_s);
                edit.ok.click();
            });
        } },
    { "NewTaskWithHourRollUp",
        [](FaultTableTest&) {
            TaskEdit edit;
            edit.SetStoryId(1);
            RunSteps steps(edit, { [&] {
                retype(edit.m_name, u"Test"_s);
                retype(edit.m_hours_estimated, u"4"_s);
                edit.ok.click();
            } });
            edit.Add(5);
        } },
    { "SprintStarted",
        [](FaultTableTest&) {
            SprintEdit edit;
            editWith(edit, 1, [&] {
                chooseSprintState(edit, SprintEdit::SPRINT_STARTED);
                edit.ok.click();
            });
        } },
    { "SprintClosed",
        [](FaultTableTest&) {
            SprintEdit edit;
            editWith(edit, 2, [&] {
                chooseSprintState(edit, SprintEdit::SPRINT_CLOSED);
                edit.ok.click();
            });
        } },
    { "StoryImportancesSaved",
        [](FaultTableTest&) {
            StoryBrowse list;
            list.InitProductBacklog();
            list.ShowAllStories(1);
            list.m_array.sortBy(list.m_array.listModel().columnOf(STORY_IMPORTANCE), true);
            list.DropInsert();
            list.SaveImportances();
        } },
    { "StoriesDeleted",
        [](FaultTableTest& test) {
            StoryBrowse list;
            list.InitAllStories();
            list.ShowAllStories(1);
            selectAll(list.m_array);
            test.confirmNextQuestion();
            list.Delete();
        } },
    { "SprintDeleted",
        [](FaultTableTest& test) {
            SprintBrowse list;
            list.LoadData(1);
            list.m_array.setCursorRow(list.m_array.findRow(1));
            test.confirmNextQuestion();
            list.Delete();
        } },
    { "ImpedimentSaved",
        [](FaultTableTest&) {
            ImpedimentEdit edit;
            editWith(edit, 1, [&] {
                retype(edit.m_name, u"Flaky build server"_s);
                edit.ok.click();
            });
        } },
    { "ImpedimentsDeleted",
        [](FaultTableTest& test) {
            ImpedimentBrowse list;
            list.Load(1);
            selectAll(list.m_array);
            test.confirmNextQuestion();
            list.Delete();
        } },
    { "ProductRenamed",
        [](FaultTableTest&) {
            ProductEdit edit;
            editWith(edit, 1, [&] {
                retype(edit.m_name, u"Alpha Two"_s);
                edit.ok.click();
            });
        } },
    { "TagRenamed",
        [](FaultTableTest&) {
            TagEdit edit;
            editWith(edit, 1, [&] {
                retype(edit.m_name, u"Very urgent"_s);
                edit.ok.click();
            });
        } },
    { "MilestoneRenamed",
        [](FaultTableTest&) {
            MilestoneEdit edit;
            editWith(edit, 1, [&] {
                retype(edit.m_name, u"M1 final"_s);
                edit.ok.click();
            });
        } },
    { "LoginRenamed",
        [](FaultTableTest&) {
            LoginEdit edit;
            editWith(edit, 2, [&] {
                retype(edit.m_realname, u"Bob the Owner"_s);
                edit.ok.click();
            });
        } },
    // The story operations (split, copy, move to another product) join the table here.
};

class FaultTable : public FaultTableTest, public ::testing::WithParamInterface<FaultCase> { };

TEST_P(FaultTable, ALossAtAnyWriteLeavesTheDatabaseAsItWasIsReportedAndTheChangeThenGoesThrough)
{
    const std::string before = injector->contents();
    const FaultRunResult run = CutAtEveryWrite(
        *injector, [this] { GetParam().change(*this); },
        [&](int point) {
            SCOPED_TRACE("cut at write " + std::to_string(point));
            EXPECT_EQ(injector->contents(), before);
            const std::string reports = takeReports();
            EXPECT_NE(reports.find(ConnectionLost.toStdString()), std::string::npos) << reports;
        });
    EXPECT_GE(run.points, 1) << "the change wrote nothing";
    EXPECT_NE(injector->contents(), before) << "the change did not go through after the losses";
    const std::string reports = takeReports();
    EXPECT_EQ(reports.find(ConnectionLost.toStdString()), std::string::npos) << reports;
    RecordProperty("fault_points", run.points);
}

INSTANTIATE_TEST_SUITE_P(EveryChange, FaultTable, ::testing::ValuesIn(Changes),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct LoadCase {
    const char* name;
    std::function<void()> load;
};

void PrintTo(const LoadCase& c, std::ostream* out)
{
    *out << c.name;
}

class LoadAfterLoss : public FaultTableTest, public ::testing::WithParamInterface<LoadCase> { };

TEST_P(LoadAfterLoss, TheFirstLoadTellsOfTheLostConnectionWithTheServersTextAndTheNextOneWorks)
{
    injector->cutNow();
    GetParam().load();
    const std::string reports = takeReports();
    EXPECT_EQ(reports.rfind(ConnectionLost.toStdString(), 0), 0u) << reports;
    EXPECT_NE(reports.find("terminating connection"), std::string::npos) << "the server's text: " << reports;

    GetParam().load();
    EXPECT_EQ(takeReports(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryLoad, LoadAfterLoss,
    ::testing::Values(LoadCase { "StoryList",
                          [] {
                              StoryBrowse list;
                              list.InitProductBacklog();
                              list.ShowProductBacklog(1);
                          } },
        LoadCase { "SprintList", [] { SprintBrowse().LoadData(1); } },
        LoadCase { "ImpedimentList", [] { ImpedimentBrowse().Load(1); } },
        LoadCase { "StoryEditor",
            [] {
                StoryEdit edit;
                editWith(edit, 1, [&] { edit.cancel.click(); });
            } },
        LoadCase { "BurnDownChart", [] { BurnDownChart().Load(1); } },
        LoadCase { "CurrentUser",
            [] {
                S_LOGIN login;
                LoadCurrentUser(login, "ann");
            } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaultTableTest, AnOrderSaveCutOffByTheLossReloadsTheListAndKeepsTheOrderPending)
{
    StoryBrowse list;
    list.InitProductBacklog();
    list.ShowProductBacklog(1);
    list.m_array.sortBy(list.m_array.listModel().columnOf(STORY_IMPORTANCE), true);
    list.DropInsert();
    ASSERT_TRUE(list.m_save_importances->isEnabled());
    exec("insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME, STORY_IMPORTANCE) values (1, 6, 'Six', 1)");
    const std::string before = injector->contents();

    injector->cutAtWrite(1);
    EXPECT_FALSE(list.SaveImportances());
    injector->disarm();
    EXPECT_EQ(injector->contents(), before);
    EXPECT_NE(takeReports().find(ConnectionLost.toStdString()), std::string::npos);
    EXPECT_EQ(list.m_array.rowCount(), 3) << "the list shows what the server holds, another user's story among it";
    EXPECT_TRUE(list.m_save_importances->isEnabled()) << "the order is still to be saved";

    EXPECT_TRUE(list.SaveImportances());
    EXPECT_NE(injector->contents(), before);
}

} // namespace
