#include "SqlTestSupport.h"

#include "framework/sql/Sql.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace mv;
using namespace sqltest;

namespace {

// Another site's settings, which decide how the server writes values as text.
struct SettingsCase {
    const char* name;
    const char* databaseSetting; // for ALTER DATABASE ... SET, or null
    const char* variable; // an environment variable libpq reads, or null
    const char* value;
    const char* roleSetting = nullptr; // for ALTER ROLE ... IN DATABASE ... SET, or null
};

void PrintTo(const SettingsCase& c, std::ostream* out)
{
    *out << c.name;
}

// Sets an environment variable for the lifetime of the object, then puts back what was there.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const char* value)
        : m_name(name)
    {
        if (!name)
            return;
        if (const char* before = std::getenv(name))
            m_before = before;
        ::setenv(name, value, 1);
    }
    ~EnvironmentSetting()
    {
        if (!m_name)
            return;
        if (m_before)
            ::setenv(m_name, m_before->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_before;
};

// A date, a double that needs all 17 digits to come back as itself, and a text of the
// characters string literals escape.
const Date Day(2026, 12, 14);
const double Weight = 0.1 + 0.2;
const std::string Name = "it's a \\path\\ with \"quotes\"\nand\r\nlines in Grüße, € and 😀";

class SessionSettings : public SqlServerTest, public ::testing::WithParamInterface<SettingsCase> {
protected:
    void SetUp() override
    {
        SqlServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (const char* setting = GetParam().databaseSetting)
            database().exec("ALTER DATABASE " + database().name() + " SET " + setting);
        if (const char* setting = GetParam().roleSetting)
            database().exec("ALTER ROLE CURRENT_USER IN DATABASE " + database().name() + " SET " + setting);
    }
    void TearDown() override
    {
        if (!TestDatabase::serverAvailable())
            return;
        database().exec("ALTER DATABASE " + database().name() + " RESET ALL");
        database().exec("ALTER ROLE CURRENT_USER IN DATABASE " + database().name() + " RESET ALL");
        SqlServerTest::TearDown();
    }

    // A session of its own, opened under the case's settings.
    bool openOwn()
    {
        const EnvironmentSetting variable(GetParam().variable, GetParam().value);
        return own.open(database().connectString());
    }
    // Writes the values through the session, then reads them back through it.
    ItemRecord writeAndReadBack()
    {
        EXPECT_TRUE(
            own.run(SqlInsert(ITEM).set(ITEM_DAY, Day).set(ITEM_WEIGHT, Weight).set(ITEM_NAME, Name).text()))
            << own.lastError();
        ItemRecord item;
        SqlCursor cursor(own);
        EXPECT_TRUE(cursor.execute(SqlSelect(SqlSet::all()).from(ITEM)) && cursor.fetch(AsFields(item)))
            << own.lastError();
        return item;
    }
    static void expectReadExactly(const ItemRecord& item)
    {
        EXPECT_EQ(item.ITEM_DAY.toIso(), Day.toIso());
        EXPECT_EQ(item.ITEM_WEIGHT, Weight) << "read as a rounded " << item.ITEM_WEIGHT;
        EXPECT_EQ(item.ITEM_NAME, Name);
    }
    std::string backendPid()
    {
        SqlCursor cursor(own);
        EXPECT_TRUE(cursor.execute("select pg_backend_pid()::text") && cursor.fetch()) << own.lastError();
        return std::string(cursor.text(0));
    }

    Session own;
};

TEST_P(SessionSettings, ValuesAreReadExactlyAndWrittenBackUnchanged)
{
    ASSERT_TRUE(openOwn()) << own.lastError();
    const ItemRecord item = writeAndReadBack();
    expectReadExactly(item);

    ASSERT_TRUE(own.run(SqlUpdate(ITEM)
                            .set(ITEM_NAME, item.ITEM_NAME)
                            .set(ITEM_DAY, item.ITEM_DAY)
                            .set(ITEM_WEIGHT, item.ITEM_WEIGHT)
                            .where(SqlBool::trueCondition())
                            .text()))
        << own.lastError();
    EXPECT_EQ(database().scalar("select ITEM_DAY::text from ITEM"), "2026-12-14");
    EXPECT_EQ(database().scalar("select ITEM_NAME from ITEM"), Name);
    EXPECT_EQ(database().scalar("select (ITEM_WEIGHT = 0.1::float8 + 0.2::float8)::text from ITEM"), "true");
}

// The connection the session makes again after a loss is set up as the first was.
TEST_P(SessionSettings, AReconnectReadsValuesAsTheFirstConnectionDid)
{
    ASSERT_TRUE(openOwn()) << own.lastError();
    database().exec("select pg_terminate_backend(" + backendPid() + ", 10000)");
    EXPECT_FALSE(own.run("select 1"));
    ASSERT_EQ(own.connectionLosses(), 1) << own.lastError();
    own.clearError();

    const EnvironmentSetting variable(GetParam().variable, GetParam().value);
    expectReadExactly(writeAndReadBack());
}

INSTANTIATE_TEST_SUITE_P(OtherSites, SessionSettings,
    ::testing::Values(SettingsCase { "DatabaseDateStyleSqlDmy", "DateStyle = 'SQL, DMY'", nullptr, nullptr },
        SettingsCase { "DatabaseDateStylePostgresDmy", "DateStyle = 'Postgres, DMY'", nullptr, nullptr },
        SettingsCase { "DatabaseExtraFloatDigitsZero", "extra_float_digits = 0", nullptr, nullptr },
        SettingsCase { "RoleDateStyleGerman", nullptr, nullptr, nullptr, "DateStyle = 'German'" },
        // Sound already: texts go out as E'' literals, which this setting does not change.
        SettingsCase {
            "DatabaseStandardConformingStringsOff", "standard_conforming_strings = off", nullptr, nullptr },
        // Sound already: the connection asks for UTF8 itself, which outranks both.
        SettingsCase { "DatabaseClientEncodingLatin1", "client_encoding = 'LATIN1'", nullptr, nullptr },
        SettingsCase { "EnvironmentClientEncodingLatin1", nullptr, "PGCLIENTENCODING", "LATIN1" },
        SettingsCase { "EnvironmentDateStyleGerman", nullptr, "PGDATESTYLE", "German" },
        SettingsCase { "EnvironmentOptionsDateStylePostgres", nullptr, "PGOPTIONS", "-c DateStyle=Postgres" },
        SettingsCase {
            "EnvironmentOptionsFewFloatDigits", nullptr, "PGOPTIONS", "-c extra_float_digits=-3" }),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

} // namespace
