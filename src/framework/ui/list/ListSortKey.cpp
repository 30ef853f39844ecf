/*
 * Builds ListSortKey, a compact per-row key, and either orders keys directly or turns them into
 * bits a radix sort can order. of() gives each Value a shape (Null, Integer, Real, Date, Text) and
 * keeps the payload inline; a text keeps a pointer, a size and an eight-byte prefix. compare()
 * puts Nulls first, then numbers, dates and texts by rank. orderBits() maps an all-integer or
 * all-real column to unsigned numbers that order the same way compare() does.
 */
#include "framework/ui/list/ListSortKey.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace mv {

namespace {

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::uint64_t textPrefix(const char* text, std::size_t size)
{
    std::uint64_t prefix = 0;
    // Packing the bytes big-endian with zero padding makes the prefix compare as unsigned the way
    // the first eight bytes do; "ab" gives 0x6162000000000000.
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < size ? static_cast<unsigned char>(text[i]) : 0u);
    return prefix;
}

constexpr std::uint64_t SignBit = std::uint64_t { 1 } << 63;

// Two's complement with the sign bit flipped orders as unsigned.
std::uint64_t integerBits(std::int64_t value)
{
    // -1 becomes 0x7fff...ffff and 0 becomes 0x8000...0000, so negatives stay below non-negatives.
    return static_cast<std::uint64_t>(value) ^ SignBit;
}

// IEEE 754 bits order as unsigned once the negatives are inverted and the
// positives get the sign bit; 0 and -0, equal as numbers, get the same bits.
std::uint64_t realBits(double value)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value);
    // 1.0 (0x3ff0...) becomes 0xbff0..., while -1.0 (0xbff0...) becomes 0x400f...ffff, which is
    // below it.
    return (bits & SignBit) ? ~bits : bits | SignBit;
}

} // namespace

ListSortKey::ListSortKey(int row, Shape shape)
    : m_inline { 0 }
    , m_row(row)
    , m_shape(shape)
{
}

ListSortKey::ListSortKey(const Value& value, int row, std::string& texts)
    : ListSortKey(of(value.isText() ? Value() : value, row))
{
    // A text value starts as a Null key, then points into the shared buffer at the offset where
    // its bytes are appended. texts must be reserved in advance so that these pointers stay valid.
    if (value.isText() && !value.isNull()) {
        const char* text = texts.data() + texts.size();
        texts.append(value.text());
        setText(text, value.text().size());
    }
}

ListSortKey ListSortKey::of(const Value& value, int row)
{
    if (value.isNull())
        return ListSortKey(row, Shape::Null);
    switch (value.kind()) {
    case ValueKind::Int:
    case ValueKind::Int64: {
        ListSortKey key(row, Shape::Integer);
        key.m_inline.integer = value.toInt64();
        return key;
    }
    case ValueKind::Date: {
        ListSortKey key(row, Shape::Date);
        key.m_inline.date = value.toDate().key();
        return key;
    }
    case ValueKind::String:
    case ValueKind::WString:
        return ofText(value.text().data(), value.text().size(), row);
    default: {
        // Doubles and bools: as numbers, bools being 0 and 1.
        ListSortKey key(row, Shape::Real);
        key.m_inline.real = value.toDouble();
        return key;
    }
    }
}

ListSortKey ListSortKey::ofText(const char* text, std::size_t size, int row)
{
    // An empty text is Null.
    ListSortKey key(row, size == 0 ? Shape::Null : Shape::Text);
    if (size > 0)
        key.setText(text, size);
    return key;
}

void ListSortKey::setText(const char* text, std::size_t size)
{
    m_shape = Shape::Text;
    m_text = text;
    m_textSize = size;
    m_inline.prefix = textPrefix(text, size);
}

// Numbers, then dates, then texts.
int ListSortKey::rank() const
{
    switch (m_shape) {
    case Shape::Date:
        return 2;
    case Shape::Text:
        return 3;
    default:
        return 1;
    }
}

double ListSortKey::real() const
{
    // An integer is widened to double only when compared with a real; two integers compare exactly
    // in compare().
    return m_shape == Shape::Integer ? static_cast<double>(m_inline.integer) : m_inline.real;
}

int ListSortKey::compare(const ListSortKey& other) const
{
    const bool nullA = m_shape == Shape::Null;
    const bool nullB = other.m_shape == Shape::Null;
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    // Rank settles the order before any payload, so every number sorts before every date and every
    // date before every text.
    if (rank() != other.rank())
        return threeWay(rank(), other.rank());
    switch (m_shape) {
    case Shape::Date:
        return threeWay(m_inline.date, other.m_inline.date);
    case Shape::Text:
        return compareTexts(other);
    default:
        if (m_shape == Shape::Integer && other.m_shape == Shape::Integer)
            return threeWay(m_inline.integer, other.m_inline.integer);
        return compareDoubles(real(), other.real());
    }
}

std::vector<std::uint64_t> ListSortKey::orderBits(const std::vector<ListSortKey>& keys)
{
    std::vector<std::uint64_t> bits;
    bits.reserve(keys.size());
    Shape numbers = Shape::Null;
    for (const ListSortKey& key : keys) {
        if (key.m_shape == Shape::Null) {
            bits.push_back(0);
            continue;
        }
        if (numbers == Shape::Null)
            numbers = key.m_shape;
        // A mix of shapes, a date or text, or a NaN makes the column unfit for bits and returns
        // empty, which sends the caller to another sort.
        if (key.m_shape != numbers || (numbers != Shape::Integer && numbers != Shape::Real)
            || (numbers == Shape::Real && std::isnan(key.m_inline.real)))
            return {};
        bits.push_back(
            numbers == Shape::Integer ? integerBits(key.m_inline.integer) : realBits(key.m_inline.real));
        // Only Null may have the lowest bits; a Null integer never reaches here.
        if (bits.back() == 0)
            return {};
    }
    return bits;
}

// Bytes as unsigned, then the shorter first: std::string's order.
int ListSortKey::compareTexts(const ListSortKey& other) const
{
    // Prefixes that differ order as the texts do; equal ones say nothing.
    if (m_inline.prefix != other.m_inline.prefix)
        return m_inline.prefix < other.m_inline.prefix ? -1 : 1;
    const std::size_t common = std::min(m_textSize, other.m_textSize);
    // When the prefixes match, only the bytes past the first eight need memcmp; texts with at most
    // eight bytes in common fall straight to the length check.
    if (common > 8)
        if (const int bytes = std::memcmp(m_text + 8, other.m_text + 8, common - 8); bytes != 0)
            return bytes < 0 ? -1 : 1;
    return threeWay(m_textSize, other.m_textSize);
}

} // namespace mv
