/*
 * Checks the four schema scripts as text, and then by running them on a live server. The text
 * checks cover byte size, line count, line endings and statement count. TablesScript is parsed
 * back into tables and columns and rebuilt with the padding rule, then compared with the MV_SCHEMA
 * record description and its field kinds. IndexesScript and the two upgrade scripts are compared
 * line by line with known statements. The server tests run each script through libpq, cut at ";"
 * just as cutAtSemicolons cuts them. They then read information_schema and the pg_ catalogs to
 * check tables, column types, keys, unique constraints and index names.
 */
#include "db/SchemaScripts.h"
#include "db/SchemaTables.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The script's lines without their ends; the text must end with a line end.
Lines splitLines(std::string_view text, std::string_view eol)
{
    // Each match of eol ends one line, and start moves past it. For example, "a\r\nb\r\n" with
    // "\r\n" gives {"a", "b"} and leaves start at 6, the text's size.
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(eol, start)) != std::string_view::npos; start = end + eol.size())
        lines.emplace_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

bool isBlank(std::string_view text)
{
    // Bytes 1 to 32 count as blank and NUL does not. An empty string is blank, because all_of is
    // true on an empty range.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 1 && c <= 32; });
}

// Cut the way the script runner cuts a script without quotes: at every ";".
// Returns the statements; `tail` receives what follows the last ";".
Lines cutAtSemicolons(std::string_view script, std::string* tail)
{
    Lines statements;
    std::size_t start = 0;
    // The statements exclude their ";". For example, "a;b;\n" gives {"a", "b"} with tail "\n".
    for (std::size_t end; (end = script.find(';', start)) != std::string_view::npos; start = end + 1)
        statements.emplace_back(script.substr(start, end - start));
    *tail = std::string(script.substr(start));
    return statements;
}

std::string lowered(std::string text)
{
    // Converts through unsigned char, because std::tolower is undefined for negative char values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct Column {
    std::string name;
    std::string kind; // record field kind from the table description
    std::string definition; // type and constraint as written in the script
};

struct Table {
    std::string name;
    std::vector<Column> columns;
};

std::vector<Table> describedTables()
{
    std::vector<Table> tables;
// MV_SCHEMA calls MV_ADD_TABLE for each table, and that table's column list calls MV_ADD_COLUMN,
// which appends to the most recently added table. Tables and columns therefore keep the
// description's order, and definition stays empty.
#define MV_ADD_COLUMN(name, kind) tables.back().columns.push_back({ #name, #kind, {} });
#define MV_ADD_TABLE(name, columns)                                                                          \
    tables.push_back({ #name, {} });                                                                         \
    columns(MV_ADD_COLUMN)
    MV_SCHEMA(MV_ADD_TABLE)
#undef MV_ADD_TABLE
#undef MV_ADD_COLUMN
    return tables;
}

std::string columnLine(const std::string& name, const std::string& definition, bool last)
{
    // Names are padded to 20 characters and then get one separating blank. LOGIN_ID (8 characters)
    // gets 13 blanks, a 20-character name gets 1, and longer names also get just 1.
    std::string padded = name;
    if (padded.size() < 20)
        padded.resize(20, ' ');
    // Only the last column of a table has no trailing comma.
    return "\t" + padded + " " + definition + (last ? "" : ",");
}

// Reads TablesScript back into tables and columns, failing on any line that
// breaks the layout (header, column lines, ");", empty line).
std::vector<Table> parsedTables()
{
    const Lines lines = splitLines(TablesScript, "\n");
    std::vector<Table> tables;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& header = lines[i++];
        const std::string prefix = "create table ";
        const std::string suffix = " (";
        // rfind(prefix, 0) == 0 tests whether the header starts with prefix.
        if (header.rfind(prefix, 0) != 0 || !header.ends_with(suffix)) {
            ADD_FAILURE() << "not a table header: " << header;
            return tables;
        }
        Table table { header.substr(prefix.size(), header.size() - prefix.size() - suffix.size()), {} };
        for (; i < lines.size() && lines[i] != ");"; ++i) {
            const std::string& line = lines[i];
            // With no space on the line, nameEnd is npos, so definitionStart is npos too and the
            // line is rejected below.
            const std::size_t nameEnd = line.find(' ');
            const std::size_t definitionStart = line.find_first_not_of(' ', nameEnd);
            if (line.empty() || line[0] != '\t' || definitionStart == std::string::npos) {
                ADD_FAILURE() << "not a column line: " << line;
                return tables;
            }
            std::string definition = line.substr(definitionStart);
            if (definition.ends_with(","))
                definition.pop_back();
            // The name runs from after the tab to the first space. kind stays empty because the
            // script does not carry it.
            table.columns.push_back({ line.substr(1, nameEnd - 1), {}, definition });
        }
        // At this point lines[i] is ");", or i has reached the end. The line after it must be
        // empty, so a table missing either one is reported.
        if (i + 1 >= lines.size() || lines[i + 1] != "") {
            ADD_FAILURE() << "table " << table.name << " is not closed by \");\" and an empty line";
            return tables;
        }
        // Skips both ");" and the empty line that follows it.
        i += 2;
        tables.push_back(std::move(table));
    }
    return tables;
}

// --- the shape of all four texts --------------------------------------------

struct ScriptShape {
    const char* name;
    const char* text;
    std::size_t bytes;
    std::size_t lines;
    std::string_view eol;
    std::size_t statements;
};

void PrintTo(const ScriptShape& shape, std::ostream* out)
{
    *out << shape.name;
}

class SchemaScriptShape : public testing::TestWithParam<ScriptShape> { };

TEST_P(SchemaScriptShape, HasItsByteSizeLineEndsAndStatements)
{
    const ScriptShape& s = GetParam();
    const std::string_view text(s.text);
    // Byte size and line count are pinned exactly, so any edit to a script shows up here.
    EXPECT_EQ(text.size(), s.bytes);
    EXPECT_EQ(splitLines(text, s.eol).size(), s.lines);

    // Line ends are uniform: CR only inside CR LF for the upgrade scripts, never in the others.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // With CR LF endings, every LF must follow a CR and every CR must precede an LF. ASSERT
        // stops at the first bad byte, so one fault is not reported once per byte.
        if (s.eol == "\r\n") {
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at " << i;
            }
            if (text[i] == '\r') {
                ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare carriage return at " << i;
            }
        } else {
            ASSERT_NE(text[i], '\r') << "carriage return at " << i;
        }
    }

    // The runner treats quotes and backslashes specially; without them the cut is at ";" alone.
    EXPECT_EQ(text.find_first_of("'\"\\"), std::string_view::npos);

    std::string tail;
    const Lines statements = cutAtSemicolons(text, &tail);
    EXPECT_EQ(statements.size(), s.statements);
    for (const std::string& statement : statements)
        EXPECT_FALSE(isBlank(statement)) << "empty statement in " << s.name;
    // The tail must hold something, because isBlank is true for an empty tail. A script must
    // therefore end with blank text after its last ";".
    EXPECT_FALSE(tail.empty());
    EXPECT_TRUE(isBlank(tail)) << "text after the last statement: " << tail;
}

INSTANTIATE_TEST_SUITE_P(AllScripts, SchemaScriptShape,
    testing::Values(ScriptShape { "TablesScript", TablesScript, 2854, 105, "\n", 10 },
        ScriptShape { "IndexesScript", IndexesScript, 880, 22, "\n", 12 },
        ScriptShape { "UpgradeScriptV2", UpgradeScriptV2, 124, 2, "\r\n", 2 },
        ScriptShape { "UpgradeScriptV3", UpgradeScriptV3, 379, 7, "\r\n", 6 }),
    [](const testing::TestParamInfo<ScriptShape>& info) { return std::string(info.param.name); });

// --- TablesScript -------------------------------------------------------------

TEST(TablesScript, ContainsTheReferenceLines)
{
    const std::string text(TablesScript);
    const char* const lines[] = {
        "\tLOGIN_ID             serial primary key,\n", // 8 characters, 13 blanks of padding
        "\tLOGIN_USERNAME       varchar(200) unique,\n",
        "\tMILESTONE_PRODUCT_ID integer,\n", // exactly 20 characters
        "\tMILESTONE_DESCRIPTION text\n", // longer, last column
        "\tIMPEDIMENT_RESOLVED  varchar(1),\n", // 19 characters, two blanks
        "\tSTORY_SUM_OF_TASK_HOURS_ESTIMATED double precision,\n",
        "\tTASK_STORY_ID        bigint,\n",
        "\tVERSION              integer\n);\n\n",
    };
    for (const char* line : lines)
        EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line;
    EXPECT_TRUE(text.starts_with("create table LOGIN (\n"));
    EXPECT_TRUE(text.ends_with(");\n\n"));
}

TEST(TablesScript, EveryColumnLineFollowsTheLayoutRule)
{
    // Rebuilding from the parsed pieces with columnLine and comparing byte for byte proves every
    // column line follows the padding rule. A stray blank or tab would make the texts differ.
    const std::vector<Table> tables = parsedTables();
    std::string rebuilt;
    for (const Table& table : tables) {
        rebuilt += "create table " + table.name + " (\n";
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const Column& c = table.columns[i];
            rebuilt += columnLine(c.name, c.definition, i + 1 == table.columns.size()) + "\n";
        }
        rebuilt += ");\n\n";
    }
    EXPECT_EQ(rebuilt, std::string(TablesScript));
}

TEST(TablesScript, TablesAndColumnsMatchTheRecordDescription)
{
    const std::vector<Table> described = describedTables();
    const std::vector<Table> parsed = parsedTables();
    // The tables are compared by position, so the script must list tables and columns in the same
    // order as the description.
    ASSERT_EQ(parsed.size(), described.size());
    for (std::size_t t = 0; t < parsed.size(); ++t) {
        EXPECT_EQ(parsed[t].name, described[t].name);
        std::vector<std::string> parsedNames, describedNames;
        for (const Column& c : parsed[t].columns)
            parsedNames.push_back(c.name);
        for (const Column& c : described[t].columns)
            describedNames.push_back(c.name);
        EXPECT_EQ(parsedNames, describedNames) << "table " << described[t].name;
    }
}

// A column's SQL type has to hold what its record field carries.
TEST(TablesScript, ColumnTypesFitTheRecordFieldKinds)
{
    const std::vector<Table> described = describedTables();
    const std::vector<Table> parsed = parsedTables();
    ASSERT_EQ(parsed.size(), described.size());
    // An Int64 field fits serial primary key or bigint, and a String fits text or any varchar(n).
    // Any kind the lambda does not name fails.
    const auto fits = [](const std::string& kind, const std::string& definition) {
        if (kind == "Int64")
            return definition == "serial primary key" || definition == "bigint";
        if (kind == "Int")
            return definition == "integer";
        if (kind == "Double")
            return definition == "double precision";
        if (kind == "Date")
            return definition == "date";
        if (kind == "String")
            return definition == "text" || definition.starts_with("varchar(");
        return false;
    };
    for (std::size_t t = 0; t < parsed.size(); ++t) {
        ASSERT_EQ(parsed[t].columns.size(), described[t].columns.size()) << parsed[t].name;
        for (std::size_t c = 0; c < parsed[t].columns.size(); ++c)
            EXPECT_TRUE(fits(described[t].columns[c].kind, parsed[t].columns[c].definition))
                << parsed[t].columns[c].name << ": " << described[t].columns[c].kind << " as "
                << parsed[t].columns[c].definition;
    }
}

// --- IndexesScript and the upgrades --------------------------------------------

const Lines& indexStatements()
{
    // These statements appear in script order. Index names join table and column with "$". The two
    // alter statements add the DQ_ unique constraints.
    static const Lines statements = {
        "create index IDX_MILESTONE$MILESTONE_PRODUCT_ID on MILESTONE(MILESTONE_PRODUCT_ID);",
        "create index IDX_PRODUCT$PRODUCT_NAME on PRODUCT(PRODUCT_NAME);",
        "create index IDX_SPRINT$SPRINT_PRODUCT_ID on SPRINT(SPRINT_PRODUCT_ID);",
        "alter table SPRINT add constraint DQ_SPRINT unique (SPRINT_PRODUCT_ID, SPRINT_NAME);",
        "create index IDX_TAG$TAG_PRODUCT_ID on TAG(TAG_PRODUCT_ID);",
        "create index IDX_STORYTAG$STORYTAG_TAG_ID on STORYTAG(STORYTAG_TAG_ID);",
        "create index IDX_STORYTAG$STORYTAG_STORY_ID on STORYTAG(STORYTAG_STORY_ID);",
        "alter table STORY add constraint DQ_STORY unique (STORY_PRODUCT_ID, STORY_CODE);",
        "create index IDX_STORY$STORY_SPRINT_ID on STORY(STORY_SPRINT_ID);",
        "create index IDX_TASK$TASK_SPRINT_ID on TASK(TASK_SPRINT_ID);",
        "create index IDX_TASK$TASK_STORY_ID on TASK(TASK_STORY_ID);",
        "create index IDX_IMPEDIMENT$IMPEDIMENT_PRODUCT_ID on IMPEDIMENT(IMPEDIMENT_PRODUCT_ID);",
    };
    return statements;
}

TEST(IndexesScript, HoldsEveryStatementInGroupsAfterTwoEmptyLines)
{
    const Lines& s = indexStatements();
    // The script opens with two empty lines, its groups are separated by single empty lines, and
    // the trailing "" comes from the script's closing empty line.
    const Lines expected = { "", "", s[0], "", s[1], "", s[2], s[3], "", s[4], "", s[5], s[6], "", s[7], s[8],
        "", s[9], s[10], "", s[11], "" };
    EXPECT_EQ(splitLines(IndexesScript, "\n"), expected);
}

// Version 1 kept only the last 24 characters of an index name after "IDX_".
std::string versionOneIndexName(const std::string& fullName)
{
    // substr(4) drops "IDX_". For example, IDX_MILESTONE$MILESTONE_PRODUCT_ID leaves a
    // 30-character rest, whose last 24 characters give IDX_ONE$MILESTONE_PRODUCT_ID.
    const std::string rest = fullName.substr(4);
    return "IDX_" + (rest.size() > 24 ? rest.substr(rest.size() - 24) : rest);
}

TEST(UpgradeScriptV3, DropsTheCutNamesAndRecreatesTheIndexesWithTheirIndexesScriptText)
{
    const Lines lines = splitLines(UpgradeScriptV3, "\r\n");
    ASSERT_EQ(lines.size(), 7u);
    const Lines indexLines = splitLines(IndexesScript, "\n");
    const std::string renamed[] = { "IDX_MILESTONE$MILESTONE_PRODUCT_ID", "IDX_STORYTAG$STORYTAG_STORY_ID",
        "IDX_IMPEDIMENT$IMPEDIMENT_PRODUCT_ID" };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i], "drop index " + versionOneIndexName(renamed[i]) + ";");
        const std::string create = "create index " + renamed[i] + " on ";
        const auto found = std::find_if(indexLines.begin(), indexLines.end(),
            [&](const std::string& line) { return line.starts_with(create); });
        ASSERT_NE(found, indexLines.end()) << renamed[i];
        EXPECT_EQ(lines[4 + i], *found);
    }
    EXPECT_EQ(lines[3], "");

    // Exactly these three names are long enough to have been cut.
    std::size_t cut = 0;
    for (const std::string& statement : indexStatements())
        if (statement.starts_with("create index ") && statement.find(" on ") - 17 > 24)
            ++cut;
    EXPECT_EQ(cut, 3u);
}

TEST(UpgradeScriptV2, AddsTheTwoImportanceColumns)
{
    const Lines expected = { "alter table TASK add TASK_IMPORTANCE double precision;",
        "alter table IMPEDIMENT add IMPEDIMENT_IMPORTANCE double precision;" };
    EXPECT_EQ(splitLines(UpgradeScriptV2, "\r\n"), expected);
}

// --- on a real server -------------------------------------------------------------

struct ConnectionCloser {
    // Used as the unique_ptr deleter, so the connection is closed when the Session is destroyed.
    void operator()(PGconn* c) const { PQfinish(c); }
};

class Session {
public:
    explicit Session(const TestDatabase& db)
        : m_conn(PQconnectdb(db.connectString().c_str()))
    {
        // The check is non-fatal, so a failed connection shows up here and again in every later
        // query.
        EXPECT_EQ(PQstatus(m_conn.get()), CONNECTION_OK) << PQerrorMessage(m_conn.get());
    }

    // Rows of a query as text, NULL read as "".
    std::vector<Lines> rows(const std::string& sql) const
    {
        // PQclear as the deleter frees the result on every path out of the function.
        std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(m_conn.get(), sql.c_str()), &PQclear);
        EXPECT_EQ(PQresultStatus(result.get()), PGRES_TUPLES_OK)
            << sql << ": " << PQerrorMessage(m_conn.get());
        std::vector<Lines> out;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            out.emplace_back();
            for (int c = 0; c < PQnfields(result.get()); ++c)
                out.back().emplace_back(PQgetvalue(result.get(), r, c));
        }
        return out;
    }

    // Sends each statement of a script on its own, as the script runner does.
    void runScript(std::string_view script) const
    {
        std::string tail;
        // The script is cut exactly as the shape test cuts it. The tail is dropped, and each
        // statement must return PGRES_COMMAND_OK.
        for (const std::string& statement : cutAtSemicolons(script, &tail)) {
            std::unique_ptr<PGresult, decltype(&PQclear)> result(
                PQexec(m_conn.get(), statement.c_str()), &PQclear);
            EXPECT_EQ(PQresultStatus(result.get()), PGRES_COMMAND_OK)
                << statement << ": " << PQerrorMessage(m_conn.get());
        }
    }

private:
    std::unique_ptr<PGconn, ConnectionCloser> m_conn;
};

// information_schema's spelling of a type as the script writes it.
std::string serverType(const Lines& row) // data_type, character_maximum_length, column_default
{
    // For example, character varying with a maximum length of 200 becomes varchar(200). An integer
    // column whose default calls nextval is reported as serial. Other types, such as bigint, text,
    // date and double precision, pass through unchanged.
    if (row[0] == "character varying")
        return "varchar(" + row[1] + ")";
    if (row[0] == "integer" && row[2].starts_with("nextval("))
        return "serial";
    return row[0];
}

std::string typeOf(const std::string& definition)
{
    // Strips one trailing constraint, so "serial primary key" becomes "serial" and "varchar(200)
    // unique" becomes "varchar(200)".
    for (const char* constraint : { " primary key", " unique" })
        if (definition.ends_with(constraint))
            return definition.substr(0, definition.size() - std::strlen(constraint));
    return definition;
}

Lines columnsOf(const Session& session, const std::string& table)
{
    Lines columns;
    // Ordering by ordinal_position returns columns in creation order, which is the script's order.
    for (const Lines& row :
        session.rows("select column_name, data_type, coalesce(character_maximum_length::text, ''), "
                     "coalesce(column_default, '') from information_schema.columns "
                     "where table_schema = 'public' and table_name = '"
            + table + "' order by ordinal_position"))
        columns.push_back(row[0] + " " + serverType({ row[1], row[2], row[3] }));
    return columns;
}

TEST(SchemaScriptsOnServer, BuildTheTablesIndexesAndConstraintsTheScriptsDescribe)
{
    REQUIRE_TEST_DATABASE();
    TestDatabase db;
    Session session(db);
    session.runScript(TablesScript);
    session.runScript(IndexesScript);

    const std::vector<Table> tables = parsedTables();
    Lines expectedTables;
    for (const Table& table : tables)
        expectedTables.push_back(lowered(table.name));
    std::sort(expectedTables.begin(), expectedTables.end());
    Lines actualTables;
    // collate "C" sorts by bytes, which matches std::sort on the expected list.
    for (const Lines& row : session.rows("select table_name from information_schema.tables "
                                         "where table_schema = 'public' and table_type = 'BASE TABLE' "
                                         "order by table_name collate \"C\""))
        actualTables.push_back(row[0]);
    EXPECT_EQ(actualTables, expectedTables);

    Lines expectedPrimaryKeys;
    for (const Table& table : tables) {
        Lines expectedColumns;
        for (const Column& c : table.columns) {
            expectedColumns.push_back(lowered(c.name) + " " + typeOf(c.definition));
            // Only columns defined inline as primary key are expected. They are recorded as
            // table.column in lower case.
            if (c.definition.ends_with(" primary key"))
                expectedPrimaryKeys.push_back(lowered(table.name) + "." + lowered(c.name));
        }
        EXPECT_EQ(columnsOf(session, lowered(table.name)), expectedColumns) << table.name;
    }

    // Lists every table.column pair belonging to a constraint of the given type, ordered by bytes.
    const auto constraintColumns = [&](const std::string& type) {
        Lines out;
        for (const Lines& row : session.rows(
                 "select k.table_name, k.column_name from information_schema.table_constraints c "
                 "join information_schema.key_column_usage k on k.constraint_name = c.constraint_name "
                 "and k.table_schema = c.table_schema where c.table_schema = 'public' and c.constraint_type "
                 "= '"
                 + type + "' order by k.table_name collate \"C\", k.column_name collate \"C\""))
            out.push_back(row[0] + "." + row[1]);
        return out;
    };
    std::sort(expectedPrimaryKeys.begin(), expectedPrimaryKeys.end());
    EXPECT_EQ(constraintColumns("PRIMARY KEY"), expectedPrimaryKeys);

    // Collects only the DQ_ constraints, escaping "_" so LIKE takes it literally. Each row holds
    // its columns joined in key order.
    const std::vector<Lines> unique = session.rows(
        "select c.constraint_name, c.table_name, string_agg(k.column_name, ',' order by k.ordinal_position) "
        "from information_schema.table_constraints c join information_schema.key_column_usage k "
        "on k.constraint_name = c.constraint_name and k.table_schema = c.table_schema "
        "where c.table_schema = 'public' and c.constraint_type = 'UNIQUE' and c.constraint_name like "
        "'dq\\_%' "
        "group by c.constraint_name, c.table_name order by c.constraint_name collate \"C\"");
    const std::vector<Lines> expectedUnique = { { "dq_sprint", "sprint", "sprint_product_id,sprint_name" },
        { "dq_story", "story", "story_product_id,story_code" } };
    EXPECT_EQ(unique, expectedUnique);
    // The full UNIQUE list also includes LOGIN_USERNAME's inline unique, alongside the columns of
    // the two DQ_ constraints.
    EXPECT_EQ(constraintColumns("UNIQUE"),
        (Lines { "login.login_username", "sprint.sprint_name", "sprint.sprint_product_id", "story.story_code",
            "story.story_product_id" }));

    std::vector<Lines> expectedIndexes;
    for (const std::string& statement : indexStatements()) {
        if (!statement.starts_with("create index "))
            continue;
        const std::size_t on = statement.find(" on ");
        const std::size_t open = statement.find('(', on);
        // The name runs from character 13 to " on ", the table lies between " on " and "(", and
        // the column between "(" and the closing ");", so size - open - 3 drops ")" and ";".
        expectedIndexes.push_back(
            { lowered(statement.substr(13, on - 13)), lowered(statement.substr(on + 4, open - on - 4)),
                lowered(statement.substr(open + 1, statement.size() - open - 3)) });
    }
    std::sort(expectedIndexes.begin(), expectedIndexes.end());
    // indkey[0] is the indexed column, and indnatts = 1 keeps only single-column indexes, which
    // the expected list is made of.
    const std::vector<Lines> indexes
        = session.rows("select i.relname, t.relname, a.attname from pg_index x "
                       "join pg_class i on i.oid = x.indexrelid join pg_class t on t.oid = x.indrelid "
                       "join pg_attribute a on a.attrelid = t.oid and a.attnum = x.indkey[0] "
                       "join pg_namespace n on n.oid = t.relnamespace "
                       "where n.nspname = 'public' and i.relname like 'idx\\_%' and x.indnatts = 1 order by "
                       "i.relname collate \"C\"");
    EXPECT_EQ(indexes, expectedIndexes);
}

TEST(SchemaScriptsOnServer, UpgradesBringAVersionOneLayoutToTheCurrentSchema)
{
    REQUIRE_TEST_DATABASE();
    TestDatabase db;
    Session session(db);
    session.runScript(TablesScript);
    session.runScript(IndexesScript);
    // Turn the fresh schema back into a version-1 one: no importance columns, cut index names.
    session.runScript("alter table TASK drop column TASK_IMPORTANCE; alter table IMPEDIMENT drop column "
                      "IMPEDIMENT_IMPORTANCE; alter index IDX_MILESTONE$MILESTONE_PRODUCT_ID rename to "
                      "IDX_ONE$MILESTONE_PRODUCT_ID; alter index IDX_STORYTAG$STORYTAG_STORY_ID rename to "
                      "IDX_ORYTAG$STORYTAG_STORY_ID; alter index IDX_IMPEDIMENT$IMPEDIMENT_PRODUCT_ID rename "
                      "to IDX_NT$IMPEDIMENT_PRODUCT_ID;");

    session.runScript(UpgradeScriptV2);
    // ALTER TABLE ADD appends the new column, so it must be the last one.
    EXPECT_EQ(columnsOf(session, "task").back(), "task_importance double precision");
    EXPECT_EQ(columnsOf(session, "impediment").back(), "impediment_importance double precision");

    session.runScript(UpgradeScriptV3);
    // After V3, the idx_ names must be exactly the full names from IndexesScript, with none of the
    // cut names left.
    const std::vector<Lines> names = session.rows(
        "select indexname from pg_indexes where schemaname = 'public' and indexname like 'idx\\_%' "
        "order by indexname collate \"C\"");
    std::vector<Lines> expected;
    for (const std::string& statement : indexStatements())
        if (statement.starts_with("create index "))
            expected.push_back({ lowered(statement.substr(13, statement.find(" on ") - 13)) });
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

} // namespace
