/*
 * Builds conditions as rendered SQL text that carries its kind and the precedence of its outermost
 * operator. Combinators fold the true, false and empty constants before building any text, and put
 * an operand in parentheses only when its precedence is below the place it fills. A where clause
 * made by chaining && over empty or true parts therefore stays free of filler.
 */
#include "framework/sql/SqlBool.h"

namespace mv {

SqlBool::SqlBool(Kind kind, std::string text, SqlPrecedence precedence)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_precedence(precedence)
{
}

SqlBool SqlBool::trueCondition()
{
    return SqlBool(Kind::True, "0=0", SqlPrecedence::Comparison);
}

SqlBool SqlBool::falseCondition()
{
    return SqlBool(Kind::False, "0!=0", SqlPrecedence::Comparison);
}

SqlBool SqlBool::expression(std::string text, SqlPrecedence precedence)
{
    return SqlBool(Kind::Expression, std::move(text), precedence);
}

std::string SqlBool::operandText(SqlPrecedence context) const
{
    // Only a lower precedence adds parentheses, so an operand of equal precedence, such as one
    // "and" inside another, stays bare.
    if (m_precedence < context)
        return "(" + m_text + ")";
    return m_text;
}

namespace {

SqlBool comparison(const std::string& text)
{
    return SqlBool::expression(text, SqlPrecedence::Comparison);
}

std::string operand(const SqlVal& v)
{
    return v.operandText(SqlPrecedence::Comparison);
}

} // namespace

SqlBool sqlEqual(const SqlVal& a, const SqlVal& b)
{
    // Null on both sides folds to true, where SQL's = would never match.
    if (a.isNullValue() && b.isNullValue())
        return SqlBool::trueCondition();
    if (a.isNullValue())
        return isNull(b);
    if (b.isNullValue())
        return isNull(a);
    return comparison(operand(a) + " = " + operand(b));
}

SqlBool operator&&(const SqlBool& a, const SqlBool& b)
{
    if (a.isFalse() || b.isFalse())
        return SqlBool::falseCondition();
    const bool dropA = a.isTrue() || a.isEmpty();
    const bool dropB = b.isTrue() || b.isEmpty();
    // Two empty sides give empty, so a chain of absent parts still leaves out the where clause;
    // one true side gives true.
    if (dropA && dropB)
        return a.isTrue() || b.isTrue() ? SqlBool::trueCondition() : SqlBool();
    if (dropA)
        return b;
    if (dropB)
        return a;
    return SqlBool::expression(
        a.operandText(SqlPrecedence::And) + " and " + b.operandText(SqlPrecedence::And), SqlPrecedence::And);
}

SqlBool isNull(const SqlVal& x)
{
    return comparison(operand(x) + " is NULL");
}

SqlBool isNotNull(const SqlVal& x)
{
    return comparison(operand(x) + " is not NULL");
}

SqlBool in(const SqlVal& x, const SqlSet& values)
{
    // An empty set gives false, since "in ()" is not valid SQL.
    if (values.isEmpty())
        return SqlBool::falseCondition();
    return comparison(operand(x) + " in (" + values.text() + ")");
}

SqlBool ilike(const SqlVal& x, const SqlVal& pattern)
{
    return comparison(operand(x) + " ilike " + operand(pattern));
}

SqlBool between(const SqlVal& x, const SqlVal& low, const SqlVal& high)
{
    return comparison(operand(x) + " between " + operand(low) + " and " + operand(high));
}

} // namespace mv
