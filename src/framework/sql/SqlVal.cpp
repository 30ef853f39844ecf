/*
 * Turns values into PostgreSQL literal text and builds expressions whose text is fixed when they
 * are made. Each SqlVal carries its precedence, and operandText() adds parentheses only where an
 * operand binds more weakly than its operator, so sqlAdd and the aggregate and ordering helpers
 * combine already rendered pieces without re-escaping them.
 */
#include "framework/sql/SqlVal.h"

#include "framework/sql/SqlBool.h"

#include <cmath>

namespace mv {

namespace {

// Text goes out as an E'' literal, whose backslash escapes mean the same whatever
// the server's standard_conforming_strings says.
std::string escapedText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 4);
    out += "E'";
    // For example, the text it's becomes E'it\'s', and a line break becomes the two characters \n.
    for (const char c : text) {
        switch (c) {
        case '\'':
            out += "\\'";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
            break;
        }
    }
    out += '\'';
    return out;
}

std::string doubleLiteral(double d)
{
    // Plain digits cannot spell these; PostgreSQL reads the quoted names as doubles.
    if (std::isnan(d))
        return "'NaN'";
    if (std::isinf(d))
        return d > 0 ? "'Infinity'" : "'-Infinity'";
    return doubleToText(d);
}

} // namespace

std::string sqlLiteral(const Value& value)
{
    // Checked before the kind, so a null of any kind gives NULL.
    if (value.isNull())
        return "NULL";
    switch (value.kind()) {
    case ValueKind::Int:
        return std::to_string(value.toInt());
    case ValueKind::Int64:
        return std::to_string(value.toInt64());
    case ValueKind::Double:
        return doubleLiteral(value.toDouble());
    case ValueKind::Bool:
        return value.toBool() ? "true" : "false";
    case ValueKind::Date: {
        // Built by appending: GCC 12 at -O3 misreads "'" + text + "'" as an overlapping copy.
        std::string text(1, '\'');
        text += value.toDate().toIso();
        text += '\'';
        return text;
    }
    case ValueKind::String:
    case ValueKind::WString:
        return escapedText(value.text());
    // Void leaves the switch and falls through to the NULL returned below.
    case ValueKind::Void:
        break;
    }
    return "NULL";
}

SqlVal::SqlVal()
    : m_text("NULL")
    , m_nullValue(true)
{
}

SqlVal::SqlVal(const Value& value)
    : m_text(sqlLiteral(value))
    , m_nullValue(value.isNull())
{
}

SqlVal::SqlVal(SqlId column)
    : m_text(column.name())
{
}

// An empty condition stands in as the true condition, at comparison precedence.
SqlVal::SqlVal(const SqlBool& condition)
    : m_text(condition.isEmpty() ? SqlBool::trueCondition().text() : condition.text())
    , m_precedence(condition.isEmpty() ? SqlPrecedence::Comparison : condition.precedence())
{
}

SqlVal SqlVal::expression(std::string text, SqlPrecedence precedence)
{
    SqlVal v;
    v.m_text = std::move(text);
    v.m_precedence = precedence;
    // Cleared because the default constructor used above marks the value as Null.
    v.m_nullValue = false;
    return v;
}

std::string SqlVal::operandText(SqlPrecedence context) const
{
    // For example, an operand of comparison precedence inside a sum is wrapped, while a sum inside
    // a sum is not, so (a + b) + c renders as a + b + c.
    if (m_precedence < context)
        return "(" + m_text + ")";
    return m_text;
}

SqlVal sqlAdd(const SqlVal& a, const SqlVal& b)
{
    return SqlVal::expression(
        a.operandText(SqlPrecedence::Sum) + " + " + b.operandText(SqlPrecedence::Sum), SqlPrecedence::Sum);
}

SqlVal sumOf(const SqlVal& column)
{
    // A function call binds tightest, so it is never wrapped as an operand.
    return SqlVal::expression("sum(" + column.text() + ")", SqlPrecedence::Atom);
}

SqlVal maxOf(const SqlVal& column)
{
    return SqlVal::expression("max(" + column.text() + ")", SqlPrecedence::Atom);
}

SqlVal desc(const SqlVal& column)
{
    // Marked Atom, so it is never wrapped in parentheses.
    return SqlVal::expression(column.text() + " desc", SqlPrecedence::Atom);
}

} // namespace mv
