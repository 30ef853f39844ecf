#pragma once

#include "framework/sql/SqlBool.h"
#include "framework/sql/SqlSet.h"

#include <concepts>
#include <string>

namespace mv {

// select <columns> from <table>[, <table>][ where <condition>][ group by ...][ order by ...]
//   [ for key share | for no key update | for update]
class SqlSelect {
public:
    explicit SqlSelect(SqlSet columns);
    // A record as the select list: its column names in column order.
    explicit SqlSelect(const Fields& record);
    template <typename... T>
    requires(sizeof...(T) > 0 && (std::convertible_to<const T&, SqlVal> && ...)) explicit SqlSelect(
        const T&... columns)
        : SqlSelect(SqlSet { SqlVal(columns)... })
    {
    }

    SqlSelect& from(SqlId table);
    SqlSelect& from(SqlId first, SqlId second);
    // The true or empty condition writes no where clause.
    SqlSelect& where(const SqlBool& condition);
    SqlSelect& orderBy(const SqlSet& columns);
    template <typename... T>
    requires(std::convertible_to<const T&, SqlVal>&&...) SqlSelect& orderBy(const T&... columns)
    {
        return orderBy(SqlSet { SqlVal(columns)... });
    }
    SqlSelect& groupBy(const SqlSet& columns);
    template <typename... T>
    requires(std::convertible_to<const T&, SqlVal>&&...) SqlSelect& groupBy(const T&... columns)
    {
        return groupBy(SqlSet { SqlVal(columns)... });
    }

    // Holds the rows read until the transaction ends: no other session can delete
    // them or change their keys meanwhile (their other columns stay free to change).
    SqlSelect& forKeyShare();
    // Holds the rows read until the transaction ends, first waiting for any other
    // transaction that changed or holds them: what is read is what was committed.
    SqlSelect& forUpdate();
    // Holds the rows read until the transaction ends against every other change: an
    // update of them by another session waits, and a value read stays the stored one.
    SqlSelect& forNoKeyUpdate();

    std::string text() const;

private:
    SqlSet m_columns;
    std::string m_tables;
    SqlBool m_where;
    SqlSet m_orderBy;
    SqlSet m_groupBy;
    const char* m_rowLock = nullptr; // the locking clause, none when null
};

} // namespace mv
