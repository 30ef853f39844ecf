#pragma once

#include "framework/core/Value.h"
#include "framework/sql/FieldVisitor.h"
#include "framework/sql/Session.h"
#include "framework/sql/SqlResult.h"

#include <concepts>
#include <span>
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
    ~SqlCursor();
    SqlCursor(const SqlCursor&) = delete;
    SqlCursor& operator=(const SqlCursor&) = delete;

    Session& session() const { return *m_session; }

    // False when the statement failed; the error is recorded in the session.
    bool execute(const std::string& statement);
    // Runs a select whose rows arrive one at a time as fetch() asks for them, so a
    // large result is never held whole in memory (libpq's single-row mode). False
    // when the statement failed at once; a failure later ends fetch() and is
    // recorded in the session. rowCount() means nothing in this mode.
    // Until fetch() has answered false (or this cursor runs another statement or goes),
    // the session's connection is busy with this read: nothing else may run on the
    // session meanwhile, neither another cursor nor a pipeline nor begin/commit.
    // libpq refuses such a statement ("another command is already in progress").
    bool executeRowByRow(const std::string& statement);
    template <SqlStatement S> bool executeRowByRow(const S& statement)
    {
        return executeRowByRow(statement.text());
    }
    template <SqlStatement S> bool execute(const S& statement) { return execute(statement.text()); }
    // Walks the rows of a result that came another way (a pipeline's), as if this
    // cursor had run its statement; an empty result (a failed statement) has no rows.
    void open(SqlResult result);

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
    // The same as a view whose text points into the current row; it holds until
    // the next fetch or statement.
    ValueView view(int column) const;
    // Fills row with the views of the current row's cells, one per element (Void past the
    // last column, and outside a row).
    void views(std::span<ValueView> row) const;
    bool isNull(int column) const;
    // The column's text as the server sent it, without copying.
    std::string_view text(int column) const;
    ValueKind columnKind(int column) const { return m_kinds.at(static_cast<std::size_t>(column)); }

private:
    bool onRow(int column) const;
    ValueView cellView(int column) const;
    void takeColumnKinds(const SqlResult& result);
    // Takes the next result of a row-by-row select into m_pending; false on a failure.
    bool pullRow();
    // Reads whatever a row-by-row select still has to say, so the connection is free.
    void finishRowByRow();

    Session* m_session;
    bool m_rowByRow = false;
    std::string m_rowByRowStatement;
    SqlResult m_pending;
    SqlResult m_result;
    std::vector<ValueKind> m_kinds;
    int m_row = -1;
    int m_rowsAffected = 0;
};

} // namespace mv
