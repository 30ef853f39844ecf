#pragma once

#include "framework/sql/FieldVisitor.h"
#include "framework/sql/Session.h"
#include "framework/sql/SqlId.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Tables of the SQL layer's own tests: one row type with a column of every type
// the layer reads, and a second table for two-table selects.
namespace sqltest {

inline constexpr mv::SqlId ITEM { "ITEM" };
inline constexpr mv::SqlId ITEM_ID { "ITEM_ID" };
inline constexpr mv::SqlId ITEM_NAME { "ITEM_NAME" };
inline constexpr mv::SqlId ITEM_CODE { "ITEM_CODE" };
inline constexpr mv::SqlId ITEM_BIG { "ITEM_BIG" };
inline constexpr mv::SqlId ITEM_WEIGHT { "ITEM_WEIGHT" };
inline constexpr mv::SqlId ITEM_DAY { "ITEM_DAY" };
inline constexpr mv::SqlId ITEM_NOTE { "ITEM_NOTE" };
inline constexpr mv::SqlId ITEM_FLAG { "ITEM_FLAG" };
inline constexpr mv::SqlId ITEM_PRICE { "ITEM_PRICE" };
inline constexpr mv::SqlId ITEM_SMALL { "ITEM_SMALL" };
inline constexpr mv::SqlId ITEM_REAL { "ITEM_REAL" };
inline constexpr mv::SqlId LINK { "LINK" };
inline constexpr mv::SqlId LINK_ITEM_ID { "LINK_ITEM_ID" };
inline constexpr mv::SqlId LINK_LABEL { "LINK_LABEL" };

inline const char* const CreateTables
    = "CREATE TABLE ITEM (ITEM_ID serial PRIMARY KEY, ITEM_NAME varchar(200), ITEM_CODE integer, ITEM_BIG "
      "bigint,"
      " ITEM_WEIGHT double precision, ITEM_DAY date, ITEM_NOTE text, ITEM_FLAG boolean, ITEM_PRICE numeric,"
      " ITEM_SMALL smallint, ITEM_REAL real);"
      "CREATE TABLE LINK (LINK_ITEM_ID integer, LINK_LABEL varchar(50));";

// A record over the first six columns of ITEM, declared the way the schema records are.
struct ItemRecord {
    std::int64_t ITEM_ID = mv::NullInt64;
    std::string ITEM_NAME;
    std::int32_t ITEM_CODE = mv::NullInt;
    std::int64_t ITEM_BIG = mv::NullInt64;
    double ITEM_WEIGHT = mv::NullDouble;
    mv::Date ITEM_DAY;

    void VisitFields(mv::FieldVisitor& visitor)
    {
        visitor.table("ITEM");
        visitor.field("ITEM_ID", mv::FieldRef(ITEM_ID));
        visitor.field("ITEM_NAME", mv::FieldRef(ITEM_NAME));
        visitor.field("ITEM_CODE", mv::FieldRef(ITEM_CODE));
        visitor.field("ITEM_BIG", mv::FieldRef(ITEM_BIG));
        visitor.field("ITEM_WEIGHT", mv::FieldRef(ITEM_WEIGHT));
        visitor.field("ITEM_DAY", mv::FieldRef(ITEM_DAY));
    }
};

// Every test of a suite derived from this runs against one fresh database with
// the tables above, emptied before each test, and a session on it that is the
// default session.
class SqlServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static TestDatabase& database() { return *s_database; }
    static mv::Session& session() { return *s_session; }
    // The number of rows the condition selects from ITEM, counted by the server.
    static int itemCount(const std::string& condition = "true");

private:
    static std::unique_ptr<TestDatabase> s_database;
    static std::unique_ptr<mv::Session> s_session;
};

} // namespace sqltest
