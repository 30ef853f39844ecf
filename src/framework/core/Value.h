#pragma once

#include "framework/core/Date.h"
#include "framework/core/ValueView.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <string>

namespace mv {

// Null of each type, as stored in records and controls.
inline constexpr std::int32_t NullInt = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t NullInt64 = std::numeric_limits<std::int64_t>::min();
inline constexpr double NullDouble = -1e308;
inline bool isNullDouble(double d)
{
    return d < -1e307;
}

// A dynamically typed value: what a database column, a list cell or a control holds.
// Each type has its own Null (see the constants above; an empty string is Null too),
// and a Null of any type is equal to every other Null.
class Value {
public:
    Value() = default;
    Value(int v)
        : m_kind(ValueKind::Int)
    {
        m_payload.i = v;
    }
    Value(std::int64_t v)
        : m_kind(ValueKind::Int64)
    {
        m_payload.l = v;
    }
    Value(long long v)
        : Value(static_cast<std::int64_t>(v))
    {
    }
    Value(double v)
        : m_kind(ValueKind::Double)
    {
        m_payload.d = v;
    }
    Value(bool v)
        : m_kind(ValueKind::Bool)
    {
        m_payload.b = v;
    }
    Value(Date v)
        : m_kind(ValueKind::Date)
    {
        m_payload.date = v;
    }
    Value(std::string v)
        : m_kind(ValueKind::String)
        , m_text(std::move(v))
    {
    }
    Value(const char* v)
        : m_kind(ValueKind::String)
        , m_text(v ? v : "")
    {
    }
    Value(const QString& v)
        : m_kind(ValueKind::String)
        , m_text(v.toStdString())
    {
    }

    // The viewed value, its text copied.
    explicit Value(const ValueView& view);

    // Text that came in as wide text; it behaves as text in every respect.
    static Value wide(std::string utf8);

    ValueKind kind() const { return m_kind; }
    bool isVoid() const { return m_kind == ValueKind::Void; }
    bool isNull() const;
    bool isText() const { return m_kind == ValueKind::String || m_kind == ValueKind::WString; }
    bool isNumber() const;

    // Conversions; a Null converts to the target type's Null, text is parsed leniently.
    std::int32_t toInt() const;
    std::int64_t toInt64() const;
    double toDouble() const;
    bool toBool() const;
    Date toDate() const;
    // The value's text: digits for numbers, shortest round-trip text for doubles,
    // ISO 8601 for dates, "1"/"0" for bools; empty for any Null.
    std::string toString() const;
    QString toQString() const { return QString::fromStdString(toString()); }
    // The stored text itself, without copying (empty unless the value is text).
    const std::string& text() const { return m_text; }
    // The value as a view, its text borrowed from this value.
    ValueView view() const;

    // Raw comparison used for sorting: Null first, then numbers by value (NaN last),
    // dates by day, text by bytes; values of unrelated kinds order by kind.
    int compare(const Value& other) const;
    bool operator==(const Value& other) const;

private:
    ValueKind m_kind = ValueKind::Void;
    ValuePayload m_payload;
    std::string m_text;
};

// The order of doubles in sorting: by value, with NaN (which PostgreSQL stores and
// sends) after every number and equal to itself, as in the database's own ORDER BY.
// Compared plainly, a NaN equals every number, and a column holding one is left unsorted.
int compareDoubles(double a, double b);
// The shortest text that reads back as the same double.
std::string doubleToText(double v);
// Leading decimal integer of a text: leading blanks skipped, reading stops at the
// first non-digit, no digits give 0 (how tag-id lists are read).
int leadingInteger(const std::string& text);

} // namespace mv
