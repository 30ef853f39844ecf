/*
 * Builds an update statement as text: set() appends "column = value" pairs in call order,
 * separated by ", ", and text() adds a where clause only when the condition is not empty.
 */
#include "framework/sql/SqlUpdate.h"

namespace mv {

SqlUpdate::SqlUpdate(SqlId table)
    : m_table(table.name())
{
}

SqlUpdate& SqlUpdate::set(SqlId column, const SqlVal& value)
{
    if (!m_assignments.empty())
        m_assignments += ", ";
    m_assignments += std::string(column.name()) + " = " + value.text();
    return *this;
}

SqlUpdate& SqlUpdate::where(const SqlBool& condition)
{
    m_where = condition;
    return *this;
}

std::string SqlUpdate::text() const
{
    std::string out = "update " + m_table + " set " + m_assignments;
    if (!m_where.isEmpty())
        out += " where " + m_where.text();
    return out;
}

} // namespace mv
