#pragma once

#include "framework/core/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace mv {

// One row's sort value, laid out next to the other rows' ones. Sorting a large
// list by comparing the cells themselves spends its time waiting for each row's
// cells to come in from memory; these keys carry a number, or the first bytes of
// a text, inline, and read the rest of a text, where the first bytes tie, from
// one block that holds the texts of all rows side by side. They order exactly as
// Value::compare does.
class ListSortKey {
public:
    // A text's bytes are appended to the texts block, whose capacity must already
    // hold them (see textBytes): the key points into it.
    ListSortKey(const Value& value, int row, std::string& texts);

    // What the texts block needs for this value.
    static std::size_t textBytes(const Value& value) { return value.isText() ? value.text().size() : 0; }

    int row() const { return m_row; }
    int compare(const ListSortKey& other) const;

private:
    enum class Shape : std::uint8_t { Null, Integer, Double, Text, Other };

    int compareTexts(const ListSortKey& other) const;

    // The text's bytes for a text (one step closer than through its cell), else the cell.
    union {
        const Value* value;
        const char* text;
    } m_ref;
    // The integer, the double's value, or the text's first eight bytes read as a
    // big-endian number (zero-padded), whose order is the bytes' order.
    union {
        std::int64_t integer;
        double real;
        std::uint64_t prefix;
    } m_inline;
    std::size_t m_textSize = 0;
    int m_row;
    Shape m_shape;
};

} // namespace mv
