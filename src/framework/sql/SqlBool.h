#pragma once

#include "framework/sql/SqlSet.h"
#include "framework/sql/SqlVal.h"

#include <string>

namespace mv {

// A condition. Besides expressions it knows three constants: empty (no condition
// given), true ("0=0") and false ("0!=0"); "and" folds them away, and statements
// leave out a where clause that says nothing.
class SqlBool {
public:
    SqlBool() = default;
    static SqlBool trueCondition();
    static SqlBool falseCondition();
    // An already rendered condition; for the builders of this layer.
    static SqlBool expression(std::string text, SqlPrecedence precedence);

    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isTrue() const { return m_kind == Kind::True; }
    bool isFalse() const { return m_kind == Kind::False; }
    // Empty for the empty condition.
    const std::string& text() const { return m_text; }
    SqlPrecedence precedence() const { return m_precedence; }
    std::string operandText(SqlPrecedence context) const;

private:
    enum class Kind : std::uint8_t { Empty, True, False, Expression };
    SqlBool(Kind kind, std::string text, SqlPrecedence precedence);

    Kind m_kind = Kind::Empty;
    std::string m_text;
    SqlPrecedence m_precedence = SqlPrecedence::Comparison;
};

// a = b; a Null value on one side gives "<other> is NULL", on both sides true.
SqlBool sqlEqual(const SqlVal& a, const SqlVal& b);

template <typename A, typename B>
requires SqlOperands<A, B> SqlBool operator==(const A& a, const B& b)
{
    return sqlEqual(SqlVal(a), SqlVal(b));
}

// "and"; a true or empty side is dropped, a false side makes the whole false.
SqlBool operator&&(const SqlBool& a, const SqlBool& b);

// x is NULL
SqlBool isNull(const SqlVal& x);
// x is not NULL
SqlBool isNotNull(const SqlVal& x);
// x in (v1, v2, ...); an empty set is the false condition.
SqlBool in(const SqlVal& x, const SqlSet& values);
// x ilike pattern
SqlBool ilike(const SqlVal& x, const SqlVal& pattern);
// x between low and high
SqlBool between(const SqlVal& x, const SqlVal& low, const SqlVal& high);

} // namespace mv
