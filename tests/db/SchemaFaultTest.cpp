// Creating the tables and each upgrade step, cut off by a lost connection at every
// statement that creates or alters something and at every row they write: nothing
// of the cut transaction may stay, the loss is reported, and the next opening does
// the work on the connection the program opens again.

#include "SchemaTestSupport.h"
#include "support/FaultInjector.h"
#include "support/ShownReports.h"

#include "db/SchemaScripts.h"
#include "db/SchemaUpgrade.h"
#include "db/SchemaVersion.h"

#include <cctype>
#include <functional>
#include <memory>
#include <regex>

using namespace mv;
using namespace schematest;

namespace {

const std::string ConnectionLost = "The connection to the database was lost.";

// The names a script creates, as the server keeps them (unquoted, so lower case).
std::vector<std::string> createdNames(const char* script)
{
    static const std::regex creation(
        R"(create\s+(?:unique\s+)?(?:table|index)\s+([^\s(]+))", std::regex::icase);
    std::vector<std::string> names;
    const std::string text(script);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), creation);
         match != std::sregex_iterator(); ++match) {
        std::string name = (*match)[1];
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    return names;
}

class SchemaFaultTest : public FreshDatabaseTest {
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        injector = std::make_unique<FaultInjector>(database().connectString(), session());
    }

    void TearDown() override
    {
        injector.reset();
        FreshDatabaseTest::TearDown();
    }

    // The schema and every row: what a cut transaction must leave as it found.
    std::string state()
    {
        std::string all;
        for (const std::string& line : schemaSnapshot())
            all += line + "\n";
        return all + injector->contents();
    }

    std::string takeReports() { return TakeShownReports(prompts, errorReports); }

    void expectUnchangedAndReported(const std::string& before)
    {
        EXPECT_EQ(state(), before);
        const std::string reports = takeReports();
        EXPECT_NE(reports.find(ConnectionLost), std::string::npos) << reports;
    }

    std::unique_ptr<FaultInjector> injector;
};

// Every table and index the scripts create, tables first.
const std::vector<std::string>& createdSchemaNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = createdNames(TablesScript);
        for (const std::string& index : createdNames(IndexesScript))
            all.push_back(index);
        return all;
    }();
    return names;
}

TEST(SchemaScripts, CreateTheTablesAndIndexesTheFaultCasesCutAt)
{
    const std::size_t tables = createdNames(TablesScript).size();
    EXPECT_GE(tables, 8u);
    EXPECT_GT(createdSchemaNames().size(), tables);
}

// One case per creation, each on a fresh database: the cuts run side by side.
class CreationFault : public SchemaFaultTest, public ::testing::WithParamInterface<std::string> { };

TEST_P(CreationFault, ALossLeavesNoTableAndTheNextOpeningCreatesThemAll)
{
    const std::string before = state();
    injector->cutAtCreationOf(GetParam());
    {
        ProgressWindow progress;
        EXPECT_FALSE(PrepareSchema(progress, userName()));
    }
    EXPECT_TRUE(injector->cut());
    injector->disarm();
    expectUnchangedAndReported(before);

    ProgressWindow progress;
    EXPECT_TRUE(PrepareSchema(progress, userName())) << takeReports();
    EXPECT_EQ(static_cast<std::size_t>(tableCount()), createdNames(TablesScript).size());
}

INSTANTIATE_TEST_SUITE_P(
    AtEveryCreation, CreationFault, ::testing::ValuesIn(createdSchemaNames()), [](const auto& info) {
        // Index names hold a '$', which a case name cannot.
        std::string name = info.param;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

class UpgradeFault;

struct UpgradeCase {
    const char* name;
    std::function<void(UpgradeFault&)> createSchema;
    std::function<bool(ProgressWindow&)> step;
    std::vector<std::string> alteredTables; // each is locked in turn, so the step's statement on it waits
    const char* versionAfter;
};

void PrintTo(const UpgradeCase& c, std::ostream* out)
{
    *out << c.name;
}

class UpgradeFault : public SchemaFaultTest, public ::testing::WithParamInterface<UpgradeCase> {
public:
    void createVersionOne() { createVersionOneSchema(); }
    void createVersionTwo() { createVersionTwoSchema(); }

protected:
    // Stories whose tag lists the conversion turns into rows, a stale tag row, and
    // rows in the tables that gain a column.
    void addRows()
    {
        exec("insert into STORY (STORY_ID, STORY_TAG_IDS) values (1, '3,7'), (2, NULL), (3, '4');"
             "insert into STORYTAG (STORYTAG_TAG_ID, STORYTAG_STORY_ID) values (42, 1);"
             "insert into TASK (TASK_NAME) values ('a task');"
             "insert into IMPEDIMENT (IMPEDIMENT_NAME) values ('an impediment')");
    }
};

TEST_P(UpgradeFault, ALossAtAnyStatementOrWriteKeepsTheOldVersionAndTheStepThenGoesThrough)
{
    const UpgradeCase& c = GetParam();
    c.createSchema(*this);
    addRows();
    injector->installWriteTriggers();
    const std::string before = state();
    int points = 0;

    for (const std::string& table : c.alteredTables) {
        SCOPED_TRACE("cut at the statement on " + table);
        injector->cutAtTable(table);
        ProgressWindow progress;
        EXPECT_FALSE(c.step(progress));
        EXPECT_TRUE(injector->cut());
        injector->disarm();
        expectUnchangedAndReported(before);
        ++points;
    }

    const FaultRunResult run = CutAtEveryWrite(
        *injector,
        [&] {
            ProgressWindow progress;
            c.step(progress);
        },
        [&](int point) {
            SCOPED_TRACE("cut at write " + std::to_string(point));
            expectUnchangedAndReported(before);
        });
    points += run.points;
    EXPECT_GE(run.points, 1);
    EXPECT_EQ(scalar("select string_agg(VERSION::text, ',') from DBVERSION"), c.versionAfter);
    EXPECT_EQ(takeReports().find(ConnectionLost), std::string::npos);
    RecordProperty("fault_points", points);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, UpgradeFault,
    ::testing::Values(UpgradeCase { "ToVersionTwo", [](UpgradeFault& t) { t.createVersionOne(); },
                          UpgradeToV2, { "dbversion", "task", "impediment" }, "2" },
        UpgradeCase { "ToVersionThree", [](UpgradeFault& t) { t.createVersionTwo(); }, UpgradeToV3,
            { "dbversion", "milestone", "storytag", "impediment" }, "3" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
