/*
 * Tests how the sprint editor's state choice drives what is stored. Closing sets the actual
 * velocity to the sum of points of Done stories in the sprint and the focus factor to velocity
 * divided by man-days when man-days are set and not zero. Starting marks the sprint's stories
 * planned and clears the closing figures, and planning again estimates from every story of the
 * sprint in the database. Further cases cover a state that another user changed meanwhile, which
 * refuses the save, and a failing planned mark that rolls back. RunSteps scripts the modal editor,
 * with one lambda for each pass of its modal run, in order.
 */
#include "SprintEditTestFixture.h"

#include "backlog/StoryBrowse.h"
#include "db/SchemaIds.h"
#include "sprints/SprintBrowse.h"
#include "support/OtherUser.h"

#include <vector>

using namespace mv;
using namespace editortest;
using namespace sprinttest;

namespace {

// Story states passed to addStory; 0 is used inline for stories that are neither Done nor in
// progress.
constexpr int Done = 2;
constexpr int InProgress = 1;

// One closing scenario: the sprint's man-days, its stories as points and state, and the velocity
// and focus factor expected as stored text.
struct ClosingCase {
    const char* name;
    std::optional<double> manDays;
    std::vector<std::pair<std::optional<double>, int>> stories; // points, state
    std::string actual;
    std::optional<std::string> focusFactor; // nullopt: NULL
    // An empty value means the dialog shows the same text that is stored.
    std::string shown {}; // the focus factor's text, when not the stored one
};

// Lets gtest print a failing case by its name.
void PrintTo(const ClosingCase& c, std::ostream* out)
{
    *out << c.name;
}

class SprintClosingTest : public SprintEditTest, public ::testing::WithParamInterface<ClosingCase> { };

TEST_P(SprintClosingTest, ClosingComputesTheVelocityFromDoneStoriesAndTheFocusFactorOnlyWithManDays)
{
    const ClosingCase& c = GetParam();
    const int sprint = addSprint("Sprint 1", 1, c.manDays);
    for (const auto& [points, state] : c.stories)
        addStory(sprint, points, state);
    // These 13 points must not reach the velocity, which stays 8 in every mixed case.
    addStory(0, 13, Done); // done, but in the product backlog
    SprintEdit edit;
    QString shownFocusFactor;
    RunSteps steps(edit, { [&] {
        chooseState(edit, SprintEdit::SPRINT_CLOSED);
        // The focus factor is read right after the state change, before OK, to check what the
        // dialog computes.
        shownFocusFactor = edit.m_focus_factor.text();
        edit.ok.click();
    } });
    ASSERT_TRUE(edit.Edit(sprint));
    EXPECT_EQ(sprintColumn(sprint, "SPRINT_STATE"), "2");
    EXPECT_EQ(sprintColumn(sprint, "SPRINT_ACTUAL_VELOCITY"), c.actual);
    if (c.focusFactor) {
        EXPECT_EQ(sprintColumn(sprint, "SPRINT_FOCUS_FACTOR"), *c.focusFactor);
        // When no shown text is given, the dialog must show the stored text itself.
        EXPECT_EQ(shownFocusFactor.toStdString(), c.shown.empty() ? *c.focusFactor : c.shown);
    } else {
        EXPECT_TRUE(sprintColumnIsNull(sprint, "SPRINT_FOCUS_FACTOR"))
            << "stored " << sprintColumn(sprint, "SPRINT_FOCUS_FACTOR::text");
        EXPECT_TRUE(shownFocusFactor.isEmpty()) << shownFocusFactor.toStdString();
    }
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// Only the Done stories count, 3 + 5, and the Done story without points adds nothing, so the
// velocity is 8.
const std::vector<std::pair<std::optional<double>, int>> MixedStories { { 3, Done }, { 5, Done },
    { std::nullopt, Done }, { 4, InProgress }, { 2, 0 } };

// Ten man-days give 8 / 10 = 0.8 and 2.5 give 3.2; zero or empty man-days give no focus factor,
// and nothing done with 4 man-days gives 0 / 4 = 0.
INSTANTIATE_TEST_SUITE_P(ManDays, SprintClosingTest,
    ::testing::Values(ClosingCase { "TenManDays", 10, MixedStories, "8", "0.8" },
        ClosingCase { "FractionalManDays", 2.5, MixedStories, "8", "3.2" },
        // Shown as the sprint list shows it; stored with every digit.
        ClosingCase { "ThreeManDays", 3, MixedStories, "8", "2.6666666666666665", "2.666667" },
        ClosingCase { "ZeroManDays", 0, MixedStories, "8", std::nullopt },
        ClosingCase { "EmptyManDays", std::nullopt, MixedStories, "8", std::nullopt },
        ClosingCase { "NothingDone", 4, { { 3, InProgress } }, "0", "0" },
        ClosingCase { "NothingDoneWithoutManDays", std::nullopt, { { 3, InProgress } }, "0", std::nullopt }),
    [](const ::testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

TEST_F(SprintEditTest, ManDaysTypedBeforeClosingCount)
{
    const int sprint = addSprint("Sprint 1", 1);
    addStory(sprint, 6, Done);
    SprintEdit edit;
    RunSteps steps(edit, { [&] {
        // Man-days typed before closing are the ones used: 6 done points over 4 gives 1.5.
        type(edit.m_man_days_available, QStringLiteral("4"));
        chooseState(edit, SprintEdit::SPRINT_CLOSED);
        edit.ok.click();
    } });
    ASSERT_TRUE(edit.Edit(sprint));
    EXPECT_EQ(sprintColumn(sprint, "concat_ws('|', SPRINT_ACTUAL_VELOCITY, SPRINT_FOCUS_FACTOR)"), "6|1.5");
}

TEST_F(SprintEditTest, AStoredFocusFactorReadsAsInTheSprintListAndASaveKeepsEveryDigit)
{
    const int sprint = addSprint("Sprint 1", 2, 3);
    // Stores 8 / 3 with full precision, as a close with 3 man-days would.
    exec("update SPRINT set SPRINT_ACTUAL_VELOCITY = 8, SPRINT_FOCUS_FACTOR = 8.0 / 3");
    SprintBrowse list;
    list.LoadData(Value(product));
    ASSERT_EQ(list.m_array.rowCount(), 1);
    const ListModel& model = list.m_array.listModel();
    const QString listed = model.displayText(0, model.columnOf(SPRINT_FOCUS_FACTOR));
    // The list rounds the figure to six decimals.
    EXPECT_EQ(listed, QStringLiteral("2.666667"));

    SprintEdit edit;
    QString shown;
    RunSteps steps(edit, { [&] {
        shown = edit.m_focus_factor.text();
        // A change to the name alone forces a save of the whole row, focus factor included.
        replaceText(edit.m_name, QStringLiteral("Sprint One"));
        edit.ok.click();
    } });
    ASSERT_TRUE(edit.Edit(sprint));
    EXPECT_EQ(shown, listed);
    // The loaded figure counts as set by the program, so the save writes it again: unrounded.
    EXPECT_EQ(
        sprintColumn(sprint, "SPRINT_NAME || '|' || SPRINT_FOCUS_FACTOR"), "Sprint One|2.6666666666666665");
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(SprintEditTest, StartingMarksTheSprintsStoriesPlannedAndEmptiesTheClosingFigures)
{
    const int sprint = addSprint("Sprint 1", 0, 10);
    const int other = addSprint("Sprint 2", 0);
    // No WHERE clause here, so both sprints get these figures; only the started sprint must lose
    // them.
    exec("update SPRINT set SPRINT_ACTUAL_VELOCITY = 7, SPRINT_FOCUS_FACTOR = 0.7");
    const int unplanned = addStory(sprint, 3, 0, "0");
    const int otherSprints = addStory(other, 2, 0, "0");
    const int backlog = addStory(0, 1, 0, "0");
    // A NULL planned mark must also end up as 1.
    exec("update STORY set STORY_PLANNED = null where STORY_ID = " + std::to_string(unplanned));
    const int alsoInSprint = addStory(sprint, 5, 0, "0");
    SprintEdit edit;
    RunSteps steps(edit, { [&] {
        chooseState(edit, SprintEdit::SPRINT_STARTED);
        // The dialog clears the closing figures as soon as Started is chosen, before any save.
        EXPECT_TRUE(edit.m_actual_velocity.text().isEmpty());
        EXPECT_TRUE(edit.m_focus_factor.text().isEmpty());
        edit.ok.click();
    } });
    ASSERT_TRUE(edit.Edit(sprint));
    const auto planned = [&](int story) {
        return scalar("select STORY_PLANNED from STORY where STORY_ID = " + std::to_string(story));
    };
    EXPECT_EQ(planned(unplanned), "1");
    EXPECT_EQ(planned(alsoInSprint), "1");
    // Only this sprint's stories are marked; the other sprint's story and the backlog story stay
    // 0.
    EXPECT_EQ(planned(otherSprints), "0");
    EXPECT_EQ(planned(backlog), "0");
    EXPECT_EQ(sprintColumn(sprint, "SPRINT_STATE"), "1");
    EXPECT_TRUE(sprintColumnIsNull(sprint, "SPRINT_ACTUAL_VELOCITY"));
    EXPECT_TRUE(sprintColumnIsNull(sprint, "SPRINT_FOCUS_FACTOR"));
    EXPECT_EQ(sprintColumn(other, "SPRINT_ACTUAL_VELOCITY"), "7");
}

TEST_F(SprintEditTest, AStoryThatJoinsAfterTheGateSavedAStartedSprintIsMarkedByTheFinalOk)
{
    const int sprint = addSprint("Sprint 1", 0);
    const int early = addStory(sprint, 3);
    int late = 0;
    std::string lateAfterGate;
    SprintEdit edit;
    RunSteps steps(edit, { [&] {
        chooseState(edit, SprintEdit::SPRINT_STARTED);
        // The story list's gate saves the started sprint before another editor may open, as the
        // story editor would.
        ASSERT_TRUE(edit.StoryList().before_change());
        late = addStory(sprint, 5); // what the story editor then saves
        lateAfterGate = scalar("select STORY_PLANNED from STORY where STORY_ID = " + std::to_string(late));
        edit.ok.click();
    } });
    ASSERT_TRUE(edit.Edit(sprint));
    // The story saved after the gate is not yet marked; the final OK marks it along with the early
    // one.
    EXPECT_EQ(lateAfterGate, "0");
    EXPECT_EQ(count("select * from STORY where STORY_PLANNED = '1' and STORY_ID in (" + std::to_string(early)
                  + ", " + std::to_string(late) + ")"),
        2);
}

// Another user starts or closes the sprint while this user's dialog still shows it in
// planning; starting it here would undo that, wipe the closing figures and mark planned
// a story that joined the running sprint.
class SprintStateChangedMeanwhileTest : public SprintEditTest, public ::testing::WithParamInterface<int> { };

// The dialog then shows the state and figures the other user left, and the next OK
// saves the rest of what this user typed without undoing the change.
TEST_P(SprintStateChangedMeanwhileTest, ChoosingAStateIsRefusedAndTheNextOkSavesOnlyTheRest)
{
    const int state = GetParam();
    const int sprint = addSprint("Sprint 1", 0);
    const int joined = addStory(sprint, 3);
    const std::string columns = "concat_ws('|', SPRINT_STATE, SPRINT_ACTUAL_VELOCITY, SPRINT_GOAL)";
    OtherUser other { database().connectString() };
    SprintEdit edit;
    std::string afterRefusal;
    Value shownState;
    RunSteps steps(edit,
        { [&] {
             // The other user changes the state and velocity while this dialog still shows the
             // sprint in planning.
             other.exec("update SPRINT set SPRINT_STATE = " + std::to_string(state)
                 + ", SPRINT_ACTUAL_VELOCITY = 7 where SPRINT_ID = " + std::to_string(sprint));
             chooseState(edit, SprintEdit::SPRINT_STARTED);
             type(edit.m_goal, QStringLiteral("goal"));
             // This OK is refused, so the dialog runs a second pass.
             edit.ok.click();
         },
            [&] {
                // After the refusal nothing of this user's was saved: the state and 7 are the
                // other user's, and concat_ws leaves out the NULL goal.
                afterRefusal = sprintColumn(sprint, columns);
                // The dialog now shows the state that the other user left.
                shownState = edit.m_state.getData();
                // The second OK saves the typed goal but not the state choice.
                edit.ok.click();
            } });
    EXPECT_TRUE(edit.Edit(sprint));
    EXPECT_EQ(steps.runs(), 2) << "the dialog stays open after the refusal";
    EXPECT_EQ(prompts.shownTexts(),
        QStringList { QStringLiteral("Error saving data.&&The state of the sprint was changed by an other "
                                     "user, so nothing was saved.") });
    EXPECT_EQ(afterRefusal, std::to_string(state) + "|7");
    EXPECT_EQ(shownState, Value(state));
    EXPECT_EQ(sprintColumn(sprint, columns), std::to_string(state) + "|7|goal");
    // The story that joined the sprint is not marked planned.
    EXPECT_EQ(scalar("select STORY_PLANNED from STORY where STORY_ID = " + std::to_string(joined)), "0");
}

// Parameter 1 is the other user starting the sprint and 2 closing it.
INSTANTIATE_TEST_SUITE_P(OtherUsersState, SprintStateChangedMeanwhileTest, ::testing::Values(1, 2),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "Started" : "Closed"; });

TEST_F(SprintEditTest, AFailingPlannedMarkRollsBackAndKeepsTheDialogOpen)
{
    const int sprint = addSprint("Sprint 1", 0);
    addStory(sprint, 3);
    // The trigger makes every story update fail, so the planned mark fails during the starting
    // save.
    exec("create function REFUSE() returns trigger language plpgsql as "
         "$$ begin raise exception 'stories are locked'; end $$;"
         "create trigger LOCK_STORIES before update on STORY for each row execute function REFUSE()");
    SprintEdit edit;
    RunSteps steps(edit,
        { [&] {
             chooseState(edit, SprintEdit::SPRINT_STARTED);
             type(edit.m_goal, QStringLiteral("goal"));
             edit.ok.click();
         },
            [&] { edit.cancel.click(); } });
    EXPECT_FALSE(edit.Edit(sprint));
    EXPECT_EQ(steps.runs(), 2);
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports().front().message,
        QStringLiteral("The operation has failed.\nOperation was canceled"));
    EXPECT_TRUE(errorReports.reports().front().errorText.contains(QStringLiteral("stories are locked")));
    // concat_ws leaves out the NULL goal, so "0" shows that the state and the goal both rolled
    // back.
    EXPECT_EQ(sprintColumn(sprint, "concat_ws('|', SPRINT_STATE, SPRINT_GOAL)"), "0")
        << "the sprint row was not updated";
}

TEST_F(SprintEditTest, PlanningAgainEstimatesFromAllTheSprintsStoriesInTheDatabase)
{
    const int sprint = addSprint("Sprint 1", 1, 10);
    addStory(sprint, 3, Done);
    addStory(sprint, 5, Done);
    addStory(sprint, std::nullopt, InProgress);
    // This backlog story's 40 points are outside the sprint and must not count.
    addStory(0, 40);
    SprintEdit edit;
    QString actualWhenClosed;
    RunSteps steps(edit, { [&] {
        chooseState(edit, SprintEdit::SPRINT_CLOSED);
        actualWhenClosed = edit.m_actual_velocity.text();
        // Saved behind the dialog's back; the estimate must include it because it is read from the
        // database.
        addStory(sprint, 4, InProgress); // another user's story, not in the list yet
        chooseState(edit, SprintEdit::SPRINT_PLANNING);
        EXPECT_TRUE(edit.m_actual_velocity.text().isEmpty());
        EXPECT_TRUE(edit.m_focus_factor.text().isEmpty());
        edit.ok.click();
    } });
    ASSERT_TRUE(edit.Edit(sprint));
    // On closing the velocity counts only the Done stories, 3 + 5; planning again estimates 3 + 5
    // + 4 = 12 and leaves the velocity and focus factor NULL.
    EXPECT_EQ(actualWhenClosed, QStringLiteral("8"));
    EXPECT_EQ(sprintColumn(sprint,
                  "concat_ws('|', SPRINT_STATE, SPRINT_ESTIMATED_VELOCITY, SPRINT_ACTUAL_VELOCITY, "
                  "SPRINT_FOCUS_FACTOR)"),
        "0|12");
}

TEST_F(SprintEditTest, PlanningASprintWithoutPointsEmptiesTheEstimate)
{
    const int sprint = addSprint("Sprint 1", 1);
    exec("update SPRINT set SPRINT_ESTIMATED_VELOCITY = 9");
    addStory(sprint, std::nullopt);
    SprintEdit edit;
    RunSteps steps(edit, { [&] {
        chooseState(edit, SprintEdit::SPRINT_PLANNING);
        edit.ok.click();
    } });
    ASSERT_TRUE(edit.Edit(sprint));
    // With no points at all the estimate becomes NULL, not 0.
    EXPECT_TRUE(sprintColumnIsNull(sprint, "SPRINT_ESTIMATED_VELOCITY"));
}

TEST_F(SprintEditTest, ANewSprintKeepsItsEstimateWhenPlanningIsChosenAgain)
{
    addStory(0, 5);
    SprintEdit edit;
    QString estimate = QStringLiteral("unset");
    RunSteps steps(edit, { [&] {
        chooseState(edit, SprintEdit::SPRINT_STARTED);
        chooseState(edit, SprintEdit::SPRINT_PLANNING);
        // A new sprint has no stories, so planning again leaves the estimate empty; the backlog
        // story's 5 points do not count.
        estimate = edit.m_estimated_velocity.text();
        edit.cancel.click();
    } });
    // Cancelling a new sprint stores nothing and returns a null id.
    EXPECT_TRUE(edit.Add(product).isNull());
    EXPECT_TRUE(estimate.isEmpty());
    EXPECT_EQ(sprints(), 0);
}

} // namespace
