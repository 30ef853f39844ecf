// Every multi-row change of the screens, cut off at each of its writes by a lost
// connection: the database must hold what it held before, the user must be told
// that the connection was lost, and the same change must go through afterwards on
// the connection the program opens again.

#include "InChildEditor.h"
#include "ScreenFaultFixture.h"

#include "admin/LoginBrowse.h"
#include "admin/LoginEdit.h"
#include "admin/MilestoneEdit.h"
#include "admin/ProductEdit.h"
#include "admin/TagEdit.h"
#include "backlog/StoryEdit.h"
#include "backlog/TaskEdit.h"
#include "framework/ui/list/ListDrop.h"
#include "impediments/ImpedimentBrowse.h"
#include "impediments/ImpedimentEdit.h"
#include "sprints/BurnDownChart.h"
#include "sprints/SprintBrowse.h"
#include "sprints/SprintBrowseDlg.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

using namespace screenfault;
using storyedittest::retype;

namespace {

// Adds a record in its editor: a name typed, then OK.
template <class Editor, class... AddArguments>
void addNamed(ScreenFaultTest& test, const QString& name, AddArguments... arguments)
{
    // The step types the name, calls the fixture's `beforeSaving` hook and presses OK. The steps
    // are built and handed to `afterARefusedSave` before `Add`, because the step runs while `Add`
    // holds the editor open.
    Editor edit;
    RunSteps steps(edit, { [&] {
        retype(edit.m_name, name);
        test.beforeSaving();
        edit.ok.click();
    } });
    test.afterARefusedSave(steps);
    // The remaining arguments go to `Add` as given; "NewImpediment", for example, calls `Add(1,
    // 30)`.
    edit.Add(arguments...);
}

// Renames a record in its editor.
template <class Editor> void rename(ScreenFaultTest& test, int id, const QString& name)
{
    Editor edit;
    // `editWith` opens record `id` in the editor and runs the lambda there; the rename then saves
    // with OK.
    editWith(test, edit, id, [&] {
        retype(edit.m_name, name);
        test.beforeSaving();
        edit.ok.click();
    });
}

// `name` is both the gtest parameter name and the key that `changeNamed` looks up, so the names in
// the other tables must match it exactly.
struct FaultCase {
    const char* name;
    // The change as the user makes it, through the program's own screens.
    std::function<void(ScreenFaultTest&)> change;
};

// gtest finds this through argument-dependent lookup and prints the case name instead of raw bytes
// in failure messages.
void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each change calls `test.beforeSaving()` just before the action that writes. With
// `cutBeforeSaving` set, that is where the idle-loss test cuts the connection. No entry may write
// before that call, or that test would see a partial change.
const FaultCase Changes[] = {
    { "StorySaveWithTagsAndVelocity",
        [](ScreenFaultTest& test) {
            StoryEdit edit;
            editWith(test, edit, 1, [&] {
                // Story 1 gets tags 1 and 3 and 5 points, so the save writes more than the story
                // row.
                edit.m_tag_ids.setData(Value(u"1,3"_s));
                edit.m_points.choose(5);
                test.beforeSaving();
                edit.ok.click();
            });
        } },
    { "NewStoryInASprint",
        [](ScreenFaultTest& test) {
            StoryEdit edit;
            // The new story is to join sprint 1, which is why `LockedRead` holds the sprint table
            // for this change.
            edit.SetSprintId(1);
            RunSteps steps(edit, { [&] {
                QTest::keyClicks(&edit.m_name, u"Added"_s);
                edit.m_tag_ids.setData(Value(u"2,3"_s));
                edit.m_points.choose(3);
                test.beforeSaving();
                edit.ok.click();
            } });
            test.afterARefusedSave(steps);
            // `Add(1, 0)` runs the editor with the step above and saves the new story.
            edit.Add(1, 0);
        } },
    { "TaskSaveWithHourRollUp",
        [](ScreenFaultTest& test) {
            TaskEdit edit;
            editWith(test, edit, 1, [&] {
                retype(edit.m_hours_estimated, u"7"_s);
                test.beforeSaving();
                edit.ok.click();
            });
        } },
    { "NewTaskWithHourRollUp",
        [](ScreenFaultTest& test) {
            TaskEdit edit;
            // The new task joins story 1; `LockedRead` holds the story table for it.
            edit.SetStoryId(1);
            RunSteps steps(edit, { [&] {
                retype(edit.m_name, u"Test"_s);
                retype(edit.m_hours_estimated, u"4"_s);
                test.beforeSaving();
                edit.ok.click();
            } });
            test.afterARefusedSave(steps);
            edit.Add(5);
        } },
    { "SprintStarted",
        [](ScreenFaultTest& test) {
            SprintEdit edit;
            editWith(test, edit, 1, [&] {
                // Sprint 1 is started here; "SprintClosed" closes sprint 2, so the two changes
                // never act on the same row.
                chooseSprintState(edit, SprintEdit::SPRINT_STARTED);
                test.beforeSaving();
                edit.ok.click();
            });
        } },
    { "SprintClosed",
        [](ScreenFaultTest& test) {
            SprintEdit edit;
            editWith(test, edit, 2, [&] {
                chooseSprintState(edit, SprintEdit::SPRINT_CLOSED);
                test.beforeSaving();
                edit.ok.click();
            });
        } },
    { "StoryImportancesSaved",
        [](ScreenFaultTest& test) {
            StoryBrowse list;
            list.InitProductBacklog();
            list.ShowAllStories(1);
            // As the order-save tests further down check, a sort by importance followed by
            // `DropInsert` leaves an order pending, which `SaveImportances` then writes.
            list.m_array.sortBy(list.m_array.listModel().columnOf(STORY_IMPORTANCE), true);
            list.DropInsert();
            test.beforeSaving();
            list.SaveImportances();
        } },
    { "StoriesDeleted",
        [](ScreenFaultTest& test) {
            StoryBrowse list;
            list.InitAllStories();
            list.ShowAllStories(1);
            // `confirmNextQuestion` answers the delete confirmation, so `Delete` goes on to write.
            selectAll(list.m_array);
            test.confirmNextQuestion();
            test.beforeSaving();
            list.Delete();
        } },
    { "SprintDeleted",
        [](ScreenFaultTest& test) {
            SprintBrowse list;
            list.LoadData(1);
            // `findRow(1)` turns key 1 into its row, so sprint 1 is the one deleted.
            list.m_array.setCursorRow(list.m_array.findRow(1));
            test.confirmNextQuestion();
            test.beforeSaving();
            list.Delete();
        } },
    { "TasksDeletedInTheStoryEditor",
        [](ScreenFaultTest& test) {
            StoryEdit edit;
            editWith(test, edit, 1, [&] {
                selectAll(edit.task_list.m_array);
                test.confirmNextQuestion();
                test.beforeSaving();
                edit.task_list.Delete();
                // The task list writes on its own, so the editor is cancelled after it and the
                // change still shows in the database.
                edit.cancel.click();
            });
        } },
    { "TaskOrderDroppedInTheStoryEditor",
        [](ScreenFaultTest& test) {
            StoryEdit edit;
            editWith(test, edit, 1, [&] {
                // Row 1 is moved to position 0, and `DropInsert` then writes the new order before
                // the editor is cancelled.
                dropRows(edit.task_list.m_array, { 1 }, 0);
                test.beforeSaving();
                edit.task_list.DropInsert();
                edit.cancel.click();
            });
        } },
    { "StoriesMovedOutOfTheSprintInItsEditor",
        [](ScreenFaultTest& test) {
            SprintEdit edit;
            editWith(test, edit, 1, [&] {
                selectAll(edit.StoryList().m_array);
                test.beforeSaving();
                // Stories moved out through the sprint editor's own story list; as with the task
                // list, the editor is cancelled afterwards.
                edit.StoryList().UnsetSprint();
                edit.cancel.click();
            });
        } },
    { "ImpedimentSaved",
        [](ScreenFaultTest& test) { rename<ImpedimentEdit>(test, 1, u"Flaky build server"_s); } },
    { "ImpedimentsDeleted",
        [](ScreenFaultTest& test) {
            ImpedimentBrowse list;
            list.Load(1);
            selectAll(list.m_array);
            test.confirmNextQuestion();
            test.beforeSaving();
            list.Delete();
        } },
    { "ProductRenamed", [](ScreenFaultTest& test) { rename<ProductEdit>(test, 1, u"Alpha Two"_s); } },
    { "TagRenamed", [](ScreenFaultTest& test) { rename<TagEdit>(test, 1, u"Very urgent"_s); } },
    { "MilestoneRenamed", [](ScreenFaultTest& test) { rename<MilestoneEdit>(test, 1, u"M1 final"_s); } },
    { "LoginRenamed",
        [](ScreenFaultTest& test) {
            LoginEdit edit;
            editWith(test, edit, 2, [&] {
                retype(edit.m_realname, u"Bob the Owner"_s);
                test.beforeSaving();
                edit.ok.click();
            });
        } },
    { "NewSprint", [](ScreenFaultTest& test) { addNamed<SprintEdit>(test, u"Next"_s, 1); } },
    { "NewImpediment",
        [](ScreenFaultTest& test) { addNamed<ImpedimentEdit>(test, u"Slow reviews"_s, 1, 30); } },
    { "NewTag", [](ScreenFaultTest& test) { addNamed<TagEdit>(test, u"Blocked"_s, 1); } },
    { "StoriesCloned",
        [](ScreenFaultTest& test) {
            StoryBrowse list;
            list.InitAllStories();
            list.ShowAllStories(1);
            selectAll(list.m_array);
            test.beforeSaving();
            list.CloneSelected();
        } },
    { "StoriesMovedBackToTheBacklog",
        [](ScreenFaultTest& test) {
            StoryBrowse list;
            list.InitAllStories();
            list.ShowAllStories(1);
            selectAll(list.m_array);
            test.beforeSaving();
            list.UnsetSprint();
        } },
    { "StoriesMovedIntoASprint",
        [](ScreenFaultTest& test) {
            StoryBrowse list;
            list.InitProductBacklog();
            list.ShowProductBacklog(1);
            selectAll(list.m_array);
            // `SetSprint` opens the sprint picker as a child editor. The step puts the cursor on
            // sprint 1 and presses OK, and the moves are written from there.
            InChildEditor<SprintBrowseDlg> picking(list, { [&](SprintBrowseDlg& picker) {
                SprintBrowse& sprints = picker.Browse();
                sprints.m_array.setCursorRow(sprints.m_array.findRow(1));
                test.beforeSaving();
                picker.ok.click();
            } });
            list.SetSprint();
        } },
};

// A change of the table by its name.
const FaultCase& changeNamed(const std::string& name)
{
    // A `const char*` compared with `std::string` compares the text. An unknown name throws, so a
    // misspelt entry in the tables below fails its test instead of running nothing.
    const auto found = std::find_if(
        std::begin(Changes), std::end(Changes), [&](const FaultCase& c) { return c.name == name; });
    if (found == std::end(Changes))
        throw std::invalid_argument("no change named " + name);
    return *found;
}

// `AtEveryWrite` matches `RefuseAtEveryWrite` and `GiveUpAtEveryWrite`. Each takes the injector,
// the change, and a check called with the write point after each failed run.
class FaultTable : public ScreenFaultTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    using AtEveryWrite = FaultRunResult (*)(
        FaultInjector&, const std::function<void()>&, const std::function<void(int point)>&);

    // The change fails at each of its writes in turn: each time the whole change is
    // rolled back, its transaction ended, and the user told once, with the server's
    // reason; the run that meets no failure goes through.
    void expectEveryFailureUndoneAndToldOnce(AtEveryWrite failAtEveryWrite, const std::string& trace,
        const std::function<std::string(int point)>& reason)
    {
        // Every failed run must leave the database exactly as this snapshot.
        const std::string before = injector->contents();
        // The change is run once per write point with that write failing, and checked after each
        // run. The last run meets no failure; `run.points` counts the writes.
        const FaultRunResult run = failAtEveryWrite(
            *injector, [this] { GetParam().change(*this); },
            [&](int point) {
                SCOPED_TRACE(trace + std::to_string(point));
                // Each failure must leave no open transaction, no changed row, and exactly one
                // message that holds `reason(point)`.
                EXPECT_FALSE(transactionLeftOpen());
                EXPECT_EQ(injector->contents(), before);
                const Told told = takeMessages();
                EXPECT_EQ(told.count, 1) << told.texts;
                EXPECT_NE(told.texts.find(reason(point)), std::string::npos) << told.texts;
            });
        // At least one write must have been hit, the run without a failure must change the
        // database, and it must end with no transaction open and no messages.
        EXPECT_GE(run.points, 1) << "the change wrote nothing";
        EXPECT_NE(injector->contents(), before) << "the change did not go through after the failures";
        EXPECT_FALSE(transactionLeftOpen());
        EXPECT_EQ(takeMessages().texts, "");
    }
};

// Unlike the refusals, the check after a cut only looks for `ConnectionLost` in the reports: the
// program reconnects, so it counts no messages and checks no transaction.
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
    // The final run goes through on the reopened connection and reports no loss.
    EXPECT_GE(run.points, 1) << "the change wrote nothing";
    EXPECT_NE(injector->contents(), before) << "the change did not go through after the losses";
    const std::string reports = takeReports();
    EXPECT_EQ(reports.find(ConnectionLost.toStdString()), std::string::npos) << reports;
    // The number of write points is written to the test's XML output.
    RecordProperty("fault_points", run.points);
}

// The server refuses one of the rows (a constraint or another application's trigger).
TEST_P(FaultTable, ARefusedWriteAnywhereLeavesTheDatabaseAsItWasIsToldOnceAndTheChangeThenGoesThrough)
{
    // The refusal names its row: at point 2, for example, the message must hold "the server
    // refuses row 2 of ".
    expectEveryFailureUndoneAndToldOnce(&RefuseAtEveryWrite, "refused at write ",
        [](int point) { return "the server refuses row " + std::to_string(point) + " of "; });
}

// A write waits for another user's lock and the user gives the wait up: the server
// cancels the statement, and the change ends as refused.
TEST_P(FaultTable, AWaitGivenUpAtAnyWriteLeavesTheDatabaseAsItWasIsToldOnceAndTheChangeThenGoesThrough)
{
    // The expected text is the same at every point; it is the server's message for a cancelled
    // statement.
    expectEveryFailureUndoneAndToldOnce(&GiveUpAtEveryWrite, "given up at write ",
        [](int) { return std::string("canceling statement due to user request"); });
}

// The server takes every row and refuses the commit, as a deferred constraint does.
TEST_P(FaultTable, ARefusedCommitLeavesTheDatabaseAsItWasIsToldOnceAndTheChangeThenGoesThrough)
{
    const std::string before = injector->contents();
    // Every write is accepted and only the commit is refused, so there is a single failure point
    // and no loop.
    injector->refuseCommits();
    GetParam().change(*this);
    // The injector is disarmed before the checks, so the second run below meets no refusal.
    injector->disarm();
    EXPECT_FALSE(transactionLeftOpen());
    EXPECT_EQ(injector->contents(), before);
    const Told told = takeMessages();
    EXPECT_EQ(told.count, 1) << told.texts;
    EXPECT_NE(told.texts.find("the server refuses the commit"), std::string::npos) << told.texts;

    GetParam().change(*this);
    EXPECT_NE(injector->contents(), before);
    EXPECT_EQ(takeMessages().texts, "");
}

// The server went away while the program was idle: the change finds out at its begin.
TEST_P(FaultTable, ALossWhileIdleIsReportedAtTheChangeWhichWritesNothingAndTheNextTryGoesThrough)
{
    const std::string before = injector->contents();
    // With the flag set, `beforeSaving` cuts the connection. The flag is reset before the retry.
    cutBeforeSaving = true;
    GetParam().change(*this);
    cutBeforeSaving = false;
    // `cut()` confirms that the cut really happened, so an unchanged database here is not just a
    // change that never ran.
    EXPECT_TRUE(injector->cut());
    EXPECT_EQ(injector->contents(), before);
    const std::string reports = takeReports();
    EXPECT_NE(reports.find(ConnectionLost.toStdString()), std::string::npos) << reports;

    GetParam().change(*this);
    EXPECT_NE(injector->contents(), before);
}

// Test names come from `FaultCase::name`, so every name must be a valid gtest name.
INSTANTIATE_TEST_SUITE_P(EveryChange, FaultTable, ::testing::ValuesIn(Changes),
    [](const auto& info) { return std::string(info.param.name); });

// A change that holds rows before it writes (the stories it moves or deletes, the
// sprint or story a new row is to join, the sprint whose state it sets) loses the
// connection at that read, or is refused it: nothing is written, the failure is told
// once, and the same change then goes through.
struct LockedReadCase {
    // Must match a `FaultCase` name; `changeNamed` throws otherwise.
    const char* change; // a name in Changes
    const char* table; // the table whose rows it holds first
};

void PrintTo(const LockedReadCase& c, std::ostream* out)
{
    *out << c.change;
}

class LockedRead : public ScreenFaultTest, public ::testing::WithParamInterface<LockedReadCase> { };

TEST_P(LockedRead, ACutNothingIsWrittenTheLossIsToldOnceAndTheChangeThenGoesThrough)
{
    const FaultCase& change = changeNamed(GetParam().change);
    const std::string before = injector->contents();
    // The cut is armed for the first read that holds rows of this table, before any write.
    injector->cutAtTable(GetParam().table);
    change.change(*this);
    EXPECT_TRUE(injector->cut());
    injector->disarm();
    EXPECT_EQ(injector->contents(), before);
    const std::string reports = takeReports();
    const std::string lost = ConnectionLost.toStdString();
    const std::size_t first = reports.find(lost);
    EXPECT_NE(first, std::string::npos) << reports;
    // A second `ConnectionLost` anywhere after the first one fails the test: the loss must be told
    // once.
    EXPECT_EQ(reports.find(lost, first + 1), std::string::npos) << reports;

    change.change(*this);
    EXPECT_NE(injector->contents(), before);
    EXPECT_EQ(takeReports().find(lost), std::string::npos);
}

// Holding a row takes the right to change it: without that right the server refuses the read.
TEST_P(LockedRead, ARefusalNothingIsWrittenTheRefusalIsToldOnceAndTheChangeThenGoesThrough)
{
    const FaultCase& change = changeNamed(GetParam().change);
    const std::string before = injector->contents();
    // Taking a row lock requires the UPDATE right in PostgreSQL. The right is granted back right
    // after the change and before the checks, so the retry runs with it.
    exec(std::string("revoke update on ") + GetParam().table + " from current_user");
    change.change(*this);
    exec(std::string("grant update on ") + GetParam().table + " to current_user");
    EXPECT_FALSE(transactionLeftOpen());
    EXPECT_EQ(injector->contents(), before);
    const Told told = takeMessages();
    EXPECT_EQ(told.count, 1) << told.texts;
    EXPECT_NE(told.texts.find("permission denied"), std::string::npos) << told.texts;

    change.change(*this);
    EXPECT_NE(injector->contents(), before);
    EXPECT_EQ(takeMessages().texts, "");
}

INSTANTIATE_TEST_SUITE_P(HeldRows, LockedRead,
    ::testing::Values(LockedReadCase { "StoriesDeleted", "story" },
        LockedReadCase { "StoriesMovedBackToTheBacklog", "story" },
        LockedReadCase { "StoriesCloned", "story" }, LockedReadCase { "StoriesMovedIntoASprint", "sprint" },
        LockedReadCase { "NewStoryInASprint", "sprint" }, LockedReadCase { "NewTaskWithHourRollUp", "story" },
        LockedReadCase { "SprintStarted", "sprint" }),
    [](const auto& info) { return std::string(info.param.change); });

// The user's next try after a refused save is OK once more in the dialog that stayed
// open: it must store what one OK on the same input stores, and tell nothing more.
class RefusedSaveRetried : public ScreenFaultTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(RefusedSaveRetried, OkAgainStoresWhatOneOkWouldAndTellsNothingMore)
{
    const FaultCase& change = changeNamed(GetParam());
    // Reseeding truncates every public table, restarting its identities, and loads `Seed` again,
    // so each run starts from the same rows and ids.
    const auto seed = [this] {
        exec("truncate "
            + scalar("select string_agg(tablename, ', ') from pg_tables where schemaname = 'public'")
            + " restart identity");
        exec(Seed);
        // `setval` keeps is_called false for a sequence that was never used, so its next value is
        // still its start value. The script is kept in `sequencesAsSeeded`.
        sequencesAsSeeded
            = scalar("select coalesce(string_agg(format('select setval(%L, %s, %L);', schemaname || '.' || "
                     "sequencename,"
                     " coalesce(last_value, start_value), last_value is not null), ''), '') from pg_sequences"
                     " where schemaname = 'public'");
    };
    seed();
    const std::string seeded = injector->contents();
    change.change(*this);
    const std::string saved = injector->contents();
    // The clean run must store something and tell nothing; otherwise the comparisons in the loop
    // would prove nothing.
    ASSERT_NE(saved, seeded);
    ASSERT_EQ(takeMessages().texts, "");

    // With this flag set, the user presses OK once more in the dialog after a refusal, and
    // `retries` counts those presses.
    retryInTheSameDialog = true;
    int refusals = 0;
    // Write n is refused on run n. Once a run tells nothing, n is past the last write and the loop
    // ends; 500 only bounds it.
    for (int point = 1; point < 500; ++point) {
        SCOPED_TRACE("refused at write " + std::to_string(point));
        seed();
        retries = 0;
        injector->refuseAtWrite(point);
        change.change(*this);
        injector->disarm();
        const Told told = takeMessages();
        if (told.count == 0)
            break;
        ++refusals;
        EXPECT_EQ(told.count, 1) << told.texts;
        EXPECT_EQ(retries, 1) << "the second OK closed the dialog";
        // After the second OK, the database must equal what one clean OK stored, ids included,
        // which the reseed makes possible.
        EXPECT_EQ(injector->contents(), saved);
    }
    EXPECT_GE(refusals, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, RefusedSaveRetried,
    ::testing::Values("StorySaveWithTagsAndVelocity", "NewStoryInASprint", "TaskSaveWithHourRollUp",
        "NewTaskWithHourRollUp", "SprintStarted", "SprintClosed", "ImpedimentSaved", "ProductRenamed",
        "TagRenamed", "MilestoneRenamed", "LoginRenamed", "NewSprint", "NewImpediment", "NewTag"),
    [](const auto& info) { return std::string(info.param); });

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

class LoadAfterLoss : public ScreenFaultTest, public ::testing::WithParamInterface<LoadCase> { };

TEST_P(LoadAfterLoss, TheFirstLoadTellsOfTheLostConnectionWithTheServersTextAndTheNextOneWorks)
{
    // The connection is cut before any load, so the first statement of the load meets the loss.
    injector->cutNow();
    GetParam().load();
    const std::string reports = takeReports();
    // `rfind` at position 0 checks that the reports start with `ConnectionLost`; the server's own
    // "terminating connection" text must follow.
    EXPECT_EQ(reports.rfind(ConnectionLost.toStdString(), 0), 0u) << reports;
    EXPECT_NE(reports.find("terminating connection"), std::string::npos) << "the server's text: " << reports;

    // The second load must work on a new connection and report nothing.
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
                // The editor opens only once the load works, and the user then cancels it.
                StoryEdit edit;
                // No steps, and further runs are cancelled, so if the editor opens it is closed at
                // once.
                RunSteps steps(edit, {});
                steps.cancelFurtherRuns();
                edit.Edit(1);
            } },
        LoadCase { "BurnDownChart", [] { BurnDownChart().Load(1); } },
        LoadCase { "AdministrationList", [] { LoginBrowse().Load(); } },
        LoadCase { "CurrentUser",
            [] {
                S_LOGIN login;
                LoadCurrentUser(login, "ann");
            } }),
    [](const auto& info) { return std::string(info.param.name); });

// What the list does to the story under the cursor, with the connection cut at the first write.
struct ListChangeCase {
    const char* name;
    std::function<void(StoryBrowse&, ScreenFaultTest&)> change;
};

void PrintTo(const ListChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListChangeCutOff : public ScreenFaultTest, public ::testing::WithParamInterface<ListChangeCase> { };

TEST_P(ListChangeCutOff, TheListIsReadAgainAfterTheLoss)
{
    StoryBrowse list;
    list.InitAllStories();
    list.ShowAllStories(1);
    // Five stories are shown. The sixth is inserted behind the list's back, so only a reread can
    // show it.
    ASSERT_EQ(list.m_array.rowCount(), 5);
    exec("insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME) values (1, 6, 'Another user''s')");
    list.m_array.setCursorRow(list.m_array.findRow(1));
    const std::string before = injector->contents();

    GetParam().change(list, *this);
    injector->disarm();
    EXPECT_EQ(injector->contents(), before);
    EXPECT_NE(takeReports().find(ConnectionLost.toStdString()), std::string::npos);
    // Six rows after the loss means the list was read again from the server.
    EXPECT_EQ(list.m_array.rowCount(), 6) << "the list shows what the server holds";
}

INSTANTIATE_TEST_SUITE_P(StoryList, ListChangeCutOff,
    ::testing::Values(ListChangeCase { "Edit",
                          [](StoryBrowse& list, ScreenFaultTest& test) {
                              InChildEditor<StoryEdit> inEditor(list, { [&](StoryEdit& edit) {
                                  edit.m_points.choose(5);
                                  // The cut is armed inside the editor, just before OK, so only
                                  // the save's first write is cut.
                                  test.injector->cutAtWrite(1);
                                  edit.ok.click();
                              } });
                              // The refused save leaves the editor open; the user cancels it.
                              inEditor.cancelFurtherRuns();
                              list.Edit();
                          } },
        ListChangeCase { "Delete",
            [](StoryBrowse& list, ScreenFaultTest& test) {
                test.confirmNextQuestion();
                // The confirmation is answered, and the delete's first write is cut.
                test.injector->cutAtWrite(1);
                list.Delete();
            } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFaultTest, AnOrderSaveCutOffByTheLossReloadsTheListAndKeepsTheOrderPending)
{
    StoryBrowse list;
    list.InitProductBacklog();
    list.ShowProductBacklog(1);
    list.m_array.sortBy(list.m_array.listModel().columnOf(STORY_IMPORTANCE), true);
    list.DropInsert();
    // The sort and the drop leave an order pending before the cut.
    ASSERT_TRUE(list.m_save_importances->isEnabled());
    // Story "Six" has no sprint and joins the product backlog, so a reread must show it.
    exec("insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME, STORY_IMPORTANCE) values (1, 6, "
         "'Six', 1)");
    const std::string before = injector->contents();

    injector->cutAtWrite(1);
    EXPECT_FALSE(list.SaveImportances());
    injector->disarm();
    EXPECT_EQ(injector->contents(), before);
    EXPECT_NE(takeReports().find(ConnectionLost.toStdString()), std::string::npos);
    // Three rows: the two shown before and the story inserted above.
    EXPECT_EQ(list.m_array.rowCount(), 3)
        << "the list shows what the server holds, another user's story among it";
    EXPECT_TRUE(list.m_save_importances->isEnabled()) << "the order is still to be saved";

    // The still-pending order is saved on the new connection.
    EXPECT_TRUE(list.SaveImportances());
    EXPECT_NE(injector->contents(), before);
}

// The server is still out of reach when the failed save would read the list again:
// the list keeps its rows and the user's order, which the next save writes.
TEST_F(ScreenFaultTest, AnOrderSaveCutOffWhileTheServerStaysAwayKeepsTheRowsAndTheOrder)
{
    StoryBrowse list;
    list.InitProductBacklog();
    list.ShowProductBacklog(1);
    list.m_array.sortBy(list.m_array.listModel().columnOf(STORY_IMPORTANCE), true);
    list.DropInsert();
    // Formats each row as "name=importance " with a trailing space, matching the `string_agg` text
    // compared at the end.
    const auto shownOrder = [&list] {
        std::string order;
        for (int row = 0; row < list.m_array.rowCount(); ++row)
            order += list.m_array.get(row, STORY_NAME).toString() + "="
                + list.m_array.get(row, STORY_IMPORTANCE).toString() + " ";
        return order;
    };
    const std::string pending = shownOrder();
    // In PostgreSQL a connection limit of 0 refuses new connections and keeps open ones; -1 lifts
    // the limit again.
    const std::string noConnections = "alter database \"" + database().name() + "\" connection limit ";

    // Connections made already stay; the program's, once cut, finds no way back.
    exec(noConnections + "0");
    injector->cutAtWrite(1);
    EXPECT_FALSE(list.SaveImportances());
    injector->disarm();
    EXPECT_NE(takeReports().find(ConnectionLost.toStdString()), std::string::npos);
    EXPECT_EQ(shownOrder(), pending) << "the rows and the user's order stay on screen";
    EXPECT_TRUE(list.m_save_importances->isEnabled()) << "the order is still to be saved";

    exec(noConnections + "-1");
    EXPECT_TRUE(list.SaveImportances()) << takeReports();
    // The backlog read by importance, highest first, must equal the order the user saw before the
    // cut.
    EXPECT_EQ(scalar("select string_agg(STORY_NAME || '=' || STORY_IMPORTANCE, ' ' order by STORY_IMPORTANCE "
                     "desc) || ' ' from STORY where STORY_SPRINT_ID is null"),
        pending);
}

} // namespace
