#pragma once

#include "framework/ui/list/ListCellStore.h"
#include "framework/ui/list/ListColumn.h"

#include <QAbstractTableModel>

#include <functional>
#include <span>
#include <vector>

namespace mv {

// Rows first .. first + count - 1.
struct ListRowSpan {
    int first = 0;
    int count = 0;
};

// The rows of a list: each row holds one Value per index, in index order, exactly
// as loaded (kept compactly, see ListCellStore); index 0 is the row's key. The header columns (model columns)
// each show one index. Sorting compares the stored values, except that a column shown through a converter
// sorts by the text it shows (a name, not its id); a Null stored value still counts as Null there. Sorting
// happens only when asked for: changing or adding rows never re-sorts, so rows do not jump under the user.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = std::vector<Value>;

    explicit ListModel(QObject* parent = nullptr);

    // Definition. The first index added is the key. A column bound to an id that
    // already has an index shows that index; otherwise the column adds one.
    int addIndex(SqlId id);
    int addColumn(SqlId id, const QString& header, double ratio);
    // The columns behind the others with one change notice (each column's index is
    // found or added from its id); returns the first one's place.
    int addColumns(std::vector<ListColumn> columns);
    // Forgets rows, columns and indexes, so a list can be set up anew.
    void clearDefinition();

    int indexCount() const { return static_cast<int>(m_indexIds.size()); }
    SqlId indexId(int index) const { return m_indexIds.at(static_cast<std::size_t>(index)); }
    int indexOf(SqlId id) const;
    int columnOf(SqlId id) const;
    int columnTotal() const { return static_cast<int>(m_columns.size()); }
    const ListColumn& column(int column) const { return m_columns.at(static_cast<std::size_t>(column)); }

    void setColumnRatio(int column, double ratio);
    void setColumnDisplay(int column, ListDisplayKind kind);
    void setColumnConverter(int column, ListConverter converter);
    void setColumnPainter(int column, ListCellPainter painter);
    void setColumnSortable(int column, bool sortable);
    void setAllSortable();

    // Rows.
    int rows() const { return m_cells.rows(); }
    Value value(int row, int index) const;
    Value get(int row, SqlId id) const;
    Value key(int row) const { return value(row, 0); }
    void set(int row, int index, Value value);
    void set(int row, SqlId id, Value value);
    // Writes one index of every row, with one change notice for the lot.
    void fillIndex(int index, const std::function<Value(int row)>& valueOf);
    // Row with the value at the index, searching from a row on; -1 when none.
    int findRow(const Value& value, int index = 0, int from = 0) const;

    void appendRow(Row row);
    // Many rows at once with a single insertion notice; the vector is emptied.
    void appendRows(std::vector<Row>&& rows);
    // The first count rows of the vector, with a single insertion notice.
    void appendRows(const std::vector<Row>& rows, std::size_t count);
    // A load's rows, read cell by cell: staged rows are written into the list's
    // cells but are no rows of the model until appendStagedRows() adds them all
    // with a single insertion notice. No other row change may come in between.
    void stageRow(std::span<const ValueView> cells) { m_cells.stageRow(cells); }
    void appendStagedRows();
    void dropStagedRows() { m_cells.dropStaged(); }
    void reserveRows(int count);
    void clearRows();

    // The text a cell shows: through the column's converter when it has one.
    QString displayText(int row, int column) const;

    // Sorting. Equal values keep their order; descending puts Nulls last.
    void sortBy(int column, bool descending);
    // No column sorts the rows any more; they keep the order they are in or arrive in.
    void clearSort();
    void resort();
    int sortColumn() const { return m_sortColumn; }
    bool isSortDescending() const { return m_descending; }

    // Takes the given rows out and inserts them, in their order, before dropRow
    // (a position counted before the removal, so it shifts up by each removed row
    // above it). Returns where the moved rows now are.
    ListRowSpan moveRowsBefore(std::vector<int> rows, int dropRow);
    // Takes the given rows (sorted, without repeats, all in the list) out with one
    // notice: a removal notice per run made the views and the selection catch up
    // with the whole list thousands of times. Rows in more than one run go as a
    // layout change: indexes kept on removed rows become invalid, and the selection
    // model tells of no change (ListControl::removeRowSet tells its own listener).
    void removeRowSet(const std::vector<int>& sortedRows);
    // The rows above `row` that a removal of the given rows (sorted) leaves: where
    // the row stands after it, were it kept.
    static int keptRowsAbove(int row, const std::vector<int>& sortedRows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // A tick or untick of a check cell by the user.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    void sort(int column, Qt::SortOrder order) override;

private:
    // Sorts by the key each row gives, keeping the order of equal ones.
    void sortRowsBy(std::vector<ListSortKey> keys);
    void applyOrder(const std::vector<int>& order);
    void columnChanged(int column);

    std::vector<SqlId> m_indexIds;
    std::vector<ListColumn> m_columns;
    ListCellStore m_cells;
    int m_sortColumn = -1;
    bool m_descending = false;
};

} // namespace mv
