#pragma once

#include "framework/sql/FieldVisitor.h"
#include "framework/sql/SqlVal.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace mv {

// A list of columns or values: a select list, an in-list, an ordering.
class SqlSet {
public:
    SqlSet() = default;
    SqlSet(std::initializer_list<SqlVal> items);
    // A record's column names, unqualified, in column order.
    explicit SqlSet(const Fields& record);
    // "*": every column.
    static SqlSet all();

    SqlSet& add(const SqlVal& item);
    SqlSet& operator<<(const SqlVal& item) { return add(item); }

    bool isEmpty() const { return m_items.empty(); }
    std::size_t count() const { return m_items.size(); }
    bool isDistinct() const { return m_distinct; }
    // The items joined by ", ", after "distinct " for a distinct set.
    std::string text() const;

    friend SqlSet distinct(SqlSet set);

private:
    std::vector<std::string> m_items;
    bool m_distinct = false;
};

// "distinct " followed by the set.
SqlSet distinct(SqlSet set);

} // namespace mv
