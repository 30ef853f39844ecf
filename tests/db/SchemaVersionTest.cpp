/*
 * Drives PrepareSchema, CheckDatabaseVersion, DbVersion and TablesExist against a fresh database.
 * Each case checks the schema and rows they leave, and the prompts, error reports and progress
 * windows they show. A case first arranges the database: nothing, the current schema from
 * createCurrentSchema, a version row, an obstacle, or a lock held elsewhere. It then calls
 * prepare, which runs PrepareSchema with a new ProgressWindow. The expectations pin what the
 * opening does in each case: create tables and indexes or leave existing ones alone, write or keep
 * the version row, refuse unknown versions, and roll its own writes back when a step fails.
 */
#include "SchemaTestSupport.h"

#include "db/SchemaIds.h"
#include "db/SchemaScripts.h"
#include "db/SchemaTables.h"
#include "db/SchemaVersion.h"
#include "framework/sql/Sql.h"

using namespace mv;
using namespace schematest;

namespace {

// Texts the cases compare against: the failure text is checked as an error report's message, the
// cancel text as a shown prompt.
const QString CreationFailed = QStringLiteral("Unable to create the database tables.");
const QString CreationCanceled
    = QStringLiteral("Creating the database tables was canceled.&Nothing was written to the database.");

// Fixture for the creation cases; the version-check and parameterized fixtures below derive from
// it to share prepare and firstRows.
class SchemaCreationTest : public FreshDatabaseTest {
protected:
    // Each call makes a new ProgressWindow for PrepareSchema, so a case that calls prepare once
    // expects one recorded window; the user defaults to the test's userName().
    bool prepare(const std::string& user = userName())
    {
        ProgressWindow progress;
        return PrepareSchema(progress, user);
    }

    // The first rows of a new database, as the server holds them.
    Rows firstRows()
    {
        // Rows come back as the version, then every LOGIN row, then every PRODUCT row, so one
        // comparison covers all three tables; coalesce turns a NULL description into the text NULL
        // so it compares as a string.
        Rows all = rows("select VERSION::text from DBVERSION");
        for (auto& row : rows("select LOGIN_USERNAME, LOGIN_REALNAME, LOGIN_PRODUCTOWNER, LOGIN_SCRUMMASTER,"
                              " LOGIN_DEVELOPER, LOGIN_ADMIN from LOGIN"))
            all.push_back(row);
        for (auto& row : rows("select PRODUCT_NAME, coalesce(PRODUCT_DESCRIPTION, 'NULL') from PRODUCT"))
            all.push_back(row);
        return all;
    }
};

TEST_F(SchemaCreationTest, AnEmptyDatabaseGetsTheSchemaOfTheScriptsVersionThreeAndItsFirstRows)
{
    ASSERT_TRUE(prepare());

    // A second database built only from the two scripts gives the schema that PrepareSchema must
    // reproduce exactly.
    TestDatabase reference;
    reference.exec(TablesScript);
    reference.exec(IndexesScript);
    EXPECT_EQ(schemaSnapshot(), snapshotOf(reference.connectString()));

    // One version row of 3, one login whose user and real name are both the user with all four
    // role flags set, and one product without a description.
    const Rows expected
        = { { "3" }, { userName(), userName(), "1", "1", "1", "1" }, { "Default Product", "NULL" } };
    EXPECT_EQ(firstRows(), expected);

    ASSERT_EQ(progressSeam.windows().size(), 1);
    EXPECT_EQ(progressSeam.windows()[0].texts,
        QStringList(
            { QStringLiteral("Creating database tables"), QStringLiteral("Creating database indexes") }));
    // Ten gates for the table script and twelve for the index script; the cancel case below picks
    // its gates from this split.
    EXPECT_EQ(progressSeam.gateCalls(), 10 + 12); // asked before every statement
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(errorReports.reports().isEmpty());
    EXPECT_FALSE(session().wasError());
    // No connection to this database may be left idle inside an open transaction, so the opening
    // must have ended its transaction.
    EXPECT_EQ(scalar("select count(*) from pg_stat_activity where datname = current_database()"
                     " and state like 'idle in transaction%'"),
        "0");
}

// Independent of the scripts: what the program's records and every screen rely on.
TEST_F(SchemaCreationTest, TheCreatedSchemaHasTheTablesColumnsKeysAndSequencesTheProgramNames)
{
    ASSERT_TRUE(prepare());

    // Builds "TABLE position COLUMN" strings from the MV_SCHEMA list, in the same form the query
    // below builds from information_schema.
    std::vector<std::string> expectedColumns;
    int position = 0;
#define MV_EXPECT_COLUMN(name, kind)                                                                         \
    expectedColumns.push_back(table + " " + std::to_string(++position) + " " + #name);
#define MV_EXPECT_TABLE(name, columns)                                                                       \
    {                                                                                                        \
        const std::string table = #name;                                                                     \
        position = 0;                                                                                        \
        columns(MV_EXPECT_COLUMN)                                                                            \
    }
    // MV_SCHEMA calls MV_EXPECT_TABLE once per table; each table resets position, and its column
    // list calls MV_EXPECT_COLUMN with ++position, so a table's second column gives "TABLE 2
    // COLUMN".
    MV_SCHEMA(MV_EXPECT_TABLE)
#undef MV_EXPECT_TABLE
#undef MV_EXPECT_COLUMN
    std::vector<std::string> columns;
    for (const auto& row :
        rows("select upper(table_name) || ' ' || ordinal_position || ' ' || upper(column_name)"
             " from information_schema.columns where table_schema = 'public'"
             " order by table_name, ordinal_position"))
        columns.push_back(row[0]);
    // Sorting both lists makes the comparison ignore the order tables come in, while the number
    // inside each string still fixes each column's position.
    std::sort(expectedColumns.begin(), expectedColumns.end());
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, expectedColumns);

    const Rows uniques
        = rows("select c.conname from pg_constraint c join pg_namespace n on n.oid = c.connamespace"
               " where n.nspname = 'public' and contype = 'u' order by conname");
    // Exactly these three unique constraints, eight primary keys, and no constraint of any other
    // kind, so no foreign key or check constraint is created.
    EXPECT_EQ(uniques, (Rows { { "dq_sprint" }, { "dq_story" }, { "login_login_username_key" } }));
    EXPECT_EQ(count("select 1 from pg_constraint c join pg_namespace n on n.oid = c.connamespace"
                    " where n.nspname = 'public' and contype = 'p'"),
        8);
    EXPECT_EQ(count("select 1 from pg_constraint c join pg_namespace n on n.oid = c.connamespace"
                    " where n.nspname = 'public' and contype not in ('p', 'u')"),
        0);
    // One sequence per id column, eight in all, as the server names them.
    const Rows sequences = rows("select sequencename from pg_sequences order by sequencename");
    EXPECT_EQ(sequences,
        (Rows { { "impediment_impediment_id_seq" }, { "login_login_id_seq" },
            { "milestone_milestone_id_seq" }, { "product_product_id_seq" }, { "sprint_sprint_id_seq" },
            { "story_story_id_seq" }, { "tag_tag_id_seq" }, { "task_task_id_seq" } }));
    // Counts indexes whose names begin with idx_; the backslash stops the underscore from matching
    // any character in LIKE.
    EXPECT_EQ(
        count("select 1 from pg_indexes where schemaname = 'public' and indexname like 'idx\\_%'"), 12 - 2);
}

TEST_F(SchemaCreationTest, CancelAtAnyStatementLeavesNoTableAndTheNextOpeningStartsAfresh)
{
    // Gates 1 and 2 cancel at the first statements, 10 and 11 on either side of the step from the
    // table script to the index script, and 22 before the last index statement.
    for (const int cancelAt : { 1, 2, 10, 11, 22 }) {
        SCOPED_TRACE(cancelAt);
        // Declared inside the loop, so each round gets its own seam set to cancel at that gate;
        // prompts are cleared so each round sees only its own message.
        ProgressWindow::TestSeam seam;
        seam.cancelAtGate(cancelAt);
        prompts.clear();

        EXPECT_FALSE(prepare());
        // The pg_class count covers indexes and sequences as well as tables, so a cancel must
        // leave no relation at all in the public schema.
        EXPECT_EQ(tableCount(), 0);
        EXPECT_EQ(count("select 1 from pg_class c join pg_namespace n on n.oid = c.relnamespace"
                        " where n.nspname = 'public'"),
            0);
        EXPECT_EQ(prompts.shownTexts(), QStringList { CreationCanceled });
        EXPECT_TRUE(errorReports.reports().isEmpty());
        EXPECT_FALSE(session().wasError());
    }
    // After all the cancels, an ordinary opening creates everything and writes version 3 without a
    // prompt.
    prompts.clear();
    ASSERT_TRUE(prepare());
    EXPECT_EQ(scalar("select VERSION from DBVERSION"), "3");
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// A table made before the opening under a name a script needs, so creation fails midway; the case
// also gives the expected start of the reported statement and the server's error.
struct CreationFailure {
    const char* name;
    const char* obstacle; // made before the opening, under a name the scripts need
    const char* failingStatement; // how the reported statement starts
    const char* errorText;
};

// Makes gtest print a case by its name alone.
void PrintTo(const CreationFailure& c, std::ostream* out)
{
    *out << c.name;
}

class SchemaCreationFailure : public SchemaCreationTest,
                              public ::testing::WithParamInterface<CreationFailure> { };

TEST_P(SchemaCreationFailure, RollsEverythingBackAndReportsTheFailingStatement)
{
    exec(GetParam().obstacle);
    ASSERT_FALSE(prepare());

    EXPECT_EQ(tableCount(), 1); // only the obstacle
    ASSERT_EQ(errorReports.reports().size(), 1);
    const auto& report = errorReports.reports()[0];
    EXPECT_EQ(report.message, CreationFailed);
    // Only the start of the statement is compared; the full reported statement is printed when it
    // does not match.
    EXPECT_TRUE(report.statement.startsWith(QString::fromUtf8(GetParam().failingStatement)))
        << report.statement.toStdString();
    EXPECT_EQ(report.errorText, QString::fromUtf8(GetParam().errorText));
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_FALSE(session().wasError());
}

// The index case works because PostgreSQL keeps tables and indexes in one namespace of relation
// names, so a table named like the index makes create index fail after every table was made.
INSTANTIATE_TEST_SUITE_P(Midway, SchemaCreationFailure,
    ::testing::Values(CreationFailure { "InTheTableScript", "create table STORY (X integer)",
                          "create table STORY (", "relation \"story\" already exists" },
        CreationFailure { "InTheIndexScript", "create table IDX_TASK$TASK_STORY_ID (X integer)",
            "create index IDX_TASK$TASK_STORY_ID on TASK(TASK_STORY_ID)",
            "relation \"idx_task$task_story_id\" already exists" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchemaCreationTest, AFailingFirstRowRollsTheNewTablesBackWithItsOwnMessage)
{
    // A 201-character user name, which the test expects the insert into LOGIN to refuse; the
    // tables made before that insert must be rolled back too.
    const std::string tooLongForLogin(201, 'u');
    ASSERT_FALSE(prepare(tooLongForLogin));

    EXPECT_EQ(tableCount(), 0);
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports()[0].message, QStringLiteral("Unable to insert default login."));
    EXPECT_TRUE(errorReports.reports()[0].statement.startsWith(QStringLiteral("insert into LOGIN(")));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// Another copy creates the same tables in its own transaction; ours waits on the
// first name the other took and, once the other commits, fails and rolls back.
TEST_F(SchemaCreationTest, ASecondCopyCreatingTheSameTablesFailsCleanlyAndReportsIt)
{
    // join waits for the other copy before the checks, so its commit has happened by then.
    OtherCopy other(database().connectString(), "create table DBVERSION (VERSION integer)");
    const bool prepared = prepare();
    other.join();

    EXPECT_FALSE(prepared);
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports()[0].message, CreationFailed);
    EXPECT_TRUE(errorReports.reports()[0].statement.startsWith(QStringLiteral("create table DBVERSION")));
    EXPECT_EQ(tableCount(), 1); // the other copy's
    EXPECT_FALSE(session().wasError());
}

// Same fixture, grouping the cases where tables already exist before the opening.
class VersionCheckTest : public SchemaCreationTest { };

TEST_F(VersionCheckTest, ExistingEmptyTablesWithoutAVersionGetTheFirstRows)
{
    // The tables exist without any row, so only the first rows are missing.
    createCurrentSchema();
    ASSERT_TRUE(prepare());
    const Rows expected
        = { { "3" }, { userName(), userName(), "1", "1", "1", "1" }, { "Default Product", "NULL" } };
    EXPECT_EQ(firstRows(), expected);
    ASSERT_EQ(progressSeam.windows().size(), 1); // nothing upgraded
    EXPECT_TRUE(progressSeam.windows()[0].texts.isEmpty()); // nor created
}

// A version table without a version: empty, or holding only a NULL another tool wrote.
struct NoVersionCase {
    const char* name;
    const char* rowsBefore;
};

void PrintTo(const NoVersionCase& c, std::ostream* out)
{
    *out << c.name;
}

class NoVersionWithTheLoginPresent : public VersionCheckTest,
                                     public ::testing::WithParamInterface<NoVersionCase> { };

TEST_P(NoVersionWithTheLoginPresent, KeepsTheVersionRowFailsOnTheLoginAndOpensNextTime)
{
    createCurrentSchema();
    // The Empty case has no statement to run.
    if (*GetParam().rowsBefore)
        exec(GetParam().rowsBefore);
    // Counted first so the last check holds in both cases: no row before for Empty, one NULL row
    // for OnlyANullRow.
    const int versionRowsBefore = count("select 1 from DBVERSION");
    // A login already holding the user's name makes the insert of the default login fail.
    exec("insert into LOGIN (LOGIN_USERNAME, LOGIN_REALNAME) values ('" + userName() + "', 'Someone')");

    EXPECT_FALSE(prepare());
    EXPECT_EQ(prompts.shownTexts(), QStringList { QStringLiteral("Unable to insert default login.") });
    // string_agg skips NULLs, so a NULL row does not show. The version 3 row stays even though the
    // login failed, and no product is written.
    EXPECT_EQ(scalar("select string_agg(VERSION::text, ',') from DBVERSION"), "3");
    EXPECT_EQ(count("select 1 from PRODUCT"), 0);
    EXPECT_TRUE(errorReports.reports().isEmpty());

    prompts.clear();
    EXPECT_TRUE(prepare()); // the next start sees version 3
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(count("select 1 from DBVERSION"), versionRowsBefore + 1) << "one version row written, once";
}

const NoVersionCase noVersionCases[] = {
    { "Empty", "" },
    { "OnlyANullRow", "insert into DBVERSION values (NULL)" },
};

INSTANTIATE_TEST_SUITE_P(Cases, NoVersionWithTheLoginPresent, ::testing::ValuesIn(noVersionCases),
    [](const ::testing::TestParamInfo<NoVersionCase>& info) { return std::string(info.param.name); });

TEST_F(VersionCheckTest, ALoginTableWithoutADbversionTableIsNotCreatedAgain)
{
    // Runs the table script only up to the MILESTONE table, which leaves one table; if find
    // returned npos, substr would run the whole script.
    const std::string tables = TablesScript;
    exec(tables.substr(0, tables.find("create table MILESTONE")));
    // The opening finds an existing table, creates nothing, and then fails to write the version,
    // leaving the one table as it was.
    EXPECT_FALSE(prepare());
    EXPECT_EQ(prompts.shownTexts(), QStringList { QStringLiteral("Unable to insert DBVERSION.") });
    EXPECT_EQ(tableCount(), 1);
}

struct VersionRefusal {
    int version;
    const char* message;
};

void PrintTo(const VersionRefusal& c, std::ostream* out)
{
    *out << "version " << c.version;
}

class VersionRefused : public SchemaCreationTest, public ::testing::WithParamInterface<VersionRefusal> { };

TEST_P(VersionRefused, WithAMessageAndWithoutWritingAnything)
{
    createCurrentSchema();
    // A STORYTAG row sits beside the version so the checks can show that existing data is left
    // untouched.
    exec("insert into DBVERSION (VERSION) values (" + std::to_string(GetParam().version)
        + ");"
          "insert into STORYTAG values (1, 1)");
    const std::vector<std::string> before = schemaSnapshot();

    EXPECT_FALSE(prepare());
    EXPECT_EQ(prompts.shownTexts(), QStringList { QString::fromUtf8(GetParam().message) });
    EXPECT_EQ(
        scalar("select string_agg(VERSION::text, ',') from DBVERSION"), std::to_string(GetParam().version));
    EXPECT_EQ(count("select 1 from LOGIN"), 0);
    EXPECT_EQ(count("select 1 from STORYTAG"), 1);
    EXPECT_EQ(schemaSnapshot(), before);
    // One window from prepare and none for an upgrade.
    EXPECT_EQ(progressSeam.windows().size(), 1); // no upgrade window
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(NewerOrNonsensical, VersionRefused,
    ::testing::Values(VersionRefusal { 4,
                          "The database version is newer, than the version of the software.&"
                          "Upgrade the software to a newer version." },
        VersionRefusal { 0,
            "The database reports the version 0, which no version of the software has written.&"
            "The database cannot be opened." },
        VersionRefusal { -2,
            "The database reports the version -2, which no version of the software has written.&"
            "The database cannot be opened." }),
    [](const auto& info) {
        // gtest names may hold only letters, digits and underscores, so -2 becomes MinusVersion2
        // and 4 becomes Version4.
        const int version = info.param.version;
        return (version < 0 ? "MinusVersion" : "Version") + std::to_string(version < 0 ? -version : version);
    });

// A table that cannot be read is not a missing one. Taking an unreadable version for
// none wrote a second version row, a second default product and a new login into a
// working database; taking an unreadable LOGIN for a missing table tried to create
// tables that exist and told the user it could not create them, hiding the real cause.
struct UnreadableTable {
    const char* name;
    const char* hold; // makes the select of the table fail, on a connection of its own
    const char* release;
    const char* message; // how the warning starts, before the server's error
};

void PrintTo(const UnreadableTable& c, std::ostream* out)
{
    *out << c.name;
}

class TableUnreadable : public SchemaCreationTest, public ::testing::WithParamInterface<UnreadableTable> { };

TEST_P(TableUnreadable, EndsTheOpeningWithTheServersErrorAndWritesNothing)
{
    createCurrentSchema();
    exec("insert into DBVERSION (VERSION) values (3)");
    const std::vector<std::string> before = schemaSnapshot();
    // A 300 ms statement timeout on the session, so a select waiting on the other connection's
    // lock fails instead of blocking the case.
    ASSERT_TRUE(session().run("set statement_timeout = 300"));
    exec(GetParam().hold);
    // A user missing from LOGIN, so an opening that went on would have written a login; the LOGIN
    // count below shows it did not.
    const bool opened = prepare("someone_else");
    // Released right after the opening so the checks below can read the tables.
    exec(GetParam().release);

    EXPECT_FALSE(opened);
    EXPECT_TRUE(errorReports.reports().isEmpty());
    ASSERT_EQ(prompts.shown().size(), 1);
    const QString text = prompts.shownTexts()[0];
    const QString expectedStart = QString::fromUtf8(GetParam().message);
    EXPECT_TRUE(text.startsWith(expectedStart)) << text.toStdString();
    EXPECT_GT(text.size(), expectedStart.size()) << "the server's error is missing";
    ASSERT_EQ(progressSeam.windows().size(), 1);
    EXPECT_TRUE(progressSeam.windows()[0].texts.isEmpty()); // no creation was attempted
    EXPECT_EQ(schemaSnapshot(), before);
    EXPECT_EQ(scalar("select string_agg(VERSION::text, ',') from DBVERSION"), "3");
    EXPECT_EQ(count("select 1 from LOGIN"), 0);
    EXPECT_EQ(count("select 1 from PRODUCT"), 0);
    EXPECT_FALSE(session().wasError());
}

// How the two warnings start; the server's error follows them in the prompt.
const char* const VersionUnreadable = "Unable to read the version of the database.&&";
const char* const TablesUnreadable = "Unable to read the tables of the database.&&";

INSTANTIATE_TEST_SUITE_P(Opening, TableUnreadable,
    ::testing::Values(
        UnreadableTable { "VersionSelectRefused", "revoke select on DBVERSION from current_user",
            "grant select on DBVERSION to current_user", VersionUnreadable },
        UnreadableTable { "VersionLockedByAnotherUser",
            "begin; lock table DBVERSION in access exclusive mode", "rollback", VersionUnreadable },
        UnreadableTable { "LoginSelectRefused", "revoke select on LOGIN from current_user",
            "grant select on LOGIN to current_user", TablesUnreadable },
        UnreadableTable { "LoginLockedByAnotherUser", "begin; lock table LOGIN in access exclusive mode",
            "rollback", TablesUnreadable }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VersionCheckTest, VersionThreeOpensWithoutAnyWriteOrUpgradeWindow)
{
    createCurrentSchema();
    exec("insert into DBVERSION (VERSION) values (3); insert into STORYTAG values (42, 1);"
         "insert into STORY (STORY_TAG_IDS) values ('7')");
    // Calls CheckDatabaseVersion without prepare's ProgressWindow; an empty window list and
    // unchanged rows show that nothing was upgraded or written.
    EXPECT_TRUE(CheckDatabaseVersion(userName()));
    EXPECT_TRUE(progressSeam.windows().isEmpty());
    EXPECT_EQ(rows("select STORYTAG_TAG_ID, STORYTAG_STORY_ID from STORYTAG"), (Rows { { "42", "1" } }));
    EXPECT_EQ(count("select 1 from LOGIN"), 0);
}

TEST_F(VersionCheckTest, DbVersionReadsTheFirstVersionAndMinusOneForNothing)
{
    EXPECT_EQ(DbVersion(), -1); // no table
    // A missing table leaves the session's error set, unlike TablesExist below.
    EXPECT_TRUE(session().wasError());
    createCurrentSchema();
    EXPECT_EQ(DbVersion(), -1); // no row
    exec("insert into DBVERSION values (NULL)");
    EXPECT_EQ(DbVersion(), -1);
    exec("insert into DBVERSION values (3)");
    EXPECT_EQ(DbVersion(), 3) << "a NULL row does not hide the version beside it";
    exec("delete from DBVERSION; insert into DBVERSION values (2); insert into DBVERSION values (5)");
    // With two versions, the test only ties DbVersion to the first row a plain select returns, not
    // to the smaller or the larger value.
    EXPECT_EQ(DbVersion(), std::stoi(scalar("select VERSION from DBVERSION")));
}

TEST_F(VersionCheckTest, TablesExistAsksLoginAndLeavesNoError)
{
    // Asking for a missing LOGIN table still leaves no session error.
    EXPECT_EQ(TablesExist(), false);
    EXPECT_FALSE(session().wasError());
    exec("create table LOGIN (LOGIN_ID integer)");
    EXPECT_EQ(TablesExist(), true);
    EXPECT_FALSE(session().wasError());
}

} // namespace
