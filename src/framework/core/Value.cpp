/*
 * Implements a tagged value in which m_kind selects whether the data sits in a member of m_payload
 * or in m_text. It converts to and from a ValueView, reports null through a sentinel for each
 * kind, converts between kinds and orders values. Failed or impossible conversions return the Null
 * sentinels instead of failing. compare orders nulls first, then numbers, dates and texts.
 */
#include "framework/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace mv {

// Reads only the payload that matches the view's kind; the other members stay as
// default-constructed.
Value::Value(const ValueView& view)
    : m_kind(view.kind())
{
    switch (m_kind) {
    case ValueKind::Int:
        m_payload.i = view.intPayload();
        break;
    case ValueKind::Int64:
        m_payload.l = view.int64Payload();
        break;
    case ValueKind::Double:
        m_payload.d = view.doublePayload();
        break;
    case ValueKind::Bool:
        m_payload.b = view.boolPayload();
        break;
    case ValueKind::Date:
        m_payload.date = view.datePayload();
        break;
    case ValueKind::String:
    case ValueKind::WString:
        m_text = view.text();
        break;
    case ValueKind::Void:
        break;
    }
}

ValueView Value::view() const
{
    switch (m_kind) {
    case ValueKind::Int:
        return ValueView(m_payload.i);
    case ValueKind::Int64:
        return ValueView(m_payload.l);
    case ValueKind::Double:
        return ValueView(m_payload.d);
    case ValueKind::Bool:
        return ValueView(m_payload.b);
    case ValueKind::Date:
        return ValueView(m_payload.date);
    case ValueKind::String:
    case ValueKind::WString:
        return ValueView(m_text, m_kind);
    case ValueKind::Void:
        break;
    }
    return {};
}

Value Value::wide(std::string utf8)
{
    // Built as a String and then relabelled as WString; the stored bytes remain UTF-8.
    Value v(std::move(utf8));
    v.m_kind = ValueKind::WString;
    return v;
}

bool Value::isNull() const
{
    switch (m_kind) {
    case ValueKind::Void:
        return true;
    case ValueKind::Int:
        return m_payload.i == NullInt;
    case ValueKind::Int64:
        return m_payload.l == NullInt64;
    case ValueKind::Double:
        return isNullDouble(m_payload.d);
    case ValueKind::String:
    case ValueKind::WString:
        // Empty text counts as null.
        return m_text.empty();
    case ValueKind::Date:
        return m_payload.date.isNull();
    case ValueKind::Bool:
        // A bool is never null, so false is a real value.
        return false;
    }
    return true;
}

bool Value::isNumber() const
{
    return m_kind == ValueKind::Int || m_kind == ValueKind::Int64 || m_kind == ValueKind::Double
        || m_kind == ValueKind::Bool;
}

namespace {
// A number beyond the 64-bit range (or not a number at all) has no whole-number value:
// it is Null, where a plain cast would be undefined.
std::int64_t wholePart(double value)
{
    // 2^63 is exactly representable as a double. NaN fails both comparisons and also becomes Null,
    // while 1e19 gives NullInt64 and -2.7 truncates to -2.
    constexpr double beyond = 9223372036854775808.0; // 2^63
    if (!(value > -beyond && value < beyond))
        return NullInt64;
    return static_cast<std::int64_t>(value);
}
} // namespace

std::int64_t Value::toInt64() const
{
    if (isNull())
        return NullInt64;
    switch (m_kind) {
    case ValueKind::Int:
        return m_payload.i;
    case ValueKind::Int64:
        return m_payload.l;
    case ValueKind::Double:
        return wholePart(m_payload.d);
    case ValueKind::Bool:
        return m_payload.b ? 1 : 0;
    case ValueKind::String:
    case ValueKind::WString: {
        const char* begin = m_text.c_str();
        char* end = nullptr;
        const double parsed = std::strtod(begin, &end);
        // strtod reads a leading number after any white space, so "12.9 kg" gives 12; text with no
        // number gives Null.
        return end == begin ? NullInt64 : wholePart(parsed);
    }
    default:
        return NullInt64;
    }
}

std::int32_t Value::toInt() const
{
    const std::int64_t v = toInt64();
    // Values below NullInt or above the 32-bit maximum become NullInt, so 3000000000 gives
    // NullInt.
    if (v == NullInt64 || v < NullInt || v > std::numeric_limits<std::int32_t>::max())
        return NullInt;
    return static_cast<std::int32_t>(v);
}

double Value::toDouble() const
{
    if (isNull())
        return NullDouble;
    switch (m_kind) {
    case ValueKind::Int:
        return m_payload.i;
    case ValueKind::Int64:
        return static_cast<double>(m_payload.l);
    case ValueKind::Double:
        return m_payload.d;
    case ValueKind::Bool:
        return m_payload.b ? 1 : 0;
    case ValueKind::String:
    case ValueKind::WString: {
        const char* begin = m_text.c_str();
        char* end = nullptr;
        const double parsed = std::strtod(begin, &end);
        return end == begin ? NullDouble : parsed;
    }
    default:
        return NullDouble;
    }
}

bool Value::toBool() const
{
    if (m_kind == ValueKind::Bool)
        return m_payload.b;
    if (isText())
        return !m_text.empty() && m_text != "0";
    return !isNull() && toDouble() != 0;
}

Date Value::toDate() const
{
    if (m_kind == ValueKind::Date)
        return m_payload.date;
    if (isText())
        return Date::fromIso(m_text.c_str(), m_text.size());
    return {};
}

std::string doubleToText(double v)
{
    char buffer[32];
    // Without a format, to_chars writes the shortest text that reads back as the same double, so
    // 0.1 gives "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string Value::toString() const
{
    if (isNull())
        return {};
    switch (m_kind) {
    case ValueKind::Int:
        return std::to_string(m_payload.i);
    case ValueKind::Int64:
        return std::to_string(m_payload.l);
    case ValueKind::Double:
        return doubleToText(m_payload.d);
    case ValueKind::Bool:
        return m_payload.b ? "1" : "0";
    case ValueKind::Date:
        return m_payload.date.toIso();
    case ValueKind::String:
    case ValueKind::WString:
        return m_text;
    default:
        return {};
    }
}

namespace {

int rankOf(ValueKind kind)
{
    // Ranks order the kinds: 0 for Void, 1 for numbers and bool, 2 for dates, 3 for texts.
    switch (kind) {
    case ValueKind::Int:
    case ValueKind::Int64:
    case ValueKind::Double:
    case ValueKind::Bool:
        return 1;
    case ValueKind::Date:
        return 2;
    case ValueKind::String:
    case ValueKind::WString:
        return 3;
    default:
        return 0;
    }
}

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int compareDoubles(double a, double b)
{
    const bool nanA = std::isnan(a), nanB = std::isnan(b);
    // NaN sorts after every number, and two NaNs compare equal, because false orders before true.
    if (nanA || nanB)
        return threeWay(nanA, nanB);
    return threeWay(a, b);
}

int Value::compare(const Value& other) const
{
    const bool nullA = isNull(), nullB = other.isNull();
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    const int rankA = rankOf(m_kind), rankB = rankOf(other.m_kind);
    if (rankA != rankB)
        return threeWay(rankA, rankB);
    switch (rankA) {
    case 1:
        // Two integers are compared exactly in 64 bits; a comparison through double would merge
        // values above 2^53.
        if ((m_kind == ValueKind::Int || m_kind == ValueKind::Int64)
            && (other.m_kind == ValueKind::Int || other.m_kind == ValueKind::Int64))
            return threeWay(toInt64(), other.toInt64());
        return compareDoubles(toDouble(), other.toDouble());
    case 2:
        return threeWay(m_payload.date, other.m_payload.date);
    case 3:
        // Byte-wise string order, reduced to -1, 0 or 1.
        return threeWay(m_text.compare(other.m_text), 0);
    default:
        return 0;
    }
}

bool Value::operator==(const Value& other) const
{
    return compare(other) == 0 && (isNull() || rankOf(m_kind) == rankOf(other.m_kind));
}

// Skips only spaces, reads ASCII digits without a sign and clamps at the 32-bit maximum. "  42abc"
// gives 42, while "-5" and "" give 0.
int leadingInteger(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    long long v = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        if (v > std::numeric_limits<std::int32_t>::max())
            v = std::numeric_limits<std::int32_t>::max();
        any = true;
        ++i;
    }
    return any ? static_cast<int>(v) : 0;
}

} // namespace mv
