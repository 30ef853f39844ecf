/*
 * Builds a delete statement's text from a table name, adding a where clause only when the
 * condition is not empty.
 */
#include "framework/sql/SqlDelete.h"

namespace mv {

SqlDelete::SqlDelete(SqlId table)
    : m_table(table.name())
{
}

SqlDelete& SqlDelete::where(const SqlBool& condition)
{
    m_where = condition;
    return *this;
}

std::string SqlDelete::text() const
{
    std::string out = "delete from " + m_table;
    if (!m_where.isEmpty())
        out += " where " + m_where.text();
    return out;
}

} // namespace mv
