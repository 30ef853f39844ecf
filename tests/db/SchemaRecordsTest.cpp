/*
 * Checks that each schema record type round-trips through a real PostgreSQL table and that the SQL
 * builders render and write values as expected. ColumnReader collects a record's table name and
 * fields, and that drives everything else: createTable turns each record in MV_SCHEMA into a
 * CREATE TABLE statement, and makeRecordDatabase hands those statements to TestDatabase.
 * SampleFiller gives every field an awkward value. The typed tests insert such records, with and
 * without their key, and read them back. SchemaRecordTest truncates its table and restarts its
 * identity before each test, so keys begin at 1 every time.
 */
#include "db/SchemaRecords.h"
#include "db/SchemaIds.h"
#include "framework/sql/Sql.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace mv;

namespace {

// Reads a record's columns: names, field kinds and current values.
class ColumnReader : public FieldVisitor {
public:
    void table(const char* name) override { tableName = name; }
    // Appends to all three vectors in visit order, so index i in names, kinds and values always
    // refers to the same column.
    void field(const char* name, const FieldRef& ref) override
    {
        names.emplace_back(name);
        kinds.push_back(ref.kind());
        values.push_back(ref.get());
    }
    std::string tableName;
    std::vector<std::string> names;
    std::vector<ValueKind> kinds;
    std::vector<Value> values;
};

template <typename Record> ColumnReader columnsOf(Record& record)
{
    ColumnReader reader;
    record.VisitFields(reader);
    return reader;
}

// The table for a record, typed as the schema types its columns: a 64-bit first
// column is the serial key.
template <typename Record> std::string createTable()
{
    Record record;
    const ColumnReader columns = columnsOf(record);
    std::string sql = "CREATE TABLE " + columns.tableName + " (";
    for (std::size_t i = 0; i < columns.names.size(); ++i) {
        sql += (i ? ", " : "") + columns.names[i] + " ";
        switch (columns.kinds[i]) {
        case ValueKind::Int64:
            // Only the first column becomes serial, e.g. LOGIN_ID gives "LOGIN_ID serial". Any
            // later Int64 column becomes bigint.
            sql += i == 0 ? "serial" : "bigint";
            break;
        case ValueKind::Int:
            sql += "integer";
            break;
        case ValueKind::Double:
            sql += "double precision";
            break;
        case ValueKind::Date:
            sql += "date";
            break;
        // String and every other kind fall through to varchar(500).
        default:
            sql += "varchar(500)";
            break;
        }
    }
    return sql + ")";
}

// Gives every field a distinct, awkward value of its type.
class SampleFiller : public FieldVisitor {
public:
    void field(const char* name, const FieldRef& ref) override
    {
        // Fields are numbered from 1 in visit order, so i == 1 is the first column, the one
        // createTable made serial.
        const int i = ++m_index;
        switch (ref.kind()) {
        // A serial key is a 32-bit column; other 64-bit columns take what 32 bits cannot.
        case ValueKind::Int64:
            // The first field gets 500000, which fits serial's 32-bit range. Later 64-bit fields
            // get 2^33 + i, e.g. 8589934595 for the third field, so any 32-bit truncation on the
            // way would show.
            ref.set(Value(i == 1 ? std::int64_t(500000) : (std::int64_t(1) << 33) + i));
            break;
        case ValueKind::Int:
            // Negative and distinct per field: -1001 for the first field, -1002 for the second,
            // and so on.
            ref.set(Value(-1000 - i));
            break;
        case ValueKind::Double:
            // The fractional part shows whether a double is rounded on the way through.
            ref.set(Value(i + 0.1));
            break;
        case ValueKind::Date:
            // For example, i = 2 gives 2022-03-03. The day stays between 1 and 28, so the date is
            // valid in every month.
            ref.set(Value(Date(2020 + i, 1 + i % 12, 1 + i % 28)));
            break;
        default:
            // Apostrophe, double quotes, backslash, newline and non-ASCII letters exercise literal
            // escaping. The field-name prefix keeps each value distinct.
            ref.set(Value(std::string(name) + ": it's \"quoted\" \\ on\ntwo lines, Grüße"));
            break;
        }
    }

private:
    int m_index = 0;
};

template <typename Record> Record sampleRecord()
{
    Record record;
    SampleFiller filler;
    record.VisitFields(filler);
    return record;
}

// Uses the same rule as createTable: a record has a serial key exactly when its first field is
// Int64.
template <typename Record> bool hasSerialKey()
{
    Record record;
    return columnsOf(record).kinds.front() == ValueKind::Int64;
}

// Every table the records describe, made by the records' own column lists.
std::vector<std::string> recordTables()
{
    std::vector<std::string> statements;
// MV_SCHEMA expands this once per table, building the statement from that table's S_ record type.
#define MV_CREATE_TABLE(table, columns) statements.push_back(createTable<S_##table>());
    MV_SCHEMA(MV_CREATE_TABLE)
#undef MV_CREATE_TABLE
    return statements;
}

// A copy of a template that holds every table, made once per server.
std::unique_ptr<TestDatabase> makeRecordDatabase()
{
    const std::vector<std::string> tables = recordTables();
    std::string contents;
    for (const std::string& table : tables)
        contents += table + ";\n";
    // The filler stops at the first failed statement, because made && skips the rest. It throws
    // with that statement's error, so a failed template build does not pass silently.
    return std::make_unique<TestDatabase>(contents, [tables](const std::string& connectString) {
        Session session;
        bool made = session.open(connectString);
        for (const std::string& table : tables)
            made = made && session.run(table);
        if (!made)
            throw std::runtime_error("cannot fill the record tables' template: " + session.lastError());
    });
}

class RecordDatabaseTest : public DatabaseFixture {
protected:
    RecordDatabaseTest()
        : DatabaseFixture(makeRecordDatabase)
    {
    }
};

template <typename Record> class SchemaRecordTest : public RecordDatabaseTest {
protected:
    void SetUp() override
    {
        // Stops here when the base fixture skipped or failed, so no statement is sent without a
        // database.
        RecordDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Record record;
        table = columnsOf(record).tableName;
        // RESTART IDENTITY resets the serial sequence, which the keyless test relies on when it
        // expects ids 1 and 2.
        ASSERT_TRUE(SqlCursor().execute("TRUNCATE " + table + " RESTART IDENTITY"));
    }
    std::string table;
};

using RecordTypes = ::testing::Types<S_LOGIN, S_MILESTONE, S_PRODUCT, S_SPRINT, S_TAG, S_STORYTAG, S_STORY,
    S_TASK, S_IMPEDIMENT, S_DBVERSION>;
TYPED_TEST_SUITE(SchemaRecordTest, RecordTypes);

TYPED_TEST(SchemaRecordTest, InsertedWithKeyAndFetchedBackByPosition)
{
    TypeParam written = sampleRecord<TypeParam>();
    SqlCursor cursor;
    // Writes every column, the key included, so the key 500000 must be stored as given.
    ASSERT_TRUE(cursor.execute(SqlInsert::record(AsFields(written))))
        << Session::defaultSession().lastError();

    TypeParam read;
    ASSERT_TRUE(cursor.execute(SqlSelect(AsFields(read)).from(SqlId(this->table.c_str()))));
    ASSERT_TRUE(cursor.fetch(AsFields(read)));
    // fetch fills fields by position, so equal value vectors mean every column came back in order
    // and unchanged.
    EXPECT_EQ(columnsOf(read).values, columnsOf(written).values);
    // The table was truncated in SetUp, so exactly one row may exist.
    EXPECT_FALSE(cursor.fetch(AsFields(read)));
}

TYPED_TEST(SchemaRecordTest, InsertedWithoutKeyGetsTheNextIdAndKeepsNullsNull)
{
    if (!hasSerialKey<TypeParam>())
        GTEST_SKIP() << "no serial key";
    TypeParam full = sampleRecord<TypeParam>();
    TypeParam empty;
    SqlCursor cursor;
    ASSERT_TRUE(cursor.execute(SqlInsert::recordWithoutKey(AsFields(full))));
    // The default-constructed record supplies no values, and the test expects each of its columns
    // to be stored as NULL.
    ASSERT_TRUE(cursor.execute(SqlInsert::recordWithoutKey(AsFields(empty))));

    // read starts out holding sample values, so a fetch that failed to overwrite a field with NULL
    // would leave a non-null value behind and fail the check.
    TypeParam read = sampleRecord<TypeParam>();
    // Ordering by the first column, the key, returns the two rows in insert order.
    const SqlSelect select = std::move(
        SqlSelect(AsFields(read))
            .from(SqlId(this->table.c_str()))
            .orderBy(SqlSet { SqlVal::expression(columnsOf(read).names.front(), SqlPrecedence::Atom) }));
    ASSERT_TRUE(cursor.execute(select));

    ASSERT_TRUE(cursor.fetch(AsFields(read)));
    std::vector<Value> expected = columnsOf(full).values;
    // recordWithoutKey leaves the key out, so the restarted sequence assigns 1 in place of the
    // sample's 500000.
    expected.front() = Value(std::int64_t(1));
    EXPECT_EQ(columnsOf(read).values, expected);

    ASSERT_TRUE(cursor.fetch(AsFields(read)));
    const ColumnReader second = columnsOf(read);
    EXPECT_EQ(second.values.front(), Value(std::int64_t(2)));
    for (std::size_t i = 1; i < second.values.size(); ++i)
        EXPECT_TRUE(second.values[i].isNull()) << second.names[i] << " = " << second.values[i].toString();
}

class SchemaStatementTest : public RecordDatabaseTest {
protected:
    void SetUp() override
    {
        RecordDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Clears the tables the statement tests write to and restarts their sequences.
        ASSERT_TRUE(SqlCursor().execute("TRUNCATE STORY, STORYTAG, TASK RESTART IDENTITY"));
    }
};

TEST(SchemaStatements, RenderAsTheDatabaseExpects)
{
    EXPECT_EQ(SqlDelete(STORYTAG).where(STORYTAG_STORY_ID == 17).text(),
        "delete from STORYTAG where STORYTAG_STORY_ID = 17");
    // An empty SqlVal renders as NULL in a SET clause.
    EXPECT_EQ(SqlUpdate(STORY).set(STORY_SUM_OF_TASK_HOURS_ESTIMATED, SqlVal()).where(STORY_ID == 17).text(),
        "update STORY set STORY_SUM_OF_TASK_HOURS_ESTIMATED = NULL where STORY_ID = 17");
    // Comparing with a null Value renders "is NULL", not "= NULL".
    EXPECT_EQ(SqlBool(STORY_SPRINT_ID == SqlVal(Value())).text(), "STORY_SPRINT_ID is NULL");
    EXPECT_EQ(SqlUpdate(DBVERSION).set(VERSION, 2).where(SqlBool::trueCondition()).text(),
        "update DBVERSION set VERSION = 2 where 0=0");
    S_LOGIN login;
    // The apostrophe in the literal is escaped with a backslash inside an E'' string.
    EXPECT_EQ(SqlSelect(AsFields(login)).from(LOGIN).where(LOGIN_USERNAME == "o'neil").text(),
        "select LOGIN_ID, LOGIN_USERNAME, LOGIN_REALNAME, LOGIN_PRODUCTOWNER, LOGIN_SCRUMMASTER,"
        " LOGIN_DEVELOPER, LOGIN_ADMIN from LOGIN where LOGIN_USERNAME = E'o\\'neil'");
}

TEST_F(SchemaStatementTest, EmptyStringFieldIsWrittenAsNull)
{
    S_STORY story;
    story.STORY_NAME = "named";
    story.STORY_NOTES = "";
    ASSERT_TRUE(SqlCursor().execute(SqlInsert::recordWithoutKey(AsFields(story))));
    // An empty string field is stored as NULL, not as '', so exactly one matching row is expected.
    EXPECT_EQ(scalar("SELECT count(*) FROM STORY WHERE STORY_NOTES IS NULL AND STORY_NAME = 'named'"), "1");
}

} // namespace
