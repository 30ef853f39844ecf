#pragma once

#include "framework/core/Value.h"
#include "framework/ui/list/ListSortKey.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// The cells of a list, kept compactly: one column per index, each holding a kind
// byte and eight bytes per cell, with the texts of the column side by side in
// blocks of a mebibyte (each text behind its length), which never move once made. A Value of 48 bytes per
// cell plus a heap block per longer text made a loaded 100,000-row list weigh more than the whole query
// result in libpq; here a cell costs nine bytes and a text its own length and four.
// Cells read back as the very Values stored, kind and Null included. A changed
// text is written anew at the end; the old bytes stay until the rows are cleared.
// Rows can be staged behind the last one, cell by cell as they are read, and
// counted as rows only once complete (a list's load), so a row never passes
// through Values on its way in.
class ListCellStore {
public:
    int rows() const { return m_rows; }
    int indexCount() const { return static_cast<int>(m_columns.size()); }

    // Adds an index whose cells are Void in every row.
    void addIndex();
    // Forgets rows and indexes.
    void clearAll();
    void clearRows();
    void reserveRows(int count);

    // Missing trailing values are Void; values past the indexes are dropped.
    // Staged rows become rows before it.
    void appendRow(const std::vector<Value>& row);
    // A row written behind the rows (and any rows staged before it), not counted
    // among them until commitStaged(); the views' texts are copied. Missing
    // trailing values are Void; values past the indexes are dropped.
    void stageRow(std::span<const ValueView> row);
    int stagedRows() const { return m_staged; }
    // The staged rows, in their order, become the last rows.
    void commitStaged();
    // Forgets the staged rows (their texts' bytes stay until the rows are cleared).
    void dropStaged();
    Value value(int row, int index) const;
    void set(int row, int index, const Value& value);
    void removeRows(int first, int count);
    // Removes the rows given, sorted and without repeats, moving each kept cell once.
    void removeRowSet(const std::vector<int>& sortedRows);
    // The rows in a new order: order[newRow] is the old row. Staged rows stay behind them.
    void reorder(const std::vector<int>& order);

    // The cell's sort key; a text key points into the store, which must not change
    // while the key is used.
    ListSortKey sortKey(int row, int index) const;

private:
    struct Column {
        std::vector<ValueKind> kinds;
        // The number, the date, or the text's block (high half) and place in it.
        std::vector<std::uint64_t> bits;
        // Filled up to their capacity, never beyond, so a text's bytes stay put.
        std::vector<std::string> textBlocks;
    };

    static void write(Column& column, std::size_t row, const ValueView& value);
    static std::uint64_t bitsOf(Column& column, const ValueView& value);
    static Value read(const Column& column, std::size_t row);
    static std::uint64_t appendText(Column& column, std::string_view text);
    // The text's bytes and length.
    static const char* textAt(const Column& column, std::uint64_t bits, std::size_t& length);

    // Rows plus staged rows: the length of every column.
    std::size_t cellsPerColumn() const { return static_cast<std::size_t>(m_rows + m_staged); }

    std::vector<Column> m_columns;
    int m_rows = 0;
    int m_staged = 0;
};

} // namespace mv
