/*
 * Checks how runScript cuts a script into statements, asks a gate before each one, and stops when
 * the gate says so or the executor fails. The cases feed a RecordingExecutor that keeps every
 * statement it is handed, and the gate records each offset it is shown. The last test runs a
 * script through the session's own executor on a live server.
 */
#include "SqlTestSupport.h"

#include "framework/sql/ScriptRunner.h"
#include "framework/sql/Sql.h"

#include <gtest/gtest.h>

using namespace mv;
using namespace sqltest;

namespace {

// Keeps each statement in order and answers false only for the call whose count equals failAt;
// with failAt 0 the count, at least 1 after the push, never matches.
class RecordingExecutor : public StatementExecutor {
public:
    bool execute(const std::string& statement) override
    {
        statements.push_back(statement);
        return statements.size() != failAt;
    }
    std::vector<std::string> statements;
    std::size_t failAt = 0; // 1-based; 0 never fails
};

// The gate sees the offset of the semicolon that closes each statement, or the script's length for
// the last statement, so "a; b" gives 1 and 4.
struct ScriptCase {
    const char* name;
    std::string script;
    std::vector<std::string> statements;
    std::vector<int> gateOffsets;
};

std::vector<ScriptCase> scriptCases()
{
    using namespace std::string_literals;
    return {
        { "empty", "", {}, {} },
        { "blanks only", " \t\r\n\n ", {}, {} },
        { "every control byte is skipped", "\x01\x02\x1f select 1", { "select 1" }, { 12 } },
        { "two statements", "a;b;", { "a", "b" }, { 1, 3 } },
        { "leading blank lines", "\n\n\t\r\ncreate table T (A int);\n", { "create table T (A int)" },
            { 27 } },
        { "statement keeps inner and trailing blanks", "a\tb\n ;", { "a\tb\n " }, { 5 } },
        { "text after the last semicolon", "a; b", { "a", "b" }, { 1, 4 } },
        { "line breaks after the last semicolon", "a;\n\n", { "a" }, { 1 } },
        { "empty statements", ";;", { "", "" }, { 0, 1 } },
        { "semicolon in apostrophes", "x 'a;b' y;c", { "x 'a;b' y", "c" }, { 9, 11 } },
        { "semicolon in quotation marks", "\"a;b\";c", { "\"a;b\"", "c" }, { 5, 7 } },
        { "doubled apostrophes become one", "'it''s';", { "'it's'" }, { 7 } },
        { "doubled apostrophes inside quotation marks", "\"a''b\";", { "\"a'b\"" }, { 6 } },
        { "backslash carries the quote", "'a\\';b';c", { "'a\\';b'", "c" }, { 7, 9 } },
        { "backslash carries a backslash", "'a\\\\';b", { "'a\\\\'", "b" }, { 5, 7 } },
        { "unclosed quote runs to the end", "'open; still", { "'open; still" }, { 12 } },
        { "backslash at the very end", "'x\\", { "'x\\" }, { 3 } },
        { "NUL ends the script", "a;b\0c;d"s, { "a", "b" }, { 1, 3 } },
        { "bytes above 127 are not skipped", "\xc3\xa9x;\x7f", { "\xc3\xa9x", "\x7f" }, { 3, 5 } },
    };
}

TEST(ScriptRunner, CutsScriptsIntoStatements)
{
    for (const ScriptCase& c : scriptCases()) {
        RecordingExecutor executor;
        std::vector<int> offsets;
        // The gate's total is the length up to the first NUL. With no NUL, find gives npos and
        // substr keeps the whole string; "a;b\0c;d" counts 3.
        const int length = static_cast<int>(c.script.substr(0, c.script.find('\0')).size());
        const bool completed = runScript(c.script, executor, [&](int offset, int total) {
            EXPECT_EQ(total, length) << c.name;
            offsets.push_back(offset);
            // False lets each statement run, so every case must complete.
            return false;
        });
        EXPECT_TRUE(completed) << c.name;
        EXPECT_EQ(executor.statements, c.statements) << c.name;
        EXPECT_EQ(offsets, c.gateOffsets) << c.name;
    }
}

TEST(ScriptRunner, GateStopsBeforeTheStatement)
{
    RecordingExecutor executor;
    int asked = 0;
    // The second call answers true, so "b" is never handed over and the run is reported as not
    // completed.
    EXPECT_FALSE(runScript("a;b;c;", executor, [&](int, int) { return ++asked == 2; }));
    EXPECT_EQ(executor.statements, std::vector<std::string> { "a" });
}

TEST(ScriptRunner, ExecutorFailureStopsTheRun)
{
    RecordingExecutor executor;
    executor.failAt = 2;
    // The executor fails on "b", so "c" is never handed over.
    EXPECT_FALSE(runScript("a;b;c;", executor));
    EXPECT_EQ(executor.statements, (std::vector<std::string> { "a", "b" }));
}

class ScriptOnServerTest : public SqlServerTest { };

TEST_F(ScriptOnServerTest, StandardExecutorGoesOnPastAFailureAndLeavesItInTheSession)
{
    // This executor lets the run go on past a failing statement: the run completes, the session
    // keeps the failure, and both tables exist. Their names are looked up in lower case, as
    // unquoted names are stored.
    SessionStatementExecutor executor(session());
    const bool completed = runScript("\n\nCREATE TABLE FIRST_T (A integer);\n"
                                     "INSERT INTO NOSUCHTABLE VALUES (1);\n"
                                     "CREATE TABLE SECOND_T (A integer);\n",
        executor);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(session().wasError());
    EXPECT_EQ(session().lastErrorStatement(), "INSERT INTO NOSUCHTABLE VALUES (1)");
    EXPECT_EQ(
        database().scalar("SELECT count(*) FROM pg_tables WHERE tablename IN ('first_t', 'second_t')"), "2");
}

} // namespace
