/*
 * Tests the database helpers against a freshly created schema: replacing a story's tag rows from a
 * comma list, reading one typed value, the server's date, the session's last serial value, and
 * recalculating a story's task-hour sum and a sprint's velocity. Each test builds rows with exec,
 * calls one helper through the default session, then checks the tables with rows or scalar, the
 * session's error and the collected error reports. Several tests plant an earlier failed statement
 * first, to see whether a helper clears or keeps it. The concurrency cases hold a second
 * connection's change open and commit it from the statement-wait handler, so the recalculation
 * must count it.
 */
#include "SchemaTestSupport.h"

#include "db/DatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "db/SchemaScripts.h"
#include "framework/sql/Sql.h"
#include "framework/sql/StatementWait.h"
#include "support/OtherUser.h"

#include <functional>

using namespace mv;
using namespace schematest;

namespace {

class DatabaseHelpersTest : public FreshDatabaseTest {
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        // The base set-up may skip the test, so the schema is created only when it did not.
        if (!IsSkipped())
            createCurrentSchema();
    }

    // A failed statement the session keeps, to see whether a helper clears it.
    void recordFailure() { SqlCursor().execute("select * from NOSUCHTABLE"); }
    static bool failureKept()
    {
        // PostgreSQL folds the unquoted NOSUCHTABLE to lower case, so the kept message names
        // nosuchtable.
        return Session::defaultSession().lastError().find("nosuchtable") != std::string::npos;
    }

    Rows tagsOf(int story)
    {
        // Ordering by ctid, the physical row position, shows the order in which SetStoryTags wrote
        // the rows.
        return rows("select STORYTAG_TAG_ID from STORYTAG where STORYTAG_STORY_ID = " + std::to_string(story)
            + " order by ctid");
    }
};

// One comma list given to SetStoryTags, and the tag rows story 5 must hold afterwards.
struct TagListCase {
    const char* name;
    const char* tagIds;
    Rows expected;
};

// Makes gtest name each parameter by its case name rather than printing the struct's bytes.
void PrintTo(const TagListCase& c, std::ostream* out)
{
    *out << c.name;
}

class SetStoryTagsTest : public DatabaseHelpersTest, public ::testing::WithParamInterface<TagListCase> { };

TEST_P(SetStoryTagsTest, ReplacesTheStorysRowsByTheListInOrder)
{
    // Story 5 starts with tags 9 and 8 and story 6 with 9; whatever the list, story 5's old rows
    // must be gone.
    exec("insert into STORYTAG values (9, 5), (8, 5), (9, 6)");
    SetStoryTags(5, GetParam().tagIds);
    EXPECT_EQ(tagsOf(5), GetParam().expected);
    EXPECT_EQ(tagsOf(6), (Rows { { "9" } })); // another story's rows stay
    EXPECT_FALSE(session().wasError());
}

// The cases expect an empty entry to be skipped ("3,,7" gives 3 and 7), a letter to store 0 ("3,x"
// gives 3 and 0), blanks and trailing letters to be dropped (" 4 ,5a,7" gives 4, 5, 7), and
// repeats to be kept ("7,3,7" stores three rows).
INSTANTIATE_TEST_SUITE_P(Lists, SetStoryTagsTest,
    ::testing::Values(TagListCase { "Empty", "", {} },
        TagListCase { "EmptyEntry", "3,,7", { { "3" }, { "7" } } },
        TagListCase { "Letter", "3,x", { { "3" }, { "0" } } },
        TagListCase { "OuterCommas", ",12,", { { "12" } } },
        TagListCase { "BlanksAndTrailingLetter", " 4 ,5a,7", { { "4" }, { "5" }, { "7" } } },
        TagListCase { "Repeated", "7,3,7", { { "7" }, { "3" }, { "7" } } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseHelpersTest, SetStoryTagsLeavesItsErrorsToTheCallersCommit)
{
    // The check constraint rejects tag 100, so the second insert of "1,100,2" fails inside the
    // transaction the test opened.
    exec("insert into STORYTAG values (9, 5);"
         "alter table STORYTAG add constraint NO_BIG_TAG check (STORYTAG_TAG_ID < 100)");
    ASSERT_TRUE(session().begin());
    SetStoryTags(5, "1,100,2");
    EXPECT_TRUE(session().wasError());
    // SetStoryTags files no report; the failure is left as the session's error.
    EXPECT_TRUE(errorReports.reports().isEmpty());
    // commitOrReport sees that error, returns false and files one report with the caller's message
    // and the server's text, which names the constraint in lower case.
    EXPECT_FALSE(commitOrReport(QStringLiteral("Unable to save data.")));
    ASSERT_EQ(errorReports.reports().size(), 1) << "the caller's commit reports the failure";
    EXPECT_EQ(errorReports.reports().front().message, QStringLiteral("Unable to save data."));
    EXPECT_TRUE(errorReports.reports().front().errorText.contains(QStringLiteral("no_big_tag")));
    // Story 5 still holds only its old tag 9, so the whole replacement was undone, removal of the
    // old row included.
    EXPECT_EQ(tagsOf(5), (Rows { { "9" } }));
}

TEST_F(DatabaseHelpersTest, SelectSingleValueGivesTheFirstColumnOfTheFirstRowAsTyped)
{
    // Story 1 has a name, 2.5 points and a date; story 2 has NULLs; no story 3 exists.
    exec("insert into STORY (STORY_NAME, STORY_POINTS, STORY_DATE_DONE) values ('a', 2.5, '2024-02-29'), "
         "('b', NULL, NULL)");
    recordFailure();
    // Only the first selected column counts: the STORY_ID after STORY_NAME is ignored.
    const Value name = SelectSingleValue(SqlSelect(STORY_NAME, STORY_ID).from(STORY).where(STORY_ID == 1));
    EXPECT_FALSE(session().wasError()); // cleared before it ran
    EXPECT_EQ(name, Value("a"));
    EXPECT_EQ(SelectSingleValue(SqlSelect(STORY_POINTS).from(STORY).where(STORY_ID == 1)).kind(),
        ValueKind::Double);
    EXPECT_EQ(SelectSingleValue(SqlSelect(STORY_POINTS).from(STORY).where(STORY_ID == 1)).toDouble(), 2.5);
    EXPECT_EQ(SelectSingleValue(SqlSelect(STORY_DATE_DONE).from(STORY).where(STORY_ID == 1)).toDate(),
        Date(2024, 2, 29));
    // Without a where both stories match, and the test expects the first row's id, 1.
    EXPECT_EQ(SelectSingleValue(SqlSelect(STORY_ID).from(STORY)).toInt(), 1);
    // A NULL cell and an empty result both give a null Value.
    EXPECT_TRUE(SelectSingleValue(SqlSelect(STORY_POINTS).from(STORY).where(STORY_ID == 2)).isNull());
    EXPECT_TRUE(SelectSingleValue(SqlSelect(STORY_POINTS).from(STORY).where(STORY_ID == 3)).isNull());
    EXPECT_FALSE(session().wasError());
}

TEST_F(DatabaseHelpersTest, SelectSingleValueGivesNullOnFailureAndKeepsTheError)
{
    // A failing select gives a null Value, keeps the server's message as the session's error and
    // files no report, which leaves reporting to the caller.
    EXPECT_TRUE(SelectSingleValue(SqlSelect(STORY_ID).from(SqlId("NOSUCHTABLE"))).isNull());
    EXPECT_TRUE(session().wasError());
    EXPECT_EQ(session().lastError(), "relation \"nosuchtable\" does not exist");
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

TEST_F(DatabaseHelpersTest, SelectSingleValueKeepsTheFailureThatBrokeTheOpenTransaction)
{
    ASSERT_TRUE(session().begin());
    // The failed statement aborts the open transaction, so the select cannot run; the session's
    // error must still name the original failure.
    recordFailure();
    EXPECT_TRUE(SelectSingleValue(SqlSelect(STORY_ID).from(STORY)).isNull());
    EXPECT_TRUE(failureKept()) << session().lastError();
    // Rolling back ends the aborted transaction, so the second half runs outside any transaction.
    session().rollback();

    // Outside a failed transaction an earlier error is cleared as before.
    recordFailure();
    SelectSingleValue(SqlSelect(STORY_ID).from(STORY));
    EXPECT_FALSE(session().wasError());
}

TEST_F(DatabaseHelpersTest, DbCurrentDateIsTheServersDate)
{
    const Value today = DbCurrentDate();
    EXPECT_EQ(today.kind(), ValueKind::Date);
    // The server's CURRENT_DATE cast to text is compared with the Value's text, so both must print
    // dates the same way.
    EXPECT_EQ(today.toString(), scalar("select CURRENT_DATE::text"));
}

TEST_F(DatabaseHelpersTest, LastInsertIdIsThisSessionsLastIdOfThatSerial)
{
    // currval fails until this session has taken a value from the sequence, so the helper gives
    // null and leaves the server's error, which the test then clears.
    EXPECT_TRUE(LastInsertId(TAG, TAG_ID).isNull()); // nothing inserted yet in this session
    EXPECT_NE(session().lastError().find("currval of sequence \"tag_tag_id_seq\" is not yet defined"),
        std::string::npos)
        << session().lastError();
    session().clearError();

    exec("insert into TAG (TAG_NAME) values ('first')");
    ASSERT_TRUE(SqlCursor().execute(SqlInsert(TAG).set(TAG_NAME, "ours")));
    exec("insert into TAG (TAG_NAME) values ('another user''s')");
    // 'first' takes 1, 'ours' through the session's cursor takes 2 and the exec row takes 3;
    // expecting 2 means the exec insert does not count as this session's.
    EXPECT_EQ(LastInsertId(TAG, TAG_ID).toInt64(), 2);
    // STORY's sequence has not been used in this session, so the result is null again.
    EXPECT_TRUE(LastInsertId(STORY, STORY_ID).isNull());
}

TEST_F(DatabaseHelpersTest, LastInsertIdLeavesAnEarlierErrorInPlace)
{
    ASSERT_TRUE(SqlCursor().execute(SqlInsert(LOGIN).set(LOGIN_USERNAME, "x")));
    recordFailure();
    // LOGIN's first insert takes 1, and unlike SelectSingleValue this helper leaves the planted
    // failure in place.
    EXPECT_EQ(LastInsertId(LOGIN, LOGIN_ID).toInt64(), 1);
    EXPECT_TRUE(failureKept());
}

struct StoryHoursCase {
    const char* name;
    int story;
    const char* expected;
};

void PrintTo(const StoryHoursCase& c, std::ostream* out)
{
    *out << c.name;
}

class RecalcStoryTaskHoursTest : public DatabaseHelpersTest,
                                 public ::testing::WithParamInterface<StoryHoursCase> { };

TEST_P(RecalcStoryTaskHoursTest, StoresTheSumOfTheStorysTaskEstimates)
{
    // Every story starts at 99, so an untouched sum stays visible: story 1's tasks give 2.5 + 4 =
    // 6.5 with the NULL estimate ignored, and story 3's only task has no estimate, giving NULL.
    exec("insert into STORY (STORY_ID, STORY_SUM_OF_TASK_HOURS_ESTIMATED) values (1, 99), (2, 99), (3, 99);"
         "insert into TASK (TASK_STORY_ID, TASK_HOURS_ESTIMATED) values (1, 2.5), (1, 4), (1, NULL), (2, 8),"
         " (3, NULL)");
    EXPECT_TRUE(RecalcStoryTaskHours(GetParam().story));
    EXPECT_EQ(
        scalar("select coalesce(STORY_SUM_OF_TASK_HOURS_ESTIMATED::text, 'NULL') from STORY where STORY_ID = "
            + std::to_string(GetParam().story)),
        GetParam().expected);
    // Exactly the two other stories keep 99, so only the given story's sum is written.
    EXPECT_EQ(scalar("select count(*) from STORY where STORY_SUM_OF_TASK_HOURS_ESTIMATED = 99"), "2");
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Stories, RecalcStoryTaskHoursTest,
    ::testing::Values(
        StoryHoursCase { "SeveralTasks", 1, "6.5" }, StoryHoursCase { "OnlyEstimatelessTasks", 3, "NULL" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseHelpersTest, RecalcStoryTaskHoursOfAStoryWithoutTasksWritesNull)
{
    exec("insert into STORY (STORY_ID, STORY_SUM_OF_TASK_HOURS_ESTIMATED) values (17, 3)");
    EXPECT_TRUE(RecalcStoryTaskHours(17));
    // A story without tasks gets NULL rather than 0 in place of its old 3.
    EXPECT_EQ(scalar("select coalesce(STORY_SUM_OF_TASK_HOURS_ESTIMATED::text, 'NULL') from STORY"), "NULL");
}

// The select would clear the session's error: finding it still there shows nothing ran.
TEST_F(DatabaseHelpersTest, NullIdsSendNothing)
{
    recordFailure();
    EXPECT_TRUE(RecalcStoryTaskHours(Value(NullInt)));
    EXPECT_TRUE(RecalcSprintVelocity(Value()));
    EXPECT_TRUE(failureKept());
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

// Another user changes a part of the same sum and holds the row the sum goes into
// (their own save recomputes it) until the program's recalculation waits for it.
struct ConcurrentSumCase {
    const char* name;
    // Statements creating the starting rows, run before either transaction opens.
    const char* rows;
    const char* othersChange; // what the other user commits while the program waits
    // Our change, made in the program's own open transaction before the recalculation.
    const char* ourChange;
    std::function<bool()> recalc;
    // Select of the stored sum after our commit; expected holds the sum over both users' changes.
    const char* sumSelect;
    const char* expected;
};

void PrintTo(const ConcurrentSumCase& c, std::ostream* out)
{
    *out << c.name;
}

// Ends the other user's transaction once the program's statement waits for its lock.
class CommitWhenWaiting : public StatementWaitHandler {
public:
    explicit CommitWhenWaiting(OtherUser& other)
        : m_other(other)
    {
        // Registers itself as the statement-wait handler for its lifetime; the destructor removes
        // the registration again.
        setStatementWaitHandler(this);
    }
    ~CommitWhenWaiting() override { setStatementWaitHandler(nullptr); }
    // A copy's destructor would also unregister the handler, so copies are not allowed.
    CommitWhenWaiting(const CommitWhenWaiting&) = delete;
    CommitWhenWaiting& operator=(const CommitWhenWaiting&) = delete;

    bool waiting() override
    {
        // Commits the other user's transaction, and so releases its locks, on the first wait only;
        // later calls change nothing.
        if (!m_committed)
            m_other.commit();
        m_committed = true;
        return false;
    }
    void finished() override { }
    bool committed() const { return m_committed; }

private:
    OtherUser& m_other;
    bool m_committed = false;
};

class ConcurrentSumTest : public DatabaseHelpersTest,
                          public ::testing::WithParamInterface<ConcurrentSumCase> { };

TEST_P(ConcurrentSumTest, AChangeCommittedWhileTheRecalculationWaitsIsCounted)
{
    exec(GetParam().rows);
    // other.hold runs the other user's change without committing, so the rows it updated stay
    // locked by that connection.
    OtherUser other(database().connectString());
    other.hold(GetParam().othersChange);
    ASSERT_TRUE(session().begin());
    // Our change sits in our own transaction, and the recalculation runs inside it.
    ASSERT_TRUE(SqlCursor().execute(GetParam().ourChange));
    {
        CommitWhenWaiting handler(other);
        // The recalculation must block on the other user's locked row, which makes the handler
        // commit, and must then count the committed change.
        EXPECT_TRUE(GetParam().recalc());
        EXPECT_TRUE(handler.committed());
    }
    ASSERT_TRUE(session().commit());
    EXPECT_EQ(scalar(GetParam().sumSelect), GetParam().expected);
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

// Sprint: story 1 becomes 1 (ours) and story 2 becomes 8 (theirs), so 1 + 8 = 9 replaces their 11.
// Task hours: task 1 becomes 4 and task 2 becomes 10, so 4 + 10 = 14 replaces their 12.
INSTANTIATE_TEST_SUITE_P(Sums, ConcurrentSumTest,
    ::testing::Values(
        ConcurrentSumCase { "SprintVelocity",
            "insert into SPRINT (SPRINT_ID, SPRINT_STATE, SPRINT_ESTIMATED_VELOCITY) values (7, 0, 8);"
            "insert into STORY (STORY_ID, STORY_SPRINT_ID, STORY_POINTS) values (1, 7, 3), (2, 7, 5)",
            "update STORY set STORY_POINTS = 8 where STORY_ID = 2;"
            "update SPRINT set SPRINT_ESTIMATED_VELOCITY = 11 where SPRINT_ID = 7",
            "update STORY set STORY_POINTS = 1 where STORY_ID = 1", [] { return RecalcSprintVelocity(7); },
            "select SPRINT_ESTIMATED_VELOCITY from SPRINT where SPRINT_ID = 7", "9" },
        ConcurrentSumCase { "StoryTaskHours",
            "insert into STORY (STORY_ID, STORY_SUM_OF_TASK_HOURS_ESTIMATED) values (1, 5);"
            "insert into TASK (TASK_ID, TASK_STORY_ID, TASK_HOURS_ESTIMATED) values (1, 1, 2), (2, 1, 3)",
            "update TASK set TASK_HOURS_ESTIMATED = 10 where TASK_ID = 2;"
            "update STORY set STORY_SUM_OF_TASK_HOURS_ESTIMATED = 12 where STORY_ID = 1",
            "update TASK set TASK_HOURS_ESTIMATED = 4 where TASK_ID = 1",
            [] { return RecalcStoryTaskHours(1); },
            "select STORY_SUM_OF_TASK_HOURS_ESTIMATED from STORY where STORY_ID = 1", "14" }),
    [](const auto& info) { return std::string(info.param.name); });

struct RecalcFailure {
    const char* name;
    // Chooses RecalcSprintVelocity over RecalcStoryTaskHours.
    bool sprint;
    const char* hide; // renamed inside the caller's transaction, so the recalculation fails
    // The report message expected, with the id after the ampersand.
    const char* message;
};

void PrintTo(const RecalcFailure& c, std::ostream* out)
{
    *out << c.name;
}

class RecalcFailureTest : public DatabaseHelpersTest, public ::testing::WithParamInterface<RecalcFailure> { };

TEST_P(RecalcFailureTest, ReportsRollsTheCallersTransactionBackAndGivesFalse)
{
    ASSERT_TRUE(session().begin());
    SqlCursor cursor;
    ASSERT_TRUE(cursor.execute(SqlInsert(PRODUCT).set(PRODUCT_NAME, "written by the caller")));
    // Renaming the summed table makes the helper's select fail inside the caller's open
    // transaction.
    ASSERT_TRUE(cursor.execute(std::string("alter table ") + GetParam().hide + " rename to HIDDEN"));

    EXPECT_FALSE(GetParam().sprint ? RecalcSprintVelocity(17) : RecalcStoryTaskHours(17));
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports()[0].message, QString::fromUtf8(GetParam().message));
    // The report carries the failing statement, which is the sum select.
    EXPECT_TRUE(errorReports.reports()[0].statement.startsWith(QStringLiteral("select sum(")))
        << errorReports.reports()[0].statement.toStdString();
    // The helper rolls the caller's transaction back and clears the error: the caller's product
    // insert is gone and the rename is undone, so no table named hidden exists.
    EXPECT_FALSE(session().wasError());
    EXPECT_EQ(count("select 1 from PRODUCT"), 0);
    EXPECT_EQ(count("select 1 from pg_tables where tablename = 'hidden'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Recalculations, RecalcFailureTest,
    ::testing::Values(RecalcFailure { "StoryTaskHours", false, "TASK",
                          "Error creating recalculating estimated task hours in database.&Story ID: 17." },
        RecalcFailure { "SprintVelocity", true, "STORY",
            "Error creating recalculating estimated velocity in database.&Sprint ID: 17." }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseHelpersTest, RecalcSprintVelocityChangesOnlyASprintInPlanning)
{
    // Sprints 1 and 4 are in state 0, sprints 2 and 3 are not. Sprint 1's points 3 + 5 give 8,
    // with the NULL ignored and story states not mattering; sprint 4 has only a NULL, giving NULL;
    // 2 and 3 keep 1.5. The sprintless story's 13 counts nowhere.
    exec("insert into SPRINT (SPRINT_ID, SPRINT_STATE, SPRINT_ESTIMATED_VELOCITY) values (1, 0, 1.5), (2, 1, "
         "1.5),"
         " (3, 2, 1.5), (4, 0, 1.5);"
         "insert into STORY (STORY_SPRINT_ID, STORY_POINTS, STORY_STATE) values (1, 3, 0), (1, 5, 2), (1, "
         "NULL, 1),"
         " (2, 3, 0), (3, 8, 2), (4, NULL, 0), (NULL, 13, 0)");
    for (const int sprint : { 1, 2, 3, 4 })
        EXPECT_TRUE(RecalcSprintVelocity(sprint)) << sprint;
    EXPECT_EQ(
        rows("select SPRINT_ID, coalesce(SPRINT_ESTIMATED_VELOCITY::text, 'NULL') from SPRINT order by 1"),
        (Rows { { "1", "8" }, { "2", "1.5" }, { "3", "1.5" }, { "4", "NULL" } }));
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

TEST_F(DatabaseHelpersTest, RecalculationsJoinTheCallersTransaction)
{
    exec("insert into STORY (STORY_ID) values (1)");
    ASSERT_TRUE(session().begin());
    ASSERT_TRUE(SqlCursor().execute("insert into TASK (TASK_STORY_ID, TASK_HOURS_ESTIMATED) values (1, 3)"));
    EXPECT_TRUE(RecalcStoryTaskHours(1));
    ASSERT_TRUE(session().rollback());
    // After the rollback the task and the recalculated sum are both gone, so the story's sum is
    // back to NULL.
    EXPECT_EQ(scalar("select coalesce(STORY_SUM_OF_TASK_HOURS_ESTIMATED::text, 'NULL') from STORY"), "NULL");
}

} // namespace
