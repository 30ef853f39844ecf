/*
 * Drives PrepareSchema over version 1 and version 2 databases and checks the result against a
 * version 3 reference layout, the tag rows rebuilt from STORY_TAG_IDS, and the recorded progress
 * windows, prompts and error reports. Parameterized suites repeat the upgrade while another copy
 * holds the step's locks, while a sabotaged statement fails, and while a progress gate cancels. In
 * each case, a failed or canceled step must leave the database exactly at the version before it.
 */
#include "SchemaTestSupport.h"

#include "db/SchemaIds.h"
#include "db/SchemaScripts.h"
#include "db/SchemaUpgrade.h"
#include "db/SchemaVersion.h"

using namespace mv;
using namespace schematest;

namespace {

const QString UpgradeTitle = QStringLiteral("Upgrading database");

class SchemaUpgradeTest : public FreshDatabaseTest {
protected:
    // Runs the whole opening preparation for the test's user and returns whether it succeeded.
    bool prepare()
    {
        ProgressWindow progress;
        return PrepareSchema(progress, userName());
    }

    // Stories with the tag lists the conversion must read, a stale tag row, and
    // rows in the tables that gain a column.
    void addRows()
    {
        // As rebuiltTags shows, '3,,7' yields tags 3 and 7, NULL and '' yield none, and '3,x'
        // yields 3 and 0. Tags 42 and 43 are stale rows the conversion must replace. The LOGIN row
        // uses the same name prepare() passes.
        exec("insert into STORY (STORY_ID, STORY_TAG_IDS) values (1, '3,,7'), (2, NULL), (3, ''), (4, '3,x');"
             "insert into STORYTAG (STORYTAG_TAG_ID, STORYTAG_STORY_ID) values (42, 1), (43, 2);"
             "insert into TASK (TASK_NAME) values ('a task');"
             "insert into IMPEDIMENT (IMPEDIMENT_NAME) values ('an impediment');"
             "insert into LOGIN (LOGIN_USERNAME) values ('"
            + userName() + "')");
    }

    // Ordered by story, then tag, so the comparison with rebuiltTags does not depend on insertion
    // order.
    Rows storyTags() { return rows("select STORYTAG_TAG_ID, STORYTAG_STORY_ID from STORYTAG order by 2, 1"); }

    // Version 3 as an upgrade leaves it: the importance columns come last in their tables.
    std::vector<std::string> upgradedSnapshot()
    {
        // Built in a separate database from the version 1 tables plus appended columns, with the
        // current index names.
        TestDatabase expected;
        expected.exec(versionOneTablesScript());
        expected.exec("alter table TASK add TASK_IMPORTANCE double precision;"
                      "alter table IMPEDIMENT add IMPEDIMENT_IMPORTANCE double precision;");
        expected.exec(IndexesScript);
        return snapshotOf(expected.connectString());
    }

    // string_agg joins every row, so a duplicated version row shows up as "3,3" rather than
    // passing.
    std::string version() { return scalar("select string_agg(VERSION::text, ',') from DBVERSION"); }
    std::string lastColumnOf(const std::string& table)
    {
        // PostgreSQL stores unquoted names in lower case, so callers pass and expect lower-case
        // names.
        return scalar("select column_name from information_schema.columns where table_name = '" + table
            + "' order by ordinal_position desc limit 1");
    }

    const Rows rebuiltTags = { { "3", "1" }, { "7", "1" }, { "0", "4" }, { "3", "4" } };
    // Exactly the rows addRows inserted: what a rolled-back conversion must leave.
    const Rows staleTags = { { "42", "1" }, { "43", "2" } };
};

TEST_F(SchemaUpgradeTest, VersionOneReachesTheCurrentSchemaWithTagRowsFromEveryStory)
{
    createVersionOneSchema();
    addRows();

    ASSERT_TRUE(prepare());
    EXPECT_EQ(version(), "3");
    EXPECT_EQ(schemaSnapshot(), upgradedSnapshot());
    EXPECT_EQ(lastColumnOf("task"), "task_importance");
    EXPECT_EQ(lastColumnOf("impediment"), "impediment_importance");
    EXPECT_EQ(storyTags(), rebuiltTags);
    // The conversion only reads the tag lists; the STORY column keeps its text unchanged.
    EXPECT_EQ(rows("select coalesce(STORY_TAG_IDS, 'NULL') from STORY order by STORY_ID"),
        (Rows { { "3,,7" }, { "NULL" }, { "" }, { "3,x" } }));
    EXPECT_EQ(scalar("select count(*) from TASK where TASK_IMPORTANCE is NULL"), "1");
    EXPECT_EQ(scalar("select count(*) from IMPEDIMENT where IMPEDIMENT_IMPORTANCE is NULL"), "1");

    ASSERT_EQ(progressSeam.windows().size(), 2); // the opening's and the upgrade's
    EXPECT_EQ(progressSeam.windows()[1].title, UpgradeTitle);
    EXPECT_TRUE(progressSeam.windows()[1].closed);
    // Both steps ran, so the upgrade window saw the gates of the version 2 step and of the version
    // 3 step.
    EXPECT_EQ(progressSeam.windows()[1].gateCalls, 2 + 6);
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

TEST_F(SchemaUpgradeTest, VersionTwoRunsOnlyTheSecondStep)
{
    createVersionTwoSchema();
    addRows();
    // A value in the existing column must survive, showing the version 3 step does not touch it.
    exec("update TASK set TASK_IMPORTANCE = 5");

    ASSERT_TRUE(prepare());
    EXPECT_EQ(version(), "3");
    EXPECT_EQ(schemaSnapshot(), upgradedSnapshot());
    EXPECT_EQ(storyTags(), rebuiltTags);
    EXPECT_EQ(scalar("select TASK_IMPORTANCE from TASK"), "5");
    ASSERT_EQ(progressSeam.windows().size(), 2);
    // Only the version 3 step's gates: the version 2 step was skipped.
    EXPECT_EQ(progressSeam.windows()[1].gateCalls, 6);
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

TEST_F(SchemaUpgradeTest, StepsOfOtherVersionsDoNothing)
{
    createVersionTwoSchema();
    ProgressWindow progress;
    // A step called on a database already past its version returns success without doing work or
    // touching a gate.
    EXPECT_TRUE(UpgradeToV2(progress));
    EXPECT_EQ(version(), "2");
    EXPECT_EQ(progressSeam.gateCalls(), 0);
}

TEST_F(SchemaUpgradeTest, AStepThatCannotReadTheVersionFailsAndSaysWhy)
{
    for (const auto& [startVersion, upgrade] :
        { std::pair { 1, &UpgradeToV2 }, std::pair { 2, &UpgradeToV3 } }) {
        SCOPED_TRACE(startVersion);
        exec("drop schema public cascade; create schema public");
        startVersion == 1 ? createVersionOneSchema() : createVersionTwoSchema();
        prompts.clear();
        // Makes the step's version read fail. The grant below restores access before version()
        // reads the table again.
        exec("revoke select on DBVERSION from current_user");
        ProgressWindow progress;
        const bool upgraded = upgrade(progress);
        exec("grant select on DBVERSION to current_user");

        EXPECT_FALSE(upgraded);
        EXPECT_EQ(version(), std::to_string(startVersion));
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_TRUE(prompts.shownTexts()[0].startsWith(
            QStringLiteral("Unable to read the version of the database.&&")));
        // The failed read must not leave the shared session in an error state.
        EXPECT_FALSE(session().wasError());
    }
}

// Another copy opens the same old database at the same moment and does a step first.
// Ours waits for the version row and then finds the step done: it goes on from the
// version the other left, rather than running the step again on top of it, failing
// and ending the opening with an upgrade error on a database that was upgraded.
struct RacedStep {
    const char* name;
    int startVersion;
    const char* otherCopysStep; // what the other copy has done, uncommitted, when ours starts
};

void PrintTo(const RacedStep& c, std::ostream* out)
{
    *out << c.name;
}

class SchemaUpgradeRace : public SchemaUpgradeTest, public ::testing::WithParamInterface<RacedStep> { };

TEST_P(SchemaUpgradeRace, AnotherCopyUpgradingAtTheSameMomentLeavesThisOneToGoOn)
{
    GetParam().startVersion == 1 ? createVersionOneSchema() : createVersionTwoSchema();
    addRows();

    // Started before prepare, so the other copy's uncommitted update of the DBVERSION row blocks
    // ours. Its thread sees our session waiting and commits, and we then proceed from the version
    // it left.
    OtherCopy other(database().connectString(), GetParam().otherCopysStep);
    const bool opened = prepare();
    other.join();

    EXPECT_TRUE(opened);
    EXPECT_TRUE(errorReports.reports().isEmpty());
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(version(), "3");
    EXPECT_EQ(schemaSnapshot(), upgradedSnapshot());
    EXPECT_FALSE(session().wasError());
}

INSTANTIATE_TEST_SUITE_P(Upgrades, SchemaUpgradeRace,
    ::testing::Values(RacedStep { "ToVersionTwo", 1,
                          "update DBVERSION set VERSION = 2 where 0=0;"
                          "alter table TASK add TASK_IMPORTANCE double precision;"
                          "alter table IMPEDIMENT add IMPEDIMENT_IMPORTANCE double precision" },
        RacedStep { "ToVersionThree", 2,
            "update DBVERSION set VERSION = 3 where 0=0;"
            "drop index IDX_ONE$MILESTONE_PRODUCT_ID; drop index IDX_ORYTAG$STORYTAG_STORY_ID;"
            "drop index IDX_NT$IMPEDIMENT_PRODUCT_ID;"
            "create index IDX_MILESTONE$MILESTONE_PRODUCT_ID on MILESTONE(MILESTONE_PRODUCT_ID);"
            "create index IDX_STORYTAG$STORYTAG_STORY_ID on STORYTAG(STORYTAG_STORY_ID);"
            "create index IDX_IMPEDIMENT$IMPEDIMENT_PRODUCT_ID on IMPEDIMENT(IMPEDIMENT_PRODUCT_ID)" }),
    [](const auto& info) { return std::string(info.param.name); });

// One parameter set: the sabotage, the version that must remain, and the report that must appear.
struct FailingStep {
    const char* name;
    int startVersion;
    const char* sabotage; // makes one statement of the step fail
    const char* expectedVersion;
    const char* message;
    const char* failingStatement;
};

void PrintTo(const FailingStep& c, std::ostream* out)
{
    *out << c.name;
}

class SchemaUpgradeFailure : public SchemaUpgradeTest, public ::testing::WithParamInterface<FailingStep> { };

TEST_P(SchemaUpgradeFailure, RollsTheStepBackAndReportsIt)
{
    const FailingStep& step = GetParam();
    step.startVersion == 1 ? createVersionOneSchema() : createVersionTwoSchema();
    addRows();
    exec(step.sabotage);
    // Taken after the sabotage, so the rollback is compared with the state the step started from.
    const std::vector<std::string> before = schemaSnapshot();

    EXPECT_FALSE(prepare());
    EXPECT_EQ(version(), step.expectedVersion);
    EXPECT_EQ(schemaSnapshot(), before);
    // The tag rows must still be the stale ones, showing the conversion was rolled back with the
    // rest of the step.
    EXPECT_EQ(storyTags(), staleTags);
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports()[0].message, QString::fromUtf8(step.message));
    EXPECT_EQ(errorReports.reports()[0].statement, QString::fromUtf8(step.failingStatement));
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_FALSE(session().wasError());
    ASSERT_EQ(progressSeam.windows().size(), 2);
    EXPECT_TRUE(progressSeam.windows()[1].closed);
}

INSTANTIATE_TEST_SUITE_P(Upgrades, SchemaUpgradeFailure,
    ::testing::Values(
        FailingStep { "ToVersionTwo", 1, "alter table IMPEDIMENT add IMPEDIMENT_IMPORTANCE double precision",
            "1", "Error in upgrading database to version 2.",
            "alter table IMPEDIMENT add IMPEDIMENT_IMPORTANCE double precision" },
        FailingStep { "ToVersionThree", 2, "drop index IDX_NT$IMPEDIMENT_PRODUCT_ID", "2",
            "Error in upgrading database to version 3.", "drop index IDX_NT$IMPEDIMENT_PRODUCT_ID" },
        FailingStep { "InTheTagConversion", 2,
            "alter table STORYTAG add constraint NO_ZERO_TAG check (STORYTAG_TAG_ID <> 0)", "2",
            "Error in upgrading database to version 3.",
            "insert into STORYTAG(STORYTAG_TAG_ID, STORYTAG_STORY_ID) values (0, 4)" }),
    [](const auto& info) { return std::string(info.param.name); });

struct CanceledStep {
    int cancelAtGate; // V2 asks twice, V3 six times
    const char* expectedVersion;
    const char* message;
};

void PrintTo(const CanceledStep& c, std::ostream* out)
{
    *out << "cancel at gate " << c.cancelAtGate;
}

class SchemaUpgradeCancel : public SchemaUpgradeTest, public ::testing::WithParamInterface<CanceledStep> { };

TEST_P(SchemaUpgradeCancel, RollsTheCanceledStepBackAndSaysSo)
{
    createVersionOneSchema();
    addRows();
    ProgressWindow::TestSeam seam;
    // Gates are counted across both steps: gates 1 and 2 fall in the version 2 step, and gates 3
    // to 8 in the version 3 step.
    seam.cancelAtGate(GetParam().cancelAtGate);

    EXPECT_FALSE(prepare());
    EXPECT_EQ(version(), GetParam().expectedVersion);
    EXPECT_EQ(prompts.shownTexts(), QStringList { QString::fromUtf8(GetParam().message) });
    EXPECT_TRUE(errorReports.reports().isEmpty());
    EXPECT_EQ(storyTags(), staleTags);
    const bool firstStepDone = std::string(GetParam().expectedVersion) == "2";
    // The importance column exists only when the cancel came in the version 3 step, after the
    // version 2 step committed.
    EXPECT_EQ(lastColumnOf("impediment") == "impediment_importance", firstStepDone);
    // The short version 1 index name survives every cancel, since any version 3 rename was rolled
    // back.
    EXPECT_EQ(count("select 1 from pg_indexes where indexname = 'idx_one$milestone_product_id'"), 1);
    EXPECT_FALSE(session().wasError());
}

INSTANTIATE_TEST_SUITE_P(Upgrades, SchemaUpgradeCancel,
    ::testing::Values(
        CanceledStep {
            1, "1", "Upgrading the database to version 2 was canceled.&The database stays at version 1." },
        CanceledStep {
            2, "1", "Upgrading the database to version 2 was canceled.&The database stays at version 1." },
        CanceledStep {
            4, "2", "Upgrading the database to version 3 was canceled.&The database stays at version 2." },
        CanceledStep {
            8, "2", "Upgrading the database to version 3 was canceled.&The database stays at version 2." }),
    [](const auto& info) { return "CancelAtGate" + std::to_string(info.param.cancelAtGate); });

} // namespace
