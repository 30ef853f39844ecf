/*
 * Builds insert text from two parallel lists, column names and rendered values, filled either by
 * set calls or by InsertCollector walking a record's fields. The collector can drop the record's
 * first field. With no columns the text still comes out, as "insert into t() values ()".
 */
#include "framework/sql/SqlInsert.h"

namespace mv {

namespace {

std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += items[i];
    }
    return out;
}

class InsertCollector : public FieldVisitor {
public:
    // m_skipNext starts true only when the key is left out, and it drops just the first field
    // visited.
    InsertCollector(
        std::string& table, std::vector<std::string>& columns, std::vector<std::string>& values, bool withKey)
        : m_table(table)
        , m_columns(columns)
        , m_values(values)
        , m_skipNext(!withKey)
    {
    }
    void table(const char* name) override { m_table = name; }
    void field(const char* name, const FieldRef& ref) override
    {
        if (m_skipNext) {
            m_skipNext = false;
            return;
        }
        m_columns.emplace_back(name);
        // The value is rendered to text now, so later changes to the record do not reach the
        // statement.
        m_values.push_back(SqlVal(ref.get()).text());
    }

private:
    std::string& m_table;
    std::vector<std::string>& m_columns;
    std::vector<std::string>& m_values;
    bool m_skipNext;
};

} // namespace

SqlInsert::SqlInsert(SqlId table)
    : m_table(table.name())
{
}

SqlInsert SqlInsert::fromRecord(const Fields& record, bool withKey)
{
    // The table name comes only from the record's table() call; without one m_table stays empty.
    SqlInsert insert;
    InsertCollector collector(insert.m_table, insert.m_columns, insert.m_values, withKey);
    record(collector);
    return insert;
}

SqlInsert SqlInsert::record(const Fields& record)
{
    return fromRecord(record, true);
}

SqlInsert SqlInsert::recordWithoutKey(const Fields& record)
{
    return fromRecord(record, false);
}

SqlInsert& SqlInsert::set(SqlId column, const SqlVal& value)
{
    m_columns.emplace_back(column.name());
    m_values.push_back(value.text());
    return *this;
}

std::string SqlInsert::text() const
{
    return "insert into " + m_table + "(" + joined(m_columns) + ") values (" + joined(m_values) + ")";
}

} // namespace mv
