#pragma once

#include "framework/core/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// One row's sort value, laid out next to the other rows' ones. Sorting a large
// list by comparing the cells themselves spends its time waiting for each row's
// cells to come in from memory; these keys carry the number, the date or the
// first bytes of a text inline, and read the rest of a text, where the first
// bytes tie, from a block that holds the texts of all rows side by side. They
// order exactly as Value::compare does.
class ListSortKey {
public:
    // A text's bytes are appended to the texts block, whose capacity must already
    // hold them (see textBytes): the key points into it.
    ListSortKey(const Value& value, int row, std::string& texts);
    // What the texts block needs for this value.
    static std::size_t textBytes(const Value& value) { return value.isText() ? value.text().size() : 0; }

    // A value that is not a text (a text key made this way would point nowhere).
    static ListSortKey of(const Value& value, int row);
    // A text whose bytes stay where they are while the key is used.
    static ListSortKey ofText(const char* text, std::size_t size, int row);

    int row() const { return m_row; }
    int compare(const ListSortKey& other) const;

    // For keys that are each Null or a number, all numbers of one shape (integers,
    // or reals none of which is NaN): one unsigned number per key that orders as
    // the key does, Null lowest, so the keys can be sorted by bits alone. Empty
    // for any other keys.
    static std::vector<std::uint64_t> orderBits(const std::vector<ListSortKey>& keys);

    // For sorts that read a text's bytes themselves: the text (empty for any key
    // that is not a text) and its first eight bytes as the key holds them.
    bool isNull() const { return m_shape == Shape::Null; }
    bool isText() const { return m_shape == Shape::Text; }
    std::string_view text() const { return { m_text, m_textSize }; }
    std::uint64_t inlinePrefix() const { return isText() ? m_inline.prefix : 0; }

private:
    enum class Shape : std::uint8_t { Null, Integer, Real, Date, Text };

    ListSortKey(int row, Shape shape);
    void setText(const char* text, std::size_t size);
    int rank() const;
    double real() const;
    int compareTexts(const ListSortKey& other) const;

    // The integer, the double, the date's key, or the text's first eight bytes read
    // as a big-endian number (zero-padded), whose order is the bytes' order.
    union {
        std::int64_t integer;
        double real;
        std::uint64_t prefix;
        int date;
    } m_inline;
    const char* m_text = nullptr;
    std::size_t m_textSize = 0;
    int m_row;
    Shape m_shape;
};

} // namespace mv
