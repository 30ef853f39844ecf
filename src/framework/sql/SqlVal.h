#pragma once

#include "framework/core/Value.h"
#include "framework/sql/SqlId.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace mv {

class SqlBool;

// How strongly an expression binds. An operand that binds more weakly than the
// operator it stands in is put in parentheses; nothing else is.
enum class SqlPrecedence : std::uint8_t { And, Comparison, Sum, Atom };

// One value expression of a statement: a literal, a column, or an expression over
// them. It is rendered for PostgreSQL as it is built, so every value is escaped
// exactly once, here, and no statement is ever glued together from raw text.
class SqlVal {
public:
    // A Null value: renders as NULL.
    SqlVal();
    SqlVal(const Value& value);
    SqlVal(SqlId column);
    SqlVal(const SqlBool& condition);
    // Anything a Value can be made from (numbers, text, dates) is a literal.
    template <typename T>
    requires(std::constructible_from<Value, T> && !std::same_as<std::remove_cvref_t<T>, Value>)
        SqlVal(T&& value)
        : SqlVal(Value(std::forward<T>(value)))
    {
    }

    // An already rendered expression; for the builders of this layer.
    static SqlVal expression(std::string text, SqlPrecedence precedence);

    const std::string& text() const { return m_text; }
    SqlPrecedence precedence() const { return m_precedence; }
    // True for a Null value (not for a column that may hold NULL).
    bool isNullValue() const { return m_nullValue; }
    // The text as an operand of an operator of the given precedence.
    std::string operandText(SqlPrecedence context) const;

private:
    std::string m_text;
    SqlPrecedence m_precedence = SqlPrecedence::Atom;
    bool m_nullValue = false;
};

// The literal a value is written as: NULL for any Null (and the empty string),
// digits for integers, decimal text for doubles, E'...' for text, 'YYYY-MM-DD' for dates.
std::string sqlLiteral(const Value& value);

// The operators below take part only when one side is already an SQL term, so
// they never change the meaning of comparisons between plain values.
template <typename T>
concept SqlTerm = std::same_as<std::remove_cvref_t<T>, SqlVal> || std::same_as<std::remove_cvref_t<T>, SqlId>;

template <typename A, typename B>
concept SqlOperands = (SqlTerm<A> || SqlTerm<B>)&&std::convertible_to<const A&,
    SqlVal>&& std::convertible_to<const B&, SqlVal>;

SqlVal sqlAdd(const SqlVal& a, const SqlVal& b);

// a + b
template <typename A, typename B>
requires SqlOperands<A, B> SqlVal operator+(const A& a, const B& b)
{
    return sqlAdd(SqlVal(a), SqlVal(b));
}

// The aggregates sum(x) and max(x).
SqlVal sumOf(const SqlVal& column);
SqlVal maxOf(const SqlVal& column);
// A column sorted in descending order, for orderBy.
SqlVal desc(const SqlVal& column);

} // namespace mv
