/*
 * Turns libpq results into typed values: each column's type OID is mapped to a ValueKind once per
 * result, and each cell's text is parsed into that kind only when it is read. A cursor either
 * holds a whole result and moves m_row through it, or, in row-by-row mode, pulls single-row
 * results into m_pending one at a time and makes each the current result on fetch. finishRowByRow
 * drains an unfinished row-by-row read, so execute, open, executeRowByRow and the destructor all
 * call it first to leave the connection free.
 */
#include "framework/sql/SqlCursor.h"

#include <libpq-fe.h>

#include <charconv>
#include <limits>

namespace mv {

namespace {

// Type OIDs of the built-in types (pg_type.oid; fixed since the catalog began).
enum : Oid {
    BoolOid = 16,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    NumericOid = 1700,
};

// Any OID not listed here, text or otherwise, falls to String, so its cell is passed through as
// the server wrote it.
ValueKind kindOfType(Oid type)
{
    switch (type) {
    case Int2Oid:
    case Int4Oid:
        return ValueKind::Int;
    case Int8Oid:
        return ValueKind::Int64;
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return ValueKind::Double;
    case DateOid:
        return ValueKind::Date;
    case BoolOid:
        return ValueKind::Bool;
    default:
        return ValueKind::String;
    }
}

// Bool has no null of its own and falls to the default, so a NULL bool reads as Void.
ValueView nullOf(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Int:
        return ValueView(NullInt);
    case ValueKind::Int64:
        return ValueView(NullInt64);
    case ValueKind::Double:
        return ValueView(NullDouble);
    case ValueKind::Date:
        return ValueView(Date());
    case ValueKind::String:
        return ValueView(std::string_view());
    default:
        return {};
    }
}

// Text that does not start with a number, or whose value does not fit T, gives the fallback; for
// example "99999999999" as int32 gives NullInt.
template <typename T> T parsed(std::string_view text, T fallback)
{
    T v {};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    return result.ec == std::errc() ? v : fallback;
}

double parsedDouble(std::string_view text)
{
    // from_chars does not read the names PostgreSQL writes for these.
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    // A numeric too large for a double also fails to parse and comes back as NullDouble.
    return parsed<double>(text, NullDouble);
}

// Copies cells into a record's fields by position; fields beyond the last column are visited but
// left untouched.
class RowCopier : public FieldVisitor {
public:
    explicit RowCopier(const SqlCursor& cursor)
        : m_cursor(cursor)
    {
    }
    void field(const char*, const FieldRef& ref) override
    {
        if (m_column < m_cursor.columnCount())
            ref.set(m_cursor.value(m_column));
        ++m_column;
    }

private:
    const SqlCursor& m_cursor;
    int m_column = 0;
};

} // namespace

SqlCursor::SqlCursor()
    : SqlCursor(Session::defaultSession())
{
}

SqlCursor::SqlCursor(Session& session)
    : m_session(&session)
{
}

SqlCursor::~SqlCursor()
{
    // Drains any unfinished row-by-row read so the session's next statement is not refused.
    finishRowByRow();
}

// A failed run leaves an empty result with zero columns, which empties m_kinds and makes
// columnCount() 0.
void SqlCursor::takeColumnKinds(const SqlResult& result)
{
    const int columns = result.columnCount();
    m_kinds.clear();
    m_kinds.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
        m_kinds.push_back(kindOfType(PQftype(result.get(), c)));
}

bool SqlCursor::execute(const std::string& statement)
{
    finishRowByRow();
    m_row = -1;
    m_kinds.clear();
    m_result = m_session->run(statement);
    // Taken from the session even on failure, so a failed statement does not keep the previous
    // count.
    m_rowsAffected = m_session->affectedRows();
    if (!m_result)
        return false;
    takeColumnKinds(m_result);
    return true;
}

void SqlCursor::open(SqlResult result)
{
    finishRowByRow();
    m_row = -1;
    m_result = std::move(result);
    m_rowsAffected = m_result.rowsAffected();
    takeColumnKinds(m_result);
}

bool SqlCursor::executeRowByRow(const std::string& statement)
{
    finishRowByRow();
    m_row = -1;
    m_kinds.clear();
    // Dropping the old result keeps its rows from showing through, so rowCount() reads 0 in this
    // mode.
    m_result = SqlResult();
    m_rowsAffected = 0;
    if (!m_session->readyFor(statement))
        return false;
    pg_conn* connection = m_session->connection();
    if (!PQsendQuery(connection, statement.c_str())) {
        m_session->recordError(sqlerrors::fromResult(nullptr, connection, statement));
        return false;
    }
    // Set before single-row mode is asked for, so that finishRowByRow on failure still drains the
    // query already sent.
    m_rowByRow = true;
    m_rowByRowStatement = statement;
    if (PQsetSingleRowMode(connection) != 1) {
        // The rows would arrive in one piece, which pullRow takes for the end of them.
        m_session->recordError({ "The rows could not be read one at a time.", statement, {} });
        finishRowByRow();
        return false;
    }
    // Reads the first row now, so a failure right away shows in the return value; the row waits in
    // m_pending until fetch.
    return pullRow();
}

bool SqlCursor::pullRow()
{
    pg_conn* connection = m_session->connection();
    if (!m_session->awaitResult()) {
        m_session->recordError(sqlerrors::fromResult(nullptr, connection, m_rowByRowStatement));
        finishRowByRow();
        return false;
    }
    SqlResult next(PQgetResult(connection));
    // A null result means libpq has nothing more for this query, so the mode ends without
    // draining.
    if (!next) {
        m_rowByRow = false;
        return true;
    }
    const ExecStatusType status = PQresultStatus(next.get());
    // A select with no rows sends only the final TUPLES_OK result, which still describes the
    // columns, so columnCount() is set either way.
    if (m_kinds.empty() && (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK))
        takeColumnKinds(next);
    if (status == PGRES_SINGLE_TUPLE) {
        m_pending = std::move(next);
        return true;
    }
    if (status == PGRES_TUPLES_OK) {
        // In single-row mode TUPLES_OK marks the end of the rows; draining reads the null that
        // follows.
        finishRowByRow();
        return true;
    }
    // Drained first: a server that ended the session sent its reason before closing,
    // and only reading on finds the connection gone, which decides how it is reported.
    finishRowByRow();
    m_session->recordError(sqlerrors::fromResult(next.get(), connection, m_rowByRowStatement));
    return false;
}

void SqlCursor::finishRowByRow()
{
    // Cleared even outside row-by-row mode; each result the loop reads is freed when its SqlResult
    // leaves scope.
    m_pending = SqlResult();
    if (!m_rowByRow)
        return;
    m_rowByRow = false;
    while (SqlResult rest { PQgetResult(m_session->connection()) })
        ;
}

bool SqlCursor::fetch()
{
    if (m_rowByRow || m_pending) {
        // pullRow can end the read without a row (a null or a final result), which the next check
        // turns into false.
        if (!m_pending && !pullRow())
            return false;
        if (!m_pending)
            return false;
        // The pending row becomes a one-row result at row 0; once rows end, it stays, and 0 + 1 >=
        // 1 keeps later fetches false.
        m_result = std::move(m_pending);
        m_row = 0;
        return true;
    }
    // m_row starts at -1, so the first fetch reaches row 0; with no rows or no result it answers
    // false at once.
    if (m_row + 1 >= m_result.rowCount())
        return false;
    ++m_row;
    return true;
}

bool SqlCursor::fetch(const Fields& record)
{
    if (!fetch())
        return false;
    RowCopier copier(*this);
    record(copier);
    return true;
}

bool SqlCursor::onRow(int column) const
{
    return m_row >= 0 && m_row < m_result.rowCount() && column >= 0 && column < columnCount();
}

bool SqlCursor::isNull(int column) const
{
    // Outside a row or past the columns a cell counts as NULL.
    return !onRow(column) || PQgetisnull(m_result.get(), m_row, column);
}

std::string_view SqlCursor::text(int column) const
{
    if (!onRow(column))
        return {};
    // The text points into m_result and holds only while that result is current; a NULL cell gives
    // empty text.
    return std::string_view(PQgetvalue(m_result.get(), m_row, column),
        static_cast<std::size_t>(PQgetlength(m_result.get(), m_row, column)));
}

Value SqlCursor::value(int column) const
{
    return Value(view(column));
}

ValueView SqlCursor::view(int column) const
{
    return onRow(column) ? cellView(column) : ValueView();
}

void SqlCursor::views(std::span<ValueView> row) const
{
    // Checked once for the whole span; elements past the last column get Void.
    const bool on = m_row >= 0 && m_row < m_result.rowCount();
    for (std::size_t column = 0; column < row.size(); ++column)
        row[column] = on && column < m_kinds.size() ? cellView(static_cast<int>(column)) : ValueView();
}

// A cell of the current row, which must be one.
ValueView SqlCursor::cellView(int column) const
{
    const ValueKind kind = m_kinds[static_cast<std::size_t>(column)];
    // A NULL reads as an empty text; only an empty one needs asking (one call fewer per cell).
    const int length = PQgetlength(m_result.get(), m_row, column);
    if (length == 0 && PQgetisnull(m_result.get(), m_row, column))
        return nullOf(kind);
    const std::string_view cell(PQgetvalue(m_result.get(), m_row, column), static_cast<std::size_t>(length));
    switch (kind) {
    case ValueKind::Int:
        // Text that does not parse as the column's type gives that type's null.
        return ValueView(parsed<std::int32_t>(cell, NullInt));
    case ValueKind::Int64:
        return ValueView(parsed<std::int64_t>(cell, NullInt64));
    case ValueKind::Double:
        return ValueView(parsedDouble(cell));
    case ValueKind::Date:
        return ValueView(Date::fromIso(cell.data(), cell.size()));
    case ValueKind::Bool:
        // PostgreSQL writes a bool as "t" or "f"; anything other than "t" reads as false.
        return ValueView(cell == "t");
    default:
        return ValueView(cell);
    }
}

} // namespace mv
