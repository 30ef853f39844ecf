#include "SchemaTestSupport.h"

#include "db/ListDatabaseHelpers.h"
#include "framework/sql/Sql.h"
#include "framework/ui/list/ListControl.h"

#include <cmath>
#include <limits>
#include <string>

using namespace mv;
using namespace schematest;

namespace {

constexpr SqlId KEY { "KEY" };
constexpr SqlId CELL { "CELL" };

// A load puts every cell from the fetched row straight into the list's cells;
// these check that it reads back exactly as the cursor's Value of the same cell
// (the layer's one conversion of column types) and as expected.
class FillArrayCellsTest : public FreshDatabaseTest {
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        list.addIndex(KEY);
        list.addColumn(CELL, QStringLiteral("Cell"), 1);
    }

    // The cursor's Value of the select's only cell after the key, read whole.
    static Value cursorValue(const SqlSelect& select)
    {
        SqlCursor cursor;
        EXPECT_TRUE(cursor.execute(select)) << Session::defaultSession().lastError();
        EXPECT_TRUE(cursor.fetch());
        return cursor.value(1);
    }

    static void expectSame(const Value& listed, const Value& expected, const std::string& what)
    {
        EXPECT_EQ(listed.kind(), expected.kind()) << what;
        EXPECT_EQ(listed.isNull(), expected.isNull()) << what;
        EXPECT_EQ(listed.text(), expected.text()) << what;
        EXPECT_EQ(listed.toString(), expected.toString()) << what;
    }

    ListControl list;
};

struct CellCase {
    const char* name;
    const char* expression;
    Value expected;
};

void PrintTo(const CellCase& c, std::ostream* out)
{
    *out << c.name;
}

class FillArrayCellCase : public FillArrayCellsTest, public ::testing::WithParamInterface<CellCase> { };

TEST_P(FillArrayCellCase, ReadsBackAsTheCursorsValue)
{
    const CellCase& test = GetParam();
    const SqlSelect select(SqlVal::expression("7", SqlPrecedence::Atom),
        SqlVal::expression(test.expression, SqlPrecedence::Atom));
    ASSERT_TRUE(FillArray(list, select)) << session().lastError();
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.key(0), Value(7));
    const Value listed = list.get(0, CELL);
    expectSame(listed, test.expected, "against the expected value");
    expectSame(listed, cursorValue(select), "against the cursor's value");
}

std::string allCodePoints()
{
    // Every one-byte character but NUL, which PostgreSQL's text cannot hold, and
    // characters of two, three and four bytes.
    std::string text;
    for (int c = 1; c < 128; ++c)
        text += static_cast<char>(c);
    return text + "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
}

INSTANTIATE_TEST_SUITE_P(Types, FillArrayCellCase,
    ::testing::Values(CellCase { "Int", "-2147483647", Value(-2147483647) },
        CellCase { "IntMax", "2147483647", Value(2147483647) },
        CellCase { "SmallInt", "(-32768)::smallint", Value(-32768) },
        CellCase { "NullInt", "NULL::integer", Value(NullInt) },
        CellCase { "BigInt", "(-9007199254740993)::bigint", Value(std::int64_t { -9007199254740993 }) },
        CellCase { "NullBigInt", "NULL::bigint", Value(NullInt64) },
        CellCase { "Double", "0.1::float8", Value(0.1) },
        CellCase { "LargeDouble", "1.7976931348623157e308::float8", Value(1.7976931348623157e308) },
        CellCase { "NegativeZero", "'-0'::float8", Value(-0.0) },
        CellCase { "Infinity", "'Infinity'::float8", Value(std::numeric_limits<double>::infinity()) },
        CellCase {
            "MinusInfinityIsNull", "'-Infinity'::float8", Value(-std::numeric_limits<double>::infinity()) },
        CellCase { "Real", "1.5::real", Value(1.5) }, CellCase { "Numeric", "12.25::numeric", Value(12.25) },
        CellCase { "NullDouble", "NULL::float8", Value(NullDouble) },
        CellCase { "Date", "DATE '2024-02-29'", Value(Date(2024, 2, 29)) },
        CellCase { "FirstDate", "DATE '0001-01-01'", Value(Date(1, 1, 1)) },
        CellCase { "InfiniteDateIsNull", "'infinity'::date", Value(Date()) },
        CellCase { "DateBeforeTheFirstYearIsNull", "DATE '0044-03-15 BC'", Value(Date()) },
        CellCase { "DateAfterTheLastYearIsNull", "DATE '10000-01-01'", Value(Date()) },
        CellCase { "NullDate", "NULL::date", Value(Date()) }, CellCase { "True", "true", Value(true) },
        CellCase { "False", "false", Value(false) }, CellCase { "NullBool", "NULL::boolean", Value() },
        CellCase { "Varchar", "'name'::varchar(20)", Value("name") },
        CellCase { "EmptyTextIsNull", "''::text", Value(std::string()) },
        CellCase { "NullText", "NULL::text", Value(std::string()) },
        CellCase { "Quotes", "'it''s \"x\" \\'", Value("it's \"x\" \\") },
        CellCase { "EveryCharacter",
            "string_agg(chr(c), '' order by c) || chr(233) || chr(8364) || chr(128512) "
            "from generate_series(1, 127) as c",
            Value(allCodePoints()) },
        CellCase { "PaddedChar", "'ab'::char(4)", Value("ab  ") },
        CellCase { "OtherTypesAsText", "'{1,2}'::int[]", Value("{1,2}") }),
    [](const auto& info) { return std::string(info.param.name); });

// The list keeps texts in blocks of a mebibyte; a longer one gets a block of its own.
TEST_F(FillArrayCellsTest, ATextLongerThanATextBlockKeepsEveryByte)
{
    std::string expected;
    for (int i = 0; i < 110000; ++i)
        expected += "0123456789";
    ASSERT_TRUE(FillArray(list,
        SqlSelect(SqlVal::expression("1", SqlPrecedence::Atom),
            SqlVal::expression("repeat('0123456789', 110000)", SqlPrecedence::Atom))));
    EXPECT_EQ(list.get(0, CELL).text(), expected);
}

// Many rows of every type with Nulls in a different pattern per column: every
// cell lands in its own row and column, and the texts cross the store's blocks.
TEST_F(FillArrayCellsTest, EveryCellOfManyRowsLandsInItsRowAndColumn)
{
    for (const char* id : { "L", "D", "T", "A", "B" })
        list.addIndex(SqlId(id));
    const std::string columns = "g, CASE WHEN g % 7 = 0 THEN NULL ELSE g * 3 END,"
                                " CASE WHEN g % 5 = 0 THEN NULL ELSE g::bigint * 100000000000 END,"
                                " CASE WHEN g % 3 = 0 THEN NULL ELSE g / 8.0 END,"
                                " CASE WHEN g % 4 = 0 THEN NULL WHEN g % 4 = 1 THEN '' ELSE repeat(chr(1000 "
                                "+ g % 50), g % 300) END,"
                                " CASE WHEN g % 6 = 0 THEN NULL ELSE DATE '2024-01-01' + g % 400 END,"
                                " CASE WHEN g % 9 = 0 THEN NULL ELSE g % 2 = 0 END";
    const SqlSelect select = SqlSelect(SqlVal::expression(columns, SqlPrecedence::Atom))
                                 .from(SqlId("generate_series(1, 12000) as g"))
                                 .orderBy(SqlVal::expression("g", SqlPrecedence::Atom));
    // The whole result read at once by the cursor, against the same read row by row into the list.
    SqlCursor cursor;
    ASSERT_TRUE(cursor.execute(select));
    std::vector<std::vector<Value>> expected;
    while (cursor.fetch()) {
        expected.emplace_back();
        for (int column = 0; column < cursor.columnCount(); ++column)
            expected.back().push_back(cursor.value(column));
    }
    ASSERT_EQ(expected.size(), 12000u);
    ASSERT_TRUE(FillArray(list, select));
    ASSERT_EQ(list.rowCount(), 12000);
    for (int row = 0; row < list.rowCount(); ++row)
        for (int index = 0; index < 7; ++index)
            ASSERT_NO_FATAL_FAILURE(expectSame(list.listModel().value(row, index),
                expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)],
                "row " + std::to_string(row) + ", index " + std::to_string(index)));
}

} // namespace
