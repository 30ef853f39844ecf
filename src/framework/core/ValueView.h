#pragma once

#include "framework/core/Date.h"

#include <cstdint>
#include <string_view>

namespace mv {

enum class ValueKind : std::uint8_t { Void, Int, Int64, Double, String, WString, Date, Bool };

// The number, day or flag a value of that kind holds.
union ValuePayload {
    std::int32_t i;
    std::int64_t l;
    double d;
    bool b;
    Date date;
    ValuePayload()
        : l(0)
    {
    }
};

// A Value whose text is borrowed, not owned: how a cell travels from a query
// result into a list's compact store without a heap string per text on the way.
// The same kinds and the same Nulls as Value; the text must outlive the view.
class ValueView {
public:
    ValueView() = default;
    explicit ValueView(std::int32_t v)
        : m_kind(ValueKind::Int)
    {
        m_payload.i = v;
    }
    explicit ValueView(std::int64_t v)
        : m_kind(ValueKind::Int64)
    {
        m_payload.l = v;
    }
    explicit ValueView(double v)
        : m_kind(ValueKind::Double)
    {
        m_payload.d = v;
    }
    explicit ValueView(bool v)
        : m_kind(ValueKind::Bool)
    {
        m_payload.b = v;
    }
    explicit ValueView(Date v)
        : m_kind(ValueKind::Date)
    {
        m_payload.date = v;
    }
    // Text of the kind String, or WString for text that came in as wide text.
    explicit ValueView(std::string_view text, ValueKind textKind = ValueKind::String)
        : m_kind(textKind)
        , m_text(text)
    {
    }

    ValueKind kind() const { return m_kind; }
    // The payload of the view's own kind, unconverted.
    std::int32_t intPayload() const { return m_payload.i; }
    std::int64_t int64Payload() const { return m_payload.l; }
    double doublePayload() const { return m_payload.d; }
    bool boolPayload() const { return m_payload.b; }
    Date datePayload() const { return m_payload.date; }
    std::string_view text() const { return m_text; }

private:
    ValueKind m_kind = ValueKind::Void;
    ValuePayload m_payload;
    std::string_view m_text;
};

} // namespace mv
