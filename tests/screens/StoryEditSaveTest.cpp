/*
 * Tests how StoryEdit saves a story. They cover drawing the product's next story code, what the
 * dialog keeps or forgets when a save fails or is refused, rewriting the story's tag rows, and
 * recomputing a planning sprint's velocity, including rows another user changes through a second
 * connection while the dialog is open. Each RunSteps step acts on the open dialog, and the next
 * step is reached only if the dialog stays open after OK; steps.runs() counts them. Add returns
 * the new story's id or null, and Edit tells whether the save went through. Message boxes and
 * database-error reports are read back from the fixture's prompts and errorReports seams.
 */
#include "StoryEditTestFixture.h"

#include "framework/core/Qtf.h"
#include "framework/sql/Sql.h"
#include "framework/ui/PromptSeam.h"
#include "support/OtherUser.h"

#include <vector>

using namespace mv;
using namespace storyedittest;

namespace {

// The message of the error report for a failed statement; its two lines are joined by "\n".
const QString OperationFailed = QStringLiteral("The operation has failed.\nOperation was canceled");

// The next code: highest of the product + 1, whatever other products hold; a typed code is kept.
struct NextCodeCase {
    const char* name;
    // The body of an SQL array of codes given to product 1 before the test; an empty text adds
    // none.
    const char* existingCodesOfFirst;
    const char* typed;
    const char* expected;
};

// gtest prints a parameter with this, so failures name the case.
void PrintTo(const NextCodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class StoryEditNextCode : public StoryEditTest, public ::testing::WithParamInterface<NextCodeCase> { };

TEST_P(StoryEditNextCode, ANewStoryGetsTheProductsNextCodeUnlessOneIsTyped)
{
    const NextCodeCase& c = GetParam();
    // A product 2 story with code 50 checks that other products' codes are ignored: product 1's
    // first code is 1, not 51.
    addStory("STORY_PRODUCT_ID, STORY_CODE, STORY_NAME", "2, 50, 'Other product'");
    // A non-empty C string means there are codes to insert.
    if (*c.existingCodesOfFirst)
        exec(std::string("insert into STORY (STORY_PRODUCT_ID, STORY_CODE) select 1, unnest(array[")
            + c.existingCodesOfFirst + "])");
    StoryEdit edit;
    RunSteps steps(edit, { [&] {
        QTest::keyClicks(&edit.m_name, QStringLiteral("New"));
        QTest::keyClicks(&edit.m_code, QString::fromLatin1(c.typed));
        edit.ok.click();
    } });
    const Value id = edit.Add(1, 0);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(story(id.toInt(), "STORY_CODE"), c.expected);
    EXPECT_EQ(edit.m_code.text().toStdString(), c.expected) << "the drawn code shows in the field";
}

// No codes gives 1. Codes 3 and 7 give 8, the highest plus one. A typed 5 is kept even though it
// is below the highest.
INSTANTIATE_TEST_SUITE_P(Codes, StoryEditNextCode,
    ::testing::Values(NextCodeCase { "FirstOfProduct", "", "", "1" },
        NextCodeCase { "AfterTheHighest", "3, 7", "", "8" }, NextCodeCase { "Typed", "3, 7", "5", "5" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryEditTest, ATypedCodeTheProductHasIsReportedAndTheNextOkDrawsOne)
{
    addStory("STORY_PRODUCT_ID, STORY_CODE, STORY_NAME", "1, 3, 'Taken'");
    StoryEdit edit;
    QString codeAfterFailure;
    bool idForgotten = false;
    RunSteps steps(edit,
        { [&] {
             QTest::keyClicks(&edit.m_name, QStringLiteral("New"));
             // Code 3 is already taken in product 1, so the insert fails on the unique constraint.
             QTest::keyClicks(&edit.m_code, QStringLiteral("3"));
             edit.ok.click();
         },
            [&] {
                codeAfterFailure = edit.m_code.text();
                idForgotten = edit.StoryId().isNull();
                edit.ok.click();
            } });
    const Value id = edit.Add(1, 0);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(steps.runs(), 2);
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    const QString warning = prompts.shownTexts().at(0);
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Unable to save data.&&"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("duplicate key value violates unique constraint")))
        << "the insert's own error: " << warning.toStdString();
    // After the failure the typed code field is empty and the id is forgotten, so the second OK
    // draws 4 (the highest, 3, plus one) and inserts a new row.
    EXPECT_TRUE(codeAfterFailure.isEmpty());
    EXPECT_TRUE(idForgotten);
    EXPECT_EQ(story(id.toInt(), "STORY_CODE"), "4");
    EXPECT_EQ(stories(), 2);
}

// Another user deletes the sprint, which moves its stories back to the product
// backlog, while a new story's dialog for it is open: the story would show in no list.
TEST_F(StoryEditTest, ANewStoryForASprintDeletedMeanwhileIsRefusedAndKeepsItsTypedCode)
{
    const int sprint = addSprint(0);
    // OtherUser works through its own connection, so its delete is committed before this dialog's
    // OK.
    OtherUser other { database().connectString() };
    StoryEdit edit;
    edit.SetSprintId(sprint);
    QString codeKept;
    RunSteps steps(edit,
        { [&] {
             other.exec("delete from SPRINT where SPRINT_ID = " + std::to_string(sprint));
             QTest::keyClicks(&edit.m_name, QStringLiteral("New"));
             QTest::keyClicks(&edit.m_code, QStringLiteral("5"));
             edit.ok.click();
         },
            [&] {
                codeKept = edit.m_code.text();
                edit.cancel.click();
            } });
    // The refusal leaves the dialog open with the typed code; cancelling then makes Add return
    // null.
    EXPECT_TRUE(edit.Add(1, 0).isNull());
    EXPECT_EQ(steps.runs(), 2) << "the dialog stays open after the refusal";
    EXPECT_EQ(codeKept, QStringLiteral("5"));
    EXPECT_EQ(stories(), 0);
    EXPECT_EQ(prompts.shownTexts(),
        QStringList { QStringLiteral("Unable to save data.&&")
            + qtfEscape(
                QStringLiteral("The sprint was deleted by an other user, so the story was not saved.")) });
}

// The box waits for the user: the sprint a new story was to join must not stay held
// meanwhile, or another user's delete of that sprint would wait as long.
TEST_F(StoryEditTest, NoCodeLeftToDrawIsToldWithTheStorysSprintNoLongerHeld)
{
    const int sprint = addSprint(0);
    // 2147483647, the largest 32-bit integer, leaves product 1 no next code to draw.
    addStory("STORY_PRODUCT_ID, STORY_CODE, STORY_NAME", "1, 2147483647, 'Last code'");
    Session other;
    ASSERT_TRUE(other.open(database().connectString())) << other.lastError();
    std::vector<bool> sprintFree;
    // Runs while the message box is up. A second session asks for the sprint row "for update
    // nowait", which fails at once if the row is still held. The test expects one try, and that it
    // succeeded.
    prompts.setUnexpectedBoxHandler([&](const PromptSeam::Shown&) {
        SqlCursor cursor(other);
        sprintFree.push_back(cursor.execute("select SPRINT_ID from SPRINT where SPRINT_ID = "
            + std::to_string(sprint) + " for update nowait"));
    });
    StoryEdit edit;
    edit.SetSprintId(sprint);
    RunSteps steps(edit,
        { [&] {
             QTest::keyClicks(&edit.m_name, QStringLiteral("New"));
             edit.ok.click();
         },
            [&] { edit.cancel.click(); } });
    EXPECT_TRUE(edit.Add(1, 0).isNull());
    EXPECT_EQ(prompts.shownTexts().size(), 1);
    EXPECT_EQ(sprintFree, std::vector<bool> { true });
    // Only the seeded story: the refused one was not written.
    EXPECT_EQ(stories(), 1);
}

TEST_F(StoryEditTest, NoCodePastTheColumnsRangeIsDrawnAndNothingIsWritten)
{
    addStory("STORY_PRODUCT_ID, STORY_CODE, STORY_NAME", "1, 2147483647, 'Last code'");
    StoryEdit edit;
    QString codeAfterRefusal;
    int storiesAfterRefusal = -1;
    RunSteps steps(edit,
        { [&] {
             QTest::keyClicks(&edit.m_name, QStringLiteral("New"));
             edit.ok.click();
         },
            [&] {
                codeAfterRefusal = edit.m_code.text();
                // Counted inside the second step, while the dialog is still open after the
                // refusal.
                storiesAfterRefusal = stories();
                QTest::keyClicks(&edit.m_code, QStringLiteral("5"));
                edit.ok.click();
            } });
    const Value id = edit.Add(1, 0);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(steps.runs(), 2) << "the dialog stays open after the refusal";
    EXPECT_EQ(storiesAfterRefusal, 1) << "nothing was written";
    EXPECT_TRUE(codeAfterRefusal.isEmpty());
    EXPECT_EQ(prompts.shownTexts(),
        QStringList { QStringLiteral("Unable to save data.&&")
            + qtfEscape(QStringLiteral("The product's next story code would be larger than 2147483647, the "
                                       "largest a story code can be. Type a free code into the Story ID "
                                       "field.")) });
    EXPECT_EQ(story(id.toInt(), "STORY_CODE"), "5") << "a typed free code is taken";
    // No row was left with a NULL code by the refused attempt.
    EXPECT_EQ(count("select * from STORY where STORY_CODE is null"), 0);
}

// A step after the insert fails (here the tag rows): everything is rolled back, the
// dialog forgets the id and the code it drew, keeps a typed one, and the next OK
// inserts the story once.
struct UndoneInsertCase {
    const char* name;
    const char* typed;
    const char* codeAfterFailure;
    const char* savedCode;
};

void PrintTo(const UndoneInsertCase& c, std::ostream* out)
{
    *out << c.name;
}

class StoryEditUndoneInsert : public StoryEditTest,
                              public ::testing::WithParamInterface<UndoneInsertCase> { };

TEST_P(StoryEditUndoneInsert, TheNextOkInsertsTheStoryOnce)
{
    const UndoneInsertCase& c = GetParam();
    // With STORYTAG renamed, the tag step after the story insert fails. The second step renames it
    // back before the next OK.
    exec("alter table STORYTAG rename to STORYTAG_AWAY");
    StoryEdit edit;
    QString codeAfterFailure;
    bool idForgotten = false;
    RunSteps steps(edit,
        { [&] {
             QTest::keyClicks(&edit.m_name, QStringLiteral("New"));
             QTest::keyClicks(&edit.m_code, QString::fromLatin1(c.typed));
             edit.ok.click();
         },
            [&] {
                codeAfterFailure = edit.m_code.text();
                idForgotten = edit.StoryId().isNull();
                exec("alter table STORYTAG_AWAY rename to STORYTAG");
                edit.ok.click();
            } });
    const Value id = edit.Add(1, 0);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(steps.runs(), 2);
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports().at(0).message, OperationFailed);
    // PostgreSQL folds unquoted names to lower case, so the error names "storytag".
    EXPECT_TRUE(errorReports.reports().at(0).errorText.contains(QStringLiteral("storytag")))
        << "the failing statement's error: " << errorReports.reports().at(0).errorText.toStdString();
    EXPECT_EQ(codeAfterFailure.toStdString(), c.codeAfterFailure);
    EXPECT_TRUE(idForgotten);
    // One story means the first insert was rolled back and the second OK inserted once.
    EXPECT_EQ(stories(), 1);
    EXPECT_EQ(story(id.toInt(), "STORY_CODE"), c.savedCode);
}

// A drawn code is cleared after the failure and drawn again as 1. A typed 9 stays in the field and
// is saved.
INSTANTIATE_TEST_SUITE_P(Codes, StoryEditUndoneInsert,
    ::testing::Values(UndoneInsertCase { "Drawn", "", "", "1" }, UndoneInsertCase { "Typed", "9", "9", "9" }),
    [](const auto& info) { return std::string(info.param.name); });

struct TagsCase {
    const char* name;
    const char* newTags;
    const char* storedText;
    const char* rows;
};

void PrintTo(const TagsCase& c, std::ostream* out)
{
    *out << c.name;
}

class StoryEditTags : public StoryEditTest, public ::testing::WithParamInterface<TagsCase> { };

TEST_P(StoryEditTags, TheTagRowsAreRewrittenFromTheTagText)
{
    // Both stories are tagged, with matching STORYTAG rows, so the test can check that only the
    // edited story's rows change.
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_TAG_IDS", "1, 'Tagged', '1,2'");
    const int other = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_TAG_IDS", "1, 'Other', '1'");
    exec("insert into STORYTAG values (1, " + std::to_string(id) + "), (2, " + std::to_string(id) + "), (1, "
        + std::to_string(other) + ")");
    StoryEdit edit;
    RunSteps steps(edit, { [&] {
        edit.m_tag_ids.setData(Value(GetParam().newTags));
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(story(id, "STORY_TAG_IDS"), GetParam().storedText);
    EXPECT_EQ(storyTags(id), GetParam().rows);
    EXPECT_EQ(storyTags(other), "1");
}

// "3,5" writes rows for tags 3 and 5. An empty text is stored as NULL and leaves no tag rows.
INSTANTIATE_TEST_SUITE_P(Tags, StoryEditTags,
    ::testing::Values(TagsCase { "Changed", "3,5", "3,5", "3,5" }, TagsCase { "Cleared", "", "NULL", "" }),
    [](const auto& info) { return std::string(info.param.name); });

struct VelocityCase {
    const char* name;
    int sprintState;
    const char* afterEdit;
    const char* afterAdd;
};

void PrintTo(const VelocityCase& c, std::ostream* out)
{
    *out << c.name;
}

class StoryEditVelocity : public StoryEditTest, public ::testing::WithParamInterface<VelocityCase> { };

TEST_P(StoryEditVelocity, SavingAStoryRecomputesOnlyAPlanningSprintsVelocity)
{
    // The sprint starts with velocity 99, so an unchanged 99 shows that no recomputation happened.
    const int sprint = addSprint(GetParam().sprintState, 99);
    const std::string inSprint = std::to_string(sprint);
    addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_SPRINT_ID, STORY_POINTS", "1, 'Kept', " + inSprint + ", 3");
    const int id = addStory(
        "STORY_PRODUCT_ID, STORY_NAME, STORY_SPRINT_ID, STORY_POINTS", "1, 'Changed', " + inSprint + ", 1");
    StoryEdit edit;
    RunSteps steps(edit, { [&] {
        edit.m_points.choose(5); // 5 points
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(story(id, "STORY_POINTS"), "5");
    EXPECT_EQ(velocity(sprint), GetParam().afterEdit);

    // A new story added to the sprint counts as well.
    StoryEdit add;
    add.SetSprintId(sprint);
    RunSteps addSteps(add, { [&] {
        QTest::keyClicks(&add.m_name, QStringLiteral("Added"));
        add.m_points.choose(3); // 2 points
        add.ok.click();
    } });
    EXPECT_FALSE(add.Add(1, 0).isNull());
    EXPECT_EQ(velocity(sprint), GetParam().afterAdd);
}

// In planning, 3 + 5 = 8 after the edit and 8 + 2 = 10 after the add. Started and closed sprints
// keep 99.
INSTANTIATE_TEST_SUITE_P(SprintStates, StoryEditVelocity,
    ::testing::Values(VelocityCase { "Planning", 0, "8", "10" }, VelocityCase { "Started", 1, "99", "99" },
        VelocityCase { "Closed", 2, "99", "99" }),
    [](const auto& info) { return std::string(info.param.name); });

// Another user moves the story to another planning sprint while its dialog is open;
// the move recomputed both sprints, and the points changed here must count in the
// sprint the story is in now.
TEST_F(StoryEditTest, APointsChangeCountsInTheSprintAnotherUserMovedTheStoryTo)
{
    // Both sprints are in planning, with velocities 1 and 99.
    const int from = addSprint(0, 1);
    const int to = addSprint(0, 99);
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_SPRINT_ID, STORY_POINTS",
        "1, 'Moved', " + std::to_string(from) + ", 1");
    OtherUser other { database().connectString() };
    StoryEdit edit;
    RunSteps steps(edit, { [&] {
        // There is only one story, so moving every story moves this one. The velocities are then
        // set as the move would leave them: "to" gets 1, "from" gets NULL.
        other.exec("update STORY set STORY_SPRINT_ID = " + std::to_string(to));
        other.exec("update SPRINT set SPRINT_ESTIMATED_VELOCITY = case SPRINT_ID when " + std::to_string(to)
            + " then 1 else NULL end");
        edit.m_points.choose(5); // 5 points
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(story(id, "STORY_SPRINT_ID"), std::to_string(to)) << "the move stays";
    // The 5 points count in "to", the sprint the story is in now. "from" stays NULL.
    EXPECT_EQ(velocity(to), "5");
    EXPECT_EQ(velocity(from), "NULL");
}

// Another user gives the story other tags while its dialog is open; a save that
// changes something else here keeps their tags, and the tag rows, which the tag
// filter reads, must still agree with the tag text the row keeps.
TEST_F(StoryEditTest, ASaveOfOtherFieldsLeavesTheTagRowsAgreeingWithTagsAnotherUserChangedMeanwhile)
{
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_TAG_IDS", "1, 'Tagged', '1'");
    const std::string story = std::to_string(id);
    exec("insert into STORYTAG values (1, " + story + ")");
    OtherUser other { database().connectString() };
    StoryEdit edit;
    RunSteps steps(edit, { [&] {
        // The other user changes both the tag text and the STORYTAG rows, which agree with each
        // other.
        other.exec("update STORY set STORY_TAG_IDS = '2,3' where STORY_ID = " + story);
        other.exec("delete from STORYTAG where STORYTAG_STORY_ID = " + story);
        other.exec("insert into STORYTAG values (2, " + story + "), (3, " + story + ")");
        QTest::keyClicks(&edit.m_name, QStringLiteral(" renamed"));
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(this->story(id, "STORY_NAME"), "Tagged renamed");
    EXPECT_EQ(this->story(id, "STORY_TAG_IDS"), "2,3") << "an unchanged column is not written back";
    EXPECT_EQ(storyTags(id), "2,3");
}

TEST_F(StoryEditTest, AStoryDeletedMeanwhileIsAFailedSaveThatWritesNoTagRows)
{
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME, STORY_TAG_IDS", "1, 'Doomed', '1'");
    StoryEdit edit;
    bool keptInput = false;
    RunSteps steps(edit,
        { [&] {
             // Deleted between opening and OK, so the update finds no row. The dialog keeps the
             // typed text and writes no tag rows.
             exec("delete from STORY");
             QTest::keyClicks(&edit.m_name, QStringLiteral("!"));
             edit.ok.click();
         },
            [&] {
                keptInput = edit.m_name.text() == QStringLiteral("Doomed!");
                edit.cancel.click();
            } });
    EXPECT_FALSE(edit.Edit(id));
    EXPECT_TRUE(keptInput);
    EXPECT_EQ(prompts.shownTexts(),
        QStringList { QStringLiteral("Unable to save data.&&")
            + qtfEscape(QStringLiteral("Maybe it is deleted by an other user.")) });
    EXPECT_EQ(storyTags(id), "");
    EXPECT_EQ(stories(), 0);
}

TEST_F(StoryEditTest, AFailedTagRewriteOnUpdateReportsItsOwnErrorAndRollsTheRowBack)
{
    const int id = addStory("STORY_PRODUCT_ID, STORY_NAME", "1, 'Before'");
    exec("alter table STORYTAG rename to STORYTAG_AWAY");
    StoryEdit edit;
    RunSteps steps(edit,
        { [&] {
             QTest::keyClicks(&edit.m_name, QStringLiteral(" after"));
             edit.ok.click();
         },
            [&] { edit.cancel.click(); } });
    EXPECT_FALSE(edit.Edit(id));
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports().at(0).message, OperationFailed);
    EXPECT_TRUE(errorReports.reports().at(0).errorText.contains(QStringLiteral("storytag")));
    // The report carries the rewrite's own error, not that of a later statement in PostgreSQL's
    // aborted transaction.
    EXPECT_FALSE(errorReports.reports().at(0).errorText.contains(QStringLiteral("aborted")));
    // The name change made in the same save was rolled back with the failed tag rewrite.
    EXPECT_EQ(story(id, "STORY_NAME"), "Before");
}

} // namespace
