#include "framework/ui/list/ListSortKey.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace mv {

namespace {

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::uint64_t textPrefix(const std::string& text)
{
    std::uint64_t prefix = 0;
    const std::size_t length = std::min<std::size_t>(text.size(), 8);
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < length ? static_cast<unsigned char>(text[i]) : 0u);
    return prefix;
}

} // namespace

ListSortKey::ListSortKey(const Value& value, int row, std::string& texts)
    : m_ref { &value }
    , m_inline { 0 }
    , m_row(row)
    , m_shape(Shape::Other)
{
    if (value.isNull()) {
        m_shape = Shape::Null;
        return;
    }
    switch (value.kind()) {
    case ValueKind::Int:
    case ValueKind::Int64:
        m_shape = Shape::Integer;
        m_inline.integer = value.toInt64();
        break;
    case ValueKind::Double:
        m_shape = Shape::Double;
        m_inline.real = value.toDouble();
        break;
    case ValueKind::String:
    case ValueKind::WString:
        m_shape = Shape::Text;
        m_inline.prefix = textPrefix(value.text());
        m_ref.text = texts.data() + texts.size();
        texts.append(value.text());
        m_textSize = value.text().size();
        break;
    default:
        break;
    }
}

int ListSortKey::compare(const ListSortKey& other) const
{
    const bool nullA = m_shape == Shape::Null;
    const bool nullB = other.m_shape == Shape::Null;
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    if (m_shape == other.m_shape) {
        switch (m_shape) {
        case Shape::Integer: return threeWay(m_inline.integer, other.m_inline.integer);
        case Shape::Double: return threeWay(m_inline.real, other.m_inline.real);
        case Shape::Text: return compareTexts(other);
        default: break;
        }
    }
    if (m_shape == Shape::Text || other.m_shape == Shape::Text)
        return m_shape == Shape::Text ? 1 : -1; // text ranks after every other non-Null kind
    return m_ref.value->compare(*other.m_ref.value);
}

// Bytes as unsigned, then the shorter first: std::string's order.
int ListSortKey::compareTexts(const ListSortKey& other) const
{
    // Prefixes that differ order as the texts do; equal ones say nothing.
    if (m_inline.prefix != other.m_inline.prefix)
        return m_inline.prefix < other.m_inline.prefix ? -1 : 1;
    const std::size_t common = std::min(m_textSize, other.m_textSize);
    if (common > 8)
        if (const int bytes = std::memcmp(m_ref.text + 8, other.m_ref.text + 8, common - 8); bytes != 0)
            return bytes < 0 ? -1 : 1;
    return threeWay(m_textSize, other.m_textSize);
}

} // namespace mv
