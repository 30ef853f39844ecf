/*
 * Builds select text from its parts, each set by a chained call that replaces what an earlier call
 * of the same kind set. Clauses come out in SQL's order (from, where, group by, order by, then the
 * row lock), and empty parts are left out.
 */
#include "framework/sql/SqlSelect.h"

namespace mv {

SqlSelect::SqlSelect(SqlSet columns)
    : m_columns(std::move(columns))
{
}

SqlSelect::SqlSelect(const Fields& record)
    : m_columns(record)
{
}

SqlSelect& SqlSelect::from(SqlId table)
{
    m_tables = table.name();
    return *this;
}

SqlSelect& SqlSelect::from(SqlId first, SqlId second)
{
    // Two tables are joined by a comma, which is a cross join narrowed only by the where
    // condition.
    m_tables = std::string(first.name()) + ", " + second.name();
    return *this;
}

SqlSelect& SqlSelect::where(const SqlBool& condition)
{
    m_where = condition;
    return *this;
}

SqlSelect& SqlSelect::orderBy(const SqlSet& columns)
{
    m_orderBy = columns;
    return *this;
}

SqlSelect& SqlSelect::groupBy(const SqlSet& columns)
{
    m_groupBy = columns;
    return *this;
}

SqlSelect& SqlSelect::forKeyShare()
{
    m_rowLock = " for key share";
    return *this;
}

SqlSelect& SqlSelect::forUpdate()
{
    m_rowLock = " for update";
    return *this;
}

SqlSelect& SqlSelect::forNoKeyUpdate()
{
    m_rowLock = " for no key update";
    return *this;
}

std::string SqlSelect::text() const
{
    std::string out = "select " + m_columns.text();
    if (!m_tables.empty())
        out += " from " + m_tables;
    // A condition that is always true is dropped as well as an empty one, so where(true) adds
    // nothing.
    if (!m_where.isEmpty() && !m_where.isTrue())
        out += " where " + m_where.text();
    if (!m_groupBy.isEmpty())
        out += " group by " + m_groupBy.text();
    if (!m_orderBy.isEmpty())
        out += " order by " + m_orderBy.text();
    // m_rowLock is a pointer that stays null until a lock is chosen; the last lock call wins.
    if (m_rowLock)
        out += m_rowLock;
    return out;
}

} // namespace mv
