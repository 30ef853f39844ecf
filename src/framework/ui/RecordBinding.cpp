/*
 * Pairs controls with columns in one list, whose order sets the select's column list and the
 * cursor position each control reads in fetch. Statements take the controls' current values: an
 * insert uses every pair, and update() uses only pairs whose control is marked as modified. The
 * binding stores raw control pointers, so the controls must outlive every use of it.
 */
#include "framework/ui/RecordBinding.h"

namespace mv {

RecordBinding::RecordBinding(SqlId table, SqlId keyColumn)
    : m_table(table)
    , m_keyColumn(keyColumn)
{
}

RecordBinding& RecordBinding::add(ValueControl& control, SqlId column)
{
    m_pairs.push_back({ &control, column });
    return *this;
}

SqlSet RecordBinding::columns() const
{
    SqlSet set;
    for (const Pair& pair : m_pairs)
        set.add(pair.column);
    return set;
}

SqlSelect RecordBinding::select(const Value& id) const
{
    SqlSelect statement(columns());
    statement.from(m_table).where(m_keyColumn == SqlVal(id));
    return statement;
}

bool RecordBinding::fetch(SqlCursor& cursor) const
{
    if (!cursor.fetch())
        return false;
    // Cursor position i belongs to pair i only because select() lists columns() in binding order.
    for (int i = 0; i < count(); ++i)
        control(i).setData(cursor.value(i));
    return true;
}

bool RecordBinding::load(const Value& id, SqlCursor& cursor) const
{
    cursor.execute(select(id));
    return fetch(cursor);
}

bool RecordBinding::load(const Value& id) const
{
    SqlCursor cursor;
    return load(id, cursor);
}

SqlInsert RecordBinding::insert() const
{
    SqlInsert statement(m_table);
    for (const Pair& pair : m_pairs)
        statement.set(pair.column, pair.control->getData());
    return statement;
}

SqlUpdate RecordBinding::updateOf(const Value& id, bool onlyModified) const
{
    SqlUpdate statement(m_table);
    for (const Pair& pair : m_pairs)
        if (!onlyModified || pair.control->isModified())
            statement.set(pair.column, pair.control->getData());
    statement.where(m_keyColumn == SqlVal(id));
    return statement;
}

SqlUpdate RecordBinding::update(const Value& id) const
{
    return updateOf(id, true);
}

SqlUpdate RecordBinding::updateAll(const Value& id) const
{
    return updateOf(id, false);
}

bool RecordBinding::isModified() const
{
    for (const Pair& pair : m_pairs)
        if (pair.control->isModified())
            return true;
    return false;
}

void RecordBinding::clearModify() const
{
    for (const Pair& pair : m_pairs)
        pair.control->clearModify();
}

void RecordBinding::rereadKeepingMarks(const std::function<void()>& reread) const
{
    // Example: of three controls only the second is marked. After the reread, whatever it marked,
    // the first and third are cleared and the second stays marked.
    std::vector<bool> marked;
    for (const Pair& pair : m_pairs)
        marked.push_back(pair.control->isModified());
    reread();
    for (std::size_t index = 0; index < m_pairs.size(); ++index) {
        // marked runs parallel to m_pairs by index, so reread must not add bindings.
        if (!marked[index])
            m_pairs[index].control->clearModify();
    }
}

void RecordBinding::setNull() const
{
    for (const Pair& pair : m_pairs)
        pair.control->setData(Value());
}

} // namespace mv
