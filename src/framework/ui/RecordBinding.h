#pragma once

#include "framework/sql/SqlCursor.h"
#include "framework/sql/SqlInsert.h"
#include "framework/sql/SqlSelect.h"
#include "framework/sql/SqlUpdate.h"
#include "framework/ui/ValueControl.h"

#include <functional>
#include <vector>

namespace mv {

// The controls of an edit dialog bound to the columns of one table's row, in an
// order that is the column order of every select and insert made from it. The key
// column is never bound: the dialog keeps the id itself.
class RecordBinding {
public:
    RecordBinding(SqlId table, SqlId keyColumn);

    SqlId table() const { return m_table; }
    SqlId keyColumn() const { return m_keyColumn; }

    RecordBinding& add(ValueControl& control, SqlId column);
    RecordBinding& operator()(ValueControl& control, SqlId column) { return add(control, column); }

    int count() const { return static_cast<int>(m_pairs.size()); }
    ValueControl& control(int index) const { return *m_pairs.at(static_cast<std::size_t>(index)).control; }
    SqlId column(int index) const { return m_pairs.at(static_cast<std::size_t>(index)).column; }

    // The bound columns, in binding order.
    SqlSet columns() const;
    // select <bound columns> from <table> where <key> = id
    SqlSelect select(const Value& id) const;
    // Moves the cursor to its next row and puts its columns, by position, into the
    // controls. False when there is no row; the controls keep what they had then.
    bool fetch(SqlCursor& cursor) const;
    // The select by id and the fetch of its row, on the cursor's session.
    bool load(const Value& id, SqlCursor& cursor) const;
    bool load(const Value& id) const;

    // insert into <table>(<every bound column>) values (<the controls' values>)
    SqlInsert insert() const;
    // update <table> set <each marked column> = <its value> where <key> = id. Only
    // meaningful while isModified(): with nothing marked there is nothing to set.
    SqlUpdate update(const Value& id) const;
    // The same with every bound column, marked or not.
    SqlUpdate updateAll(const Value& id) const;

    bool isModified() const;
    void clearModify() const;
    // Runs `reread`, which reads the row into the controls again, and leaves marked only
    // the controls the user had marked before: written back at a save, the values only
    // read again would undo what another user changed meanwhile.
    void rereadKeepingMarks(const std::function<void()>& reread) const;
    // Puts Null into every bound control (which marks those that mark on a change).
    void setNull() const;

private:
    struct Pair {
        ValueControl* control;
        SqlId column;
    };
    SqlUpdate updateOf(const Value& id, bool onlyModified) const;

    SqlId m_table;
    SqlId m_keyColumn;
    std::vector<Pair> m_pairs;
};

} // namespace mv
