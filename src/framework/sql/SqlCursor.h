#pragma once

#include "framework/core/Value.h"
#include "framework/sql/FieldVisitor.h"
#include "framework/sql/Session.h"
#include "framework/sql/SqlResult.h"

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// A statement rendered by this layer: anything with text().
template <typename T>
concept SqlStatement = requires(const T& statement)
{
    {
        statement.text()
        } -> std::convertible_to<std::string>;
};

// Runs statements on a session and walks the rows of a select one at a time.
// Values come typed by the column's type: int2/int4 Int, int8 Int64,
// float4/float8/numeric Double, date Date, bool Bool, everything else String;
// SQL NULL gives the Null of that type.
class SqlCursor {
public:
    // On the default session.
    SqlCursor();
    explicit SqlCursor(Session& session);

    Session& session() const { return *m_session; }

    // False when the statement failed; the error is recorded in the session.
    bool execute(const std::string& statement);
    template <SqlStatement S> bool execute(const S& statement) { return execute(statement.text()); }

    // Moves to the next row; false after the last one.
    bool fetch();
    // Moves to the next row and copies it into a record by position: the first
    // column into the first field and so on, NULL as the field's Null.
    bool fetch(const Fields& record);

    int columnCount() const { return static_cast<int>(m_kinds.size()); }
    // Rows the last select returned.
    int rowCount() const { return m_result.rowCount(); }
    // Rows the last statement inserted, updated or deleted.
    int rowsAffected() const { return m_rowsAffected; }

    // The current row's values; Void outside a row or the columns.
    Value value(int column) const;
    Value operator[](int column) const { return value(column); }
    bool isNull(int column) const;
    // The column's text as the server sent it, without copying.
    std::string_view text(int column) const;
    ValueKind columnKind(int column) const { return m_kinds.at(static_cast<std::size_t>(column)); }

private:
    bool onRow(int column) const;

    Session* m_session;
    SqlResult m_result;
    std::vector<ValueKind> m_kinds;
    int m_row = -1;
    int m_rowsAffected = 0;
};

} // namespace mv
