/*
 * Stores each item as its already rendered SQL text, so text() only joins strings: items a and b
 * give "a, b", or "distinct a, b" once distinct() has set the flag. A record's column names are
 * gathered by handing the record a visitor that appends each field name in the order the record
 * reports its fields.
 */
#include "framework/sql/SqlSet.h"

namespace mv {

namespace {

class ColumnNameCollector : public FieldVisitor {
public:
    explicit ColumnNameCollector(std::vector<std::string>& names)
        : m_names(names)
    {
    }
    // Only the field's name is kept; its value is never read.
    void field(const char* name, const FieldRef&) override { m_names.emplace_back(name); }

private:
    std::vector<std::string>& m_names;
};

} // namespace

SqlSet::SqlSet(std::initializer_list<SqlVal> items)
{
    m_items.reserve(items.size());
    for (const SqlVal& item : items)
        m_items.push_back(item.text());
}

SqlSet::SqlSet(const Fields& record)
{
    ColumnNameCollector collector(m_items);
    record(collector);
}

SqlSet SqlSet::all()
{
    SqlSet set;
    set.m_items.emplace_back("*");
    return set;
}

SqlSet& SqlSet::add(const SqlVal& item)
{
    m_items.push_back(item.text());
    return *this;
}

std::string SqlSet::text() const
{
    std::string out = m_distinct ? "distinct " : "";
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += m_items[i];
    }
    return out;
}

SqlSet distinct(SqlSet set)
{
    set.m_distinct = true;
    return set;
}

} // namespace mv
