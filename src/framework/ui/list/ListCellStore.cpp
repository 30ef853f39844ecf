/*
 * Keeps a list's cells column by column. Each column holds one kind and one 64-bit word per cell,
 * and its texts are appended to byte blocks, with the word giving the text's block and offset.
 * stageRow writes a cell into every column and counts the row as staged; commitStaged turns staged
 * rows into rows, and dropStaged cuts them off again, so appendRow is a stage followed by a
 * commit. read and write pair bitsOf with the stored kind. Removal and reordering move kinds and
 * bits in step, so every column stays rows plus staged long.
 */
#include "framework/ui/list/ListCellStore.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace mv {

namespace {

// first and first + count must lie within the cells; nothing here checks them.
template <class Cells> void eraseRows(Cells& cells, int first, int count)
{
    cells.erase(cells.begin() + first, cells.begin() + first + count);
}

// Each stretch of kept cells (staged ones included) moves down once, whatever the
// number of stretches: erasing them run by run moved the rest of the column each time.
template <class Cells> void eraseRowSet(Cells& cells, const std::vector<int>& sortedRows)
{
    // Cells before the first removed row stay put. Example: removing {1, 3} from [a b c d e] moves
    // c to 1, then e to 2, and the tail is erased, leaving [a c e].
    auto kept = cells.begin() + sortedRows.front();
    for (std::size_t i = 0; i < sortedRows.size(); ++i) {
        const auto from = cells.begin() + sortedRows[i] + 1;
        // The last stretch runs to the column's end, so staged cells behind the rows move down
        // with it.
        const auto to = i + 1 < sortedRows.size() ? cells.begin() + sortedRows[i + 1] : cells.end();
        kept = std::move(from, to, kept);
    }
    cells.erase(kept, cells.end());
}

// The cells in the given order, then the staged ones behind the rows as they
// are. They are gathered into the spare, which then swaps places with them: one
// spare serves every column, each column's old cells becoming the next spare, so
// a sort allocates (and the system zeroes) one column's worth, not a whole store.
template <class Cells> void gather(Cells& cells, const std::vector<int>& order, Cells& spare)
{
    // order covers the rows only, and the cells past order.size() are copied as they are. Example:
    // order {2, 0, 1} over [a b c s] gives [c a b s].
    spare.resize(cells.size());
    std::size_t at = 0;
    for (int old : order)
        spare[at++] = cells[static_cast<std::size_t>(old)];
    std::copy(cells.begin() + static_cast<std::ptrdiff_t>(order.size()), cells.end(),
        spare.begin() + static_cast<std::ptrdiff_t>(at));
    // After the swap the spare holds the old cells and their capacity, so the next column's resize
    // to the same size needs no new allocation.
    cells.swap(spare);
}

// Year in the low 16 bits, month in bits 16 to 23, day in 24 to 31. Example: 2024-03-15 gives 2024
// | 3 << 16 | 15 << 24.
std::uint64_t dateBits(const Date& date)
{
    return static_cast<std::uint16_t>(date.year) | (std::uint64_t { date.month } << 16)
        | (std::uint64_t { date.day } << 24);
}

Date bitsDate(std::uint64_t bits)
{
    // The year is read back as a signed 16-bit number, so a negative year comes back as it went
    // in.
    return Date(static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xffff)),
        static_cast<int>((bits >> 16) & 0xff), static_cast<int>((bits >> 24) & 0xff));
}

// A text sits in its block behind its length, which PostgreSQL's limit of 1 GB per
// value keeps within four bytes (and so a block's size, and a place in it).
using TextLength = std::uint32_t;
constexpr std::size_t TextBlockSize = std::size_t { 1 } << 20;

} // namespace

void ListCellStore::addIndex()
{
    Column column;
    // Filled for the staged cells too, so the new column is as long as the others.
    column.kinds.assign(cellsPerColumn(), ValueKind::Void);
    column.bits.assign(cellsPerColumn(), 0);
    m_columns.push_back(std::move(column));
}

void ListCellStore::clearAll()
{
    m_columns.clear();
    m_rows = 0;
    m_staged = 0;
}

void ListCellStore::clearRows()
{
    // A fresh Column also drops the text blocks, which is the point where bytes left by changed or
    // dropped texts are freed.
    for (Column& column : m_columns)
        column = Column();
    m_rows = 0;
    m_staged = 0;
}

void ListCellStore::reserveRows(int count)
{
    for (Column& column : m_columns) {
        column.kinds.reserve(static_cast<std::size_t>(count));
        column.bits.reserve(static_cast<std::size_t>(count));
    }
}

void ListCellStore::appendRow(const std::vector<Value>& row)
{
    std::vector<ValueView> views;
    views.reserve(row.size());
    for (const Value& value : row)
        views.push_back(value.view());
    stageRow(views);
    commitStaged();
}

void ListCellStore::stageRow(std::span<const ValueView> row)
{
    // A default view stands in for each column past the row's end.
    static const ValueView none;
    for (std::size_t index = 0; index < m_columns.size(); ++index) {
        Column& column = m_columns[index];
        const ValueView& value = index < row.size() ? row[index] : none;
        column.bits.push_back(bitsOf(column, value));
        column.kinds.push_back(value.kind());
    }
    ++m_staged;
}

void ListCellStore::commitStaged()
{
    m_rows += m_staged;
    m_staged = 0;
}

void ListCellStore::dropStaged()
{
    for (Column& column : m_columns) {
        // Cutting every column back to m_rows removes the staged cells; texts appended for them
        // stay in the blocks.
        column.kinds.resize(static_cast<std::size_t>(m_rows));
        column.bits.resize(static_cast<std::size_t>(m_rows));
    }
    m_staged = 0;
}

Value ListCellStore::value(int row, int index) const
{
    if (row < 0 || row >= m_rows || index < 0 || index >= indexCount())
        return {};
    return read(m_columns[static_cast<std::size_t>(index)], static_cast<std::size_t>(row));
}

void ListCellStore::set(int row, int index, const Value& value)
{
    if (row < 0 || row >= m_rows || index < 0 || index >= indexCount())
        return;
    write(m_columns[static_cast<std::size_t>(index)], static_cast<std::size_t>(row), value.view());
}

void ListCellStore::removeRows(int first, int count)
{
    for (Column& column : m_columns) {
        eraseRows(column.kinds, first, count);
        eraseRows(column.bits, first, count);
    }
    // Only rows are counted down: the staged cells shift down with the erase and stay behind the
    // rows.
    m_rows -= count;
}

void ListCellStore::removeRowSet(const std::vector<int>& sortedRows)
{
    if (sortedRows.empty())
        return;
    for (Column& column : m_columns) {
        eraseRowSet(column.kinds, sortedRows);
        eraseRowSet(column.bits, sortedRows);
    }
    m_rows -= static_cast<int>(sortedRows.size());
}

void ListCellStore::reorder(const std::vector<int>& order)
{
    std::vector<ValueKind> spareKinds;
    std::vector<std::uint64_t> spareBits;
    for (Column& column : m_columns) {
        gather(column.kinds, order, spareKinds);
        gather(column.bits, order, spareBits);
    }
}

std::uint64_t ListCellStore::appendText(Column& column, std::string_view text)
{
    const std::size_t needed = sizeof(TextLength) + text.size();
    std::vector<std::string>& blocks = column.textBlocks;
    // A new block is started when the last one has too little room. It is reserved to at least a
    // mebibyte, or to the text's size when that is larger, so appends never reallocate and earlier
    // texts never move.
    if (blocks.empty() || blocks.back().capacity() - blocks.back().size() < needed) {
        blocks.emplace_back();
        blocks.back().reserve(std::max(TextBlockSize, needed));
    }
    std::string& block = blocks.back();
    // Example: the third block at offset 100 gives (2 << 32) | 100.
    const std::uint64_t place = ((blocks.size() - 1) << 32) | block.size();
    const TextLength length = static_cast<TextLength>(text.size());
    // The length is stored as raw bytes at an offset that need not be aligned, which is why textAt
    // reads it back with memcpy.
    block.append(reinterpret_cast<const char*>(&length), sizeof length);
    block.append(text);
    return place;
}

const char* ListCellStore::textAt(const Column& column, std::uint64_t bits, std::size_t& length)
{
    const char* at = column.textBlocks[bits >> 32].data() + (bits & 0xffffffffu);
    TextLength stored = 0;
    std::memcpy(&stored, at, sizeof stored);
    length = stored;
    return at + sizeof stored;
}

void ListCellStore::write(Column& column, std::size_t row, const ValueView& value)
{
    column.bits[row] = bitsOf(column, value);
    column.kinds[row] = value.kind();
}

// The eight bytes a cell keeps; a text is appended to the column's blocks first.
std::uint64_t ListCellStore::bitsOf(Column& column, const ValueView& value)
{
    switch (value.kind()) {
    case ValueKind::Void:
        return 0;
    case ValueKind::Int:
        // Going through uint32 keeps a negative int out of the high half; read reverses it through
        // int32, so -1 is stored as 0xffffffff and read back as -1.
        return static_cast<std::uint32_t>(value.intPayload());
    case ValueKind::Int64:
        return static_cast<std::uint64_t>(value.int64Payload());
    case ValueKind::Double:
        return std::bit_cast<std::uint64_t>(value.doublePayload());
    case ValueKind::Bool:
        return value.boolPayload() ? 1 : 0;
    case ValueKind::Date:
        return dateBits(value.datePayload());
    case ValueKind::String:
    case ValueKind::WString:
        return appendText(column, value.text());
    }
    return 0;
}

Value ListCellStore::read(const Column& column, std::size_t row)
{
    const std::uint64_t bits = column.bits[row];
    switch (column.kinds[row]) {
    case ValueKind::Void:
        return {};
    case ValueKind::Int:
        return Value(static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits))));
    case ValueKind::Int64:
        return Value(static_cast<std::int64_t>(bits));
    case ValueKind::Double:
        return Value(std::bit_cast<double>(bits));
    case ValueKind::Bool:
        return Value(bits != 0);
    case ValueKind::Date:
        return Value(bitsDate(bits));
    case ValueKind::String:
    case ValueKind::WString: {
        std::size_t length = 0;
        const char* bytes = textAt(column, bits, length);
        std::string text(bytes, length);
        // String and WString share the same storage, and only the stored kind decides which Value
        // comes back.
        return column.kinds[row] == ValueKind::WString ? Value::wide(std::move(text))
                                                       : Value(std::move(text));
    }
    }
    return {};
}

ListSortKey ListCellStore::sortKey(int row, int index) const
{
    const Column& column = m_columns[static_cast<std::size_t>(index)];
    const std::size_t at = static_cast<std::size_t>(row);
    const ValueKind kind = column.kinds[at];
    // Other kinds go through a Value. A text key points straight into its block and copies
    // nothing, which is why the store must stay unchanged while the key is in use.
    if (kind != ValueKind::String && kind != ValueKind::WString)
        return ListSortKey::of(read(column, at), row);
    std::size_t length = 0;
    const char* text = textAt(column, column.bits[at], length);
    return ListSortKey::ofText(text, length, row);
}

} // namespace mv
