/*
 * Checks the SQL text the builders render for values, conditions and whole statements against
 * expected PostgreSQL text, then sends each rendered fragment to the server to show it parses.
 * renderCases renders every fragment once into a RenderCase; RenderTest compares the strings per
 * case, and RenderOnServerTest wraps value and condition fragments in a select before executing
 * them. The cases fix the renderer's rules: null sentinels and empty strings render as NULL, and
 * comparing with NULL becomes is NULL. Text goes into E'' literals with backslash escapes, and
 * true and false conditions render as 0=0 and 0!=0 and fold away inside an and.
 */
#include "SqlTestSupport.h"

#include "framework/sql/Sql.h"

#include <gtest/gtest.h>

#include <limits>

using namespace mv;
using namespace sqltest;

namespace {

// What a rendered fragment is, so the server test knows how to send it.
enum class Fragment { Value, Condition, Statement };

// rendered is the builder's text, taken when the case is built; expected is the text the renderer
// must produce.
struct RenderCase {
    const char* name;
    Fragment fragment;
    std::string rendered;
    std::string expected;
};

// gtest finds this overload by argument lookup and prints only the case name, instead of the
// struct's raw bytes, when showing a failing parameter.
void PrintTo(const RenderCase& c, std::ostream* out)
{
    *out << c.name;
}

RenderCase value(const char* name, const SqlVal& v, std::string expected)
{
    // text() is called here, so a case carries the rendering and does not keep the builder object.
    return { name, Fragment::Value, v.text(), std::move(expected) };
}

RenderCase condition(const char* name, const SqlBool& c, std::string expected)
{
    return { name, Fragment::Condition, c.text(), std::move(expected) };
}

// A template because the statement builders (select, insert, update, delete) are different types
// that share a text() method.
template <typename S> RenderCase statement(const char* name, const S& s, std::string expected)
{
    return { name, Fragment::Statement, s.text(), std::move(expected) };
}

// Shared conditions reused by several and and statement cases.
const SqlBool codeIs1 = ITEM_CODE == 1;
const SqlBool nameIsX = ITEM_NAME == "x";

std::vector<RenderCase> renderCases()
{
    // ITEM_BIG stays unset, so the record cases render it as NULL; the id 7 appears only when the
    // key is included.
    ItemRecord record;
    record.ITEM_ID = 7;
    record.ITEM_NAME = "it's";
    record.ITEM_CODE = -3;
    record.ITEM_WEIGHT = 2.5;
    record.ITEM_DAY = Date(2024, 2, 29);
    // A select drops a where whose condition is true or empty, while update and delete keep where
    // 0=0; false stays as 0!=0 everywhere. An and with true or an empty condition keeps only the
    // other side, and an and with false or an empty in-set becomes 0!=0. Doubles print in shortest
    // form (0.1, 3, 1e+20), and an int64 past 2^53 keeps every digit.
    return {
        // Values
        value("void", SqlVal(Value()), "NULL"),
        value("default", SqlVal(), "NULL"),
        value("null int", NullInt, "NULL"),
        value("null int64", NullInt64, "NULL"),
        value("null double", NullDouble, "NULL"),
        value("double below -1e307", -2e307, "NULL"),
        value("null date", Date(), "NULL"),
        value("empty string", "", "NULL"),
        value("empty wide string", Value::wide(""), "NULL"),
        value("zero", 0, "0"),
        value("negative int", -17, "-17"),
        value("largest int", std::numeric_limits<std::int32_t>::max(), "2147483647"),
        value("int64", std::int64_t(9007199254740993), "9007199254740993"),
        value("negative int64", std::int64_t(-9007199254740993), "-9007199254740993"),
        value("double", 2.5, "2.5"),
        value("negative double", -0.125, "-0.125"),
        value("double without exact binary form", 0.1, "0.1"),
        value("large double", 1e20, "1e+20"),
        value("tiny double", 2.5e-300, "2.5e-300"),
        value("integral double", 3.0, "3"),
        value("text", "abc", "E'abc'"),
        value("apostrophe", "it's", "E'it\\'s'"),
        value("quotation mark", "say \"hi\"", "E'say \\\"hi\\\"'"),
        value("backslash", "a\\b", "E'a\\\\b'"),
        value("line feed", "a\nb", "E'a\\nb'"),
        value("carriage return", "a\r\nb", "E'a\\r\\nb'"),
        value("tab stays", "a\tb", "E'a\tb'"),
        value("non-ASCII stays", "Grüße, 日本", "E'Grüße, 日本'"),
        value("wide text", Value::wide("x'y"), "E'x\\'y'"),
        value("QString", QStringLiteral("Zoë"), "E'Zoë'"),
        value("date", Date(2024, 3, 9), "'2024-03-09'"),
        value("first date", Date(1, 1, 1), "'0001-01-01'"),
        value("column", ITEM_NAME, "ITEM_NAME"),
        value("sum of two", ITEM_CODE + ITEM_SMALL, "ITEM_CODE + ITEM_SMALL"),
        value("sum with value", ITEM_CODE + 1, "ITEM_CODE + 1"),
        value("sum of three", ITEM_CODE + ITEM_SMALL + 2, "ITEM_CODE + ITEM_SMALL + 2"),
        value("aggregate sum", sumOf(ITEM_WEIGHT), "sum(ITEM_WEIGHT)"),
        value("aggregate max", maxOf(ITEM_CODE), "max(ITEM_CODE)"),
        value("condition in a comparison", SqlVal(codeIs1 && nameIsX) == true,
            "(ITEM_CODE = 1 and ITEM_NAME = E'x') = true"),
        // Conditions
        condition("equality", ITEM_CODE == 17, "ITEM_CODE = 17"),
        condition("equality with text", ITEM_NAME == "o'k", "ITEM_NAME = E'o\\'k'"),
        condition("value first", 17 == SqlVal(ITEM_CODE), "17 = ITEM_CODE"),
        condition("two columns", SqlVal(ITEM_CODE) == ITEM_SMALL, "ITEM_CODE = ITEM_SMALL"),
        condition("equality with Null", ITEM_CODE == SqlVal(Value()), "ITEM_CODE is NULL"),
        condition("Null on the left", SqlVal(NullInt) == ITEM_CODE, "ITEM_CODE is NULL"),
        condition("equality with empty string", ITEM_NAME == "", "ITEM_NAME is NULL"),
        condition("equality with Null double", ITEM_WEIGHT == NullDouble, "ITEM_WEIGHT is NULL"),
        condition("both sides Null", SqlVal() == SqlVal(Value("")), "0=0"),
        condition("sum in a comparison", ITEM_CODE + 1 == ITEM_SMALL, "ITEM_CODE + 1 = ITEM_SMALL"),
        condition("is NULL", isNull(ITEM_DAY), "ITEM_DAY is NULL"),
        condition("is not NULL", isNotNull(ITEM_DAY), "ITEM_DAY is not NULL"),
        condition("and", codeIs1 && nameIsX, "ITEM_CODE = 1 and ITEM_NAME = E'x'"),
        condition("and of three", codeIs1 && nameIsX && isNull(ITEM_DAY),
            "ITEM_CODE = 1 and ITEM_NAME = E'x' and ITEM_DAY is NULL"),
        condition("and nested right", codeIs1 && (nameIsX && isNull(ITEM_DAY)),
            "ITEM_CODE = 1 and ITEM_NAME = E'x' and ITEM_DAY is NULL"),
        condition("true and x", SqlBool::trueCondition() && nameIsX, "ITEM_NAME = E'x'"),
        condition("x and true", nameIsX && SqlBool::trueCondition(), "ITEM_NAME = E'x'"),
        condition("empty and x", SqlBool() && nameIsX, "ITEM_NAME = E'x'"),
        condition("x and empty", nameIsX && SqlBool(), "ITEM_NAME = E'x'"),
        condition("true and empty", SqlBool::trueCondition() && SqlBool(), "0=0"),
        condition("false and x", SqlBool::falseCondition() && nameIsX, "0!=0"),
        condition("x and false", nameIsX && SqlBool::falseCondition(), "0!=0"),
        condition("true", SqlBool::trueCondition(), "0=0"),
        condition("false", SqlBool::falseCondition(), "0!=0"),
        condition("in", in(ITEM_CODE, SqlSet { 1, 2, 3 }), "ITEM_CODE in (1, 2, 3)"),
        condition("in texts", in(ITEM_NAME, SqlSet { "a", "b'" }), "ITEM_NAME in (E'a', E'b\\'')"),
        condition("in one", in(ITEM_CODE, SqlSet { 5 }), "ITEM_CODE in (5)"),
        condition("in empty set", in(ITEM_CODE, SqlSet {}), "0!=0"),
        condition("and with in empty set", nameIsX && in(ITEM_CODE, SqlSet {}), "0!=0"),
        condition("ilike", ilike(ITEM_NAME, "%ab_%"), "ITEM_NAME ilike E'%ab_%'"),
        condition("between dates", between(ITEM_DAY, Date(2024, 1, 1), Date(2024, 12, 31)),
            "ITEM_DAY between '2024-01-01' and '2024-12-31'"),
        condition("between numbers", between(ITEM_CODE, -1, 5), "ITEM_CODE between -1 and 5"),
        // Statements
        statement("select", SqlSelect(ITEM_ID, ITEM_NAME).from(ITEM), "select ITEM_ID, ITEM_NAME from ITEM"),
        statement("select set", SqlSelect(SqlSet { ITEM_ID, ITEM_NAME }).from(ITEM),
            "select ITEM_ID, ITEM_NAME from ITEM"),
        statement("select all", SqlSelect(SqlSet::all()).from(ITEM), "select * from ITEM"),
        statement("select where", SqlSelect(ITEM_ID).from(ITEM).where(ITEM_CODE == 2),
            "select ITEM_ID from ITEM where ITEM_CODE = 2"),
        statement("select where Null", SqlSelect(ITEM_ID).from(ITEM).where(ITEM_CODE == SqlVal(Value())),
            "select ITEM_ID from ITEM where ITEM_CODE is NULL"),
        statement("select where true", SqlSelect(ITEM_ID).from(ITEM).where(SqlBool::trueCondition()),
            "select ITEM_ID from ITEM"),
        statement(
            "select where empty", SqlSelect(ITEM_ID).from(ITEM).where(SqlBool()), "select ITEM_ID from ITEM"),
        statement("select where false", SqlSelect(ITEM_ID).from(ITEM).where(SqlBool::falseCondition()),
            "select ITEM_ID from ITEM where 0!=0"),
        statement("select two tables",
            SqlSelect(ITEM_NAME, LINK_LABEL).from(ITEM, LINK).where(SqlVal(ITEM_ID) == LINK_ITEM_ID),
            "select ITEM_NAME, LINK_LABEL from ITEM, LINK where ITEM_ID = LINK_ITEM_ID"),
        statement("select ordered", SqlSelect(ITEM_ID).from(ITEM).orderBy(desc(ITEM_WEIGHT)),
            "select ITEM_ID from ITEM order by ITEM_WEIGHT desc"),
        statement("select ordered by two",
            SqlSelect(ITEM_ID).from(ITEM).where(codeIs1).orderBy(ITEM_CODE, desc(ITEM_ID)),
            "select ITEM_ID from ITEM where ITEM_CODE = 1 order by ITEM_CODE, ITEM_ID desc"),
        statement("select grouped",
            SqlSelect(ITEM_CODE, sumOf(ITEM_WEIGHT)).from(ITEM).groupBy(ITEM_CODE).orderBy(ITEM_CODE),
            "select ITEM_CODE, sum(ITEM_WEIGHT) from ITEM group by ITEM_CODE order by ITEM_CODE"),
        statement("select for key share", SqlSelect(ITEM_ID).from(ITEM).where(codeIs1).forKeyShare(),
            "select ITEM_ID from ITEM where ITEM_CODE = 1 for key share"),
        statement("select for update", SqlSelect(ITEM_ID).from(ITEM).where(codeIs1).forUpdate(),
            "select ITEM_ID from ITEM where ITEM_CODE = 1 for update"),
        statement("select for no key update", SqlSelect(ITEM_NAME).from(ITEM).where(codeIs1).forNoKeyUpdate(),
            "select ITEM_NAME from ITEM where ITEM_CODE = 1 for no key update"),
        statement("select distinct", SqlSelect(distinct(SqlSet { ITEM_CODE })).from(ITEM),
            "select distinct ITEM_CODE from ITEM"),
        statement("select max", SqlSelect(maxOf(ITEM_CODE) + 1).from(ITEM).where(ITEM_NAME == "x"),
            "select max(ITEM_CODE) + 1 from ITEM where ITEM_NAME = E'x'"),
        statement("select record", SqlSelect(AsFields(record)).from(ITEM),
            "select ITEM_ID, ITEM_NAME, ITEM_CODE, ITEM_BIG, ITEM_WEIGHT, ITEM_DAY from ITEM"),
        statement("insert", SqlInsert(ITEM).set(ITEM_CODE, 1).set(ITEM_NAME, "x"),
            "insert into ITEM(ITEM_CODE, ITEM_NAME) values (1, E'x')"),
        statement("insert Nulls",
            SqlInsert(ITEM).set(ITEM_NAME, "").set(ITEM_WEIGHT, NullDouble).set(ITEM_DAY, Date()),
            "insert into ITEM(ITEM_NAME, ITEM_WEIGHT, ITEM_DAY) values (NULL, NULL, NULL)"),
        statement("insert record", SqlInsert::record(AsFields(record)),
            "insert into ITEM(ITEM_ID, ITEM_NAME, ITEM_CODE, ITEM_BIG, ITEM_WEIGHT, ITEM_DAY)"
            " values (7, E'it\\'s', -3, NULL, 2.5, '2024-02-29')"),
        statement("insert record without key", SqlInsert::recordWithoutKey(AsFields(record)),
            "insert into ITEM(ITEM_NAME, ITEM_CODE, ITEM_BIG, ITEM_WEIGHT, ITEM_DAY)"
            " values (E'it\\'s', -3, NULL, 2.5, '2024-02-29')"),
        statement("update", SqlUpdate(ITEM).set(ITEM_CODE, 1).set(ITEM_NAME, "").where(ITEM_ID == 17),
            "update ITEM set ITEM_CODE = 1, ITEM_NAME = NULL where ITEM_ID = 17"),
        statement("update without condition", SqlUpdate(ITEM).set(ITEM_CODE, ITEM_CODE + 1),
            "update ITEM set ITEM_CODE = ITEM_CODE + 1"),
        statement("update where true", SqlUpdate(ITEM).set(ITEM_CODE, 3).where(SqlBool::trueCondition()),
            "update ITEM set ITEM_CODE = 3 where 0=0"),
        statement("update where and",
            SqlUpdate(ITEM).set(ITEM_WEIGHT, NullDouble).where(ITEM_ID == 17 && ITEM_CODE == 0),
            "update ITEM set ITEM_WEIGHT = NULL where ITEM_ID = 17 and ITEM_CODE = 0"),
        statement(
            "delete", SqlDelete(LINK).where(LINK_ITEM_ID == 17), "delete from LINK where LINK_ITEM_ID = 17"),
        statement("delete where in", SqlDelete(ITEM).where(in(ITEM_ID, SqlSet { 1, 2 })),
            "delete from ITEM where ITEM_ID in (1, 2)"),
        statement("delete where true", SqlDelete(ITEM).where(SqlBool::trueCondition()),
            "delete from ITEM where 0=0"),
    };
}

class RenderTest : public ::testing::TestWithParam<RenderCase> { };

TEST_P(RenderTest, RendersAsPostgreSqlExpects)
{
    // On failure the two texts are shown under the name built by caseName.
    EXPECT_EQ(GetParam().rendered, GetParam().expected);
}

// gtest accepts only letters, digits and underscores in parameter names, so every other byte, each
// byte of non-ASCII text included, becomes '_'; "in one" becomes in_one. Names must stay distinct
// after this mapping or gtest rejects the suite.
std::string caseName(const ::testing::TestParamInfo<RenderCase>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// renderCases runs here to register the cases, and again in the server test below.
INSTANTIATE_TEST_SUITE_P(Rows, RenderTest, ::testing::ValuesIn(renderCases()), caseName);

// Every rendered fragment is also valid SQL to the server.
class RenderOnServerTest : public SqlServerTest { };

TEST_F(RenderOnServerTest, ServerAcceptsEveryRenderedFragment)
{
    for (const RenderCase& c : renderCases()) {
        std::string sql = c.rendered;
        // Statements run as they are; a value becomes a select list item and a condition a where
        // clause, so each is parsed in the position it is built for.
        if (c.fragment == Fragment::Value)
            sql = "select " + c.rendered + " from ITEM";
        else if (c.fragment == Fragment::Condition)
            sql = "select ITEM_ID from ITEM where " + c.rendered;
        SqlCursor cursor;
        // The statement cases include inserts, updates and deletes, which really run against the
        // test's table; the loop goes on after a failure so every failing case is reported.
        EXPECT_TRUE(cursor.execute(sql)) << c.name << ": " << sql << "\n" << session().lastError();
        // Clearing keeps one case's error out of the session state seen by the next case.
        session().clearError();
    }
}

TEST(SqlNames, ColumnEqualityOfTwoIdsStaysAnIdComparison)
{
    // SqlId keeps its own == (ids key the list columns); a condition needs a SqlVal on one side.
    static_assert(std::is_same_v<decltype(ITEM_ID == ITEM_CODE), bool>);
    static_assert(std::is_same_v<decltype(SqlVal(ITEM_ID) == ITEM_CODE), SqlBool>);
    // Values compare as bool as well, which the EXPECT_EQ checks on Values in the cursor tests
    // use.
    static_assert(std::is_same_v<decltype(Value(1) == Value(1)), bool>);
}

} // namespace
