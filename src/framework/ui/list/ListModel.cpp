/*
 * Holds a list's rows as Values in a ListCellStore addressed by index, maps the header columns
 * onto those indexes, and serves them to Qt views through the table model interface. The
 * definition (addIndex, addColumns) comes before any rows; rows arrive by append, or by staging
 * and then appendStagedRows. A sort builds one ListSortKey per row and picks a radix, text or
 * stable comparison sort. Every reorder then goes through applyOrder, which rewrites the store and
 * remaps persistent indexes between layout notices. m_sortColumn and m_descending persist, so
 * resort() can apply the last sort again on demand.
 */
#include "framework/ui/list/ListModel.h"

#include "framework/ui/list/ListNumberText.h"
#include "framework/ui/list/ListRadixSort.h"
#include "framework/ui/list/ListSortKey.h"
#include "framework/ui/list/ListTextSort.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace mv {

ListModel::ListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// The id is recorded before the store grows, so indexCount() already counts the new index and the
// value returned is its position; the first call yields 0, the key.
int ListModel::addIndex(SqlId id)
{
    m_indexIds.push_back(id);
    m_cells.addIndex();
    return indexCount() - 1;
}

int ListModel::addColumn(SqlId id, const QString& header, double ratio)
{
    ListColumn added;
    added.id = id;
    added.header = header;
    added.ratio = ratio;
    return addColumns({ std::move(added) });
}

// Columns are appended at the end: with 3 columns and 2 added, the notice covers 3..4 and 3 is
// returned. An empty vector sends no notice and returns columnTotal().
int ListModel::addColumns(std::vector<ListColumn> columns)
{
    const int first = columnTotal();
    if (columns.empty())
        return first;
    for (ListColumn& column : columns) {
        // Indexes are resolved before the insertion notice, so no view sees a column whose index
        // is unset. Two new columns with the same id share one index, because the second finds the
        // index the first added.
        const int index = indexOf(column.id);
        column.index = index < 0 ? addIndex(column.id) : index;
    }
    beginInsertColumns({}, first, first + static_cast<int>(columns.size()) - 1);
    std::move(columns.begin(), columns.end(), std::back_inserter(m_columns));
    endInsertColumns();
    return first;
}

void ListModel::clearDefinition()
{
    // A reset rather than removal notices, since rows, columns and indexes all go at once; the
    // sort state is cleared because its column number would point at a column that no longer
    // exists.
    beginResetModel();
    m_cells.clearAll();
    m_columns.clear();
    m_indexIds.clear();
    m_sortColumn = -1;
    m_descending = false;
    endResetModel();
}

int ListModel::indexOf(SqlId id) const
{
    const auto found = std::find(m_indexIds.begin(), m_indexIds.end(), id);
    return found == m_indexIds.end() ? -1 : static_cast<int>(found - m_indexIds.begin());
}

int ListModel::columnOf(SqlId id) const
{
    for (int column = 0; column < columnTotal(); ++column)
        if (m_columns[static_cast<std::size_t>(column)].id == id)
            return column;
    return -1;
}

void ListModel::setColumnRatio(int column, double ratio)
{
    m_columns.at(static_cast<std::size_t>(column)).ratio = ratio;
}

void ListModel::setColumnDisplay(int column, ListDisplayKind kind)
{
    m_columns.at(static_cast<std::size_t>(column)).display = kind;
    columnChanged(column);
}

void ListModel::setColumnConverter(int column, ListConverter converter)
{
    m_columns.at(static_cast<std::size_t>(column)).converter = std::move(converter);
    columnChanged(column);
}

void ListModel::setColumnPainter(int column, ListCellPainter painter)
{
    ListColumn& target = m_columns.at(static_cast<std::size_t>(column));
    target.painter = std::move(painter);
    // Without a painter the display falls back to Text, so clearing a painter also drops an
    // earlier Number or Check display.
    target.display = target.painter ? ListDisplayKind::Painted : ListDisplayKind::Text;
    columnChanged(column);
}

void ListModel::setColumnSortable(int column, bool sortable)
{
    m_columns.at(static_cast<std::size_t>(column)).sortable = sortable;
}

void ListModel::setAllSortable()
{
    for (ListColumn& column : m_columns)
        column.sortable = true;
}

void ListModel::columnChanged(int column)
{
    // With no rows there is no valid index to name, so no notice is sent.
    if (rows() > 0)
        Q_EMIT dataChanged(index(0, column), index(rows() - 1, column));
}

Value ListModel::value(int row, int index) const
{
    return m_cells.value(row, index);
}

Value ListModel::get(int row, SqlId id) const
{
    return value(row, indexOf(id));
}

void ListModel::set(int row, int index, Value value)
{
    // Out-of-range writes are ignored, and so is a set by an unknown id, which arrives here as
    // index -1.
    if (row < 0 || row >= rows() || index < 0 || index >= indexCount())
        return;
    m_cells.set(row, index, value);
    // Several columns may show the same index, so each column that shows it gets its own change
    // notice.
    for (int column = 0; column < columnTotal(); ++column)
        if (m_columns[static_cast<std::size_t>(column)].index == index)
            Q_EMIT dataChanged(this->index(row, column), this->index(row, column));
}

void ListModel::set(int row, SqlId id, Value value)
{
    set(row, indexOf(id), std::move(value));
}

void ListModel::fillIndex(int index, const std::function<Value(int row)>& valueOf)
{
    if (index < 0 || index >= indexCount() || rows() == 0)
        return;
    for (int row = 0; row < rows(); ++row)
        m_cells.set(row, index, valueOf(row));
    // The notice spans the whole table rather than only the columns bound to the index, which
    // keeps it to a single signal.
    Q_EMIT dataChanged(this->index(0, 0), this->index(rows() - 1, std::max(0, columnTotal() - 1)));
}

int ListModel::findRow(const Value& value, int index, int from) const
{
    // A negative from starts at row 0. The comparison is Value's ==, so findRow(v, 0, 5) returns
    // the first row at or after 5 whose key equals v.
    for (int row = std::max(0, from); row < rows(); ++row)
        if (this->value(row, index) == value)
            return row;
    return -1;
}

void ListModel::appendRow(Row row)
{
    const int at = rows();
    beginInsertRows({}, at, at);
    m_cells.appendRow(row);
    endInsertRows();
}

void ListModel::appendRows(std::vector<Row>&& rows)
{
    // Delegates to the counted overload with the full size, then empties the caller's vector.
    appendRows(rows, rows.size());
    rows.clear();
}

void ListModel::appendRows(const std::vector<Row>& rows, std::size_t count)
{
    // count is capped at the vector's size, so asking for 10 rows of 4 appends 4. Zero sends no
    // notice, because an empty insert range would be invalid.
    count = std::min(count, rows.size());
    if (count == 0)
        return;
    const int first = this->rows();
    beginInsertRows({}, first, first + static_cast<int>(count) - 1);
    for (std::size_t row = 0; row < count; ++row)
        m_cells.appendRow(rows[row]);
    endInsertRows();
}

void ListModel::appendStagedRows()
{
    // Staged rows already sit in the store but are not yet counted by rows(), so first is the row
    // count before the commit and the notice covers exactly the staged block.
    const int count = m_cells.stagedRows();
    if (count == 0)
        return;
    const int first = rows();
    beginInsertRows({}, first, first + count - 1);
    m_cells.commitStaged();
    endInsertRows();
}

void ListModel::reserveRows(int count)
{
    // A negative count is treated as 0.
    m_cells.reserveRows(std::max(0, count));
}

void ListModel::clearRows()
{
    beginResetModel();
    m_cells.clearRows();
    endResetModel();
}

QString ListModel::displayText(int row, int column) const
{
    const ListColumn& shown = this->column(column);
    // Check columns show their state through CheckStateRole, so they have no text.
    if (shown.display == ListDisplayKind::Check)
        return {};
    const Value stored = value(row, shown.index);
    if (shown.converter)
        return shown.converter(stored);
    // A double without a converter goes through listNumberText, so 12.50 shows as 12.5.
    if (stored.kind() == ValueKind::Double)
        return listNumberText(stored.toDouble());
    return stored.toQString();
}

void ListModel::sortBy(int column, bool descending)
{
    // An out-of-range column leaves the previous sort and the current order untouched.
    if (column < 0 || column >= columnTotal())
        return;
    m_sortColumn = column;
    m_descending = descending;
    resort();
}

void ListModel::clearSort()
{
    m_sortColumn = -1;
    m_descending = false;
}

void ListModel::resort()
{
    // With no sort column, or fewer than two rows, there is nothing to order.
    if (m_sortColumn < 0 || rows() < 2)
        return;
    const ListColumn& sorted = column(m_sortColumn);
    std::vector<ListSortKey> keys;
    keys.reserve(static_cast<std::size_t>(rows()));
    if (!sorted.converter) {
        for (int row = 0; row < rows(); ++row)
            keys.push_back(m_cells.sortKey(row, sorted.index));
        sortRowsBy(std::move(keys));
        return;
    }
    // A converted column is read by its text (names, not ids); each row's text is
    // made once here, since a comparison is far too frequent a place for a converter.
    std::vector<Value> shown;
    shown.reserve(static_cast<std::size_t>(rows()));
    // The total text size is summed first so that texts is reserved once and never reallocates.
    // Each key keeps a pointer into it, and a reallocation would leave the earlier pointers
    // dangling.
    std::size_t textBytes = 0;
    for (int row = 0; row < rows(); ++row) {
        const Value stored = value(row, sorted.index);
        // A Null stored value is not converted, so Nulls still sort as Nulls in a converted
        // column.
        shown.push_back(stored.isNull() ? Value() : Value(sorted.converter(stored)));
        textBytes += ListSortKey::textBytes(shown.back());
    }
    std::string texts;
    texts.reserve(textBytes);
    for (int row = 0; row < rows(); ++row)
        keys.emplace_back(shown[static_cast<std::size_t>(row)], row, texts);
    sortRowsBy(std::move(keys));
}

void ListModel::sortRowsBy(std::vector<ListSortKey> keys)
{
    const bool descending = m_descending;
    const auto before = [descending](const ListSortKey& left, const ListSortKey& right) {
        return descending ? right.compare(left) < 0 : left.compare(right) < 0;
    };
    // Rows already in order stay as they are, which is what a stable sort would
    // leave; the view is then spared a relayout of every row.
    if (std::is_sorted(keys.begin(), keys.end(), before))
        return;
    std::vector<int> order;
    order.reserve(keys.size());
    // A column of numbers (importances, ids) sorts by the keys' bits, reversed
    // for descending; a column of texts by the texts' bytes; anything else by
    // comparing keys.
    if (std::vector<std::uint64_t> bits = ListSortKey::orderBits(keys); !bits.empty()) {
        // Inverting every bit reverses unsigned order, so the stable ascending radix sort yields
        // descending order with ties kept in row order. Nulls, encoded as 0, become all ones and
        // land last.
        if (descending)
            for (std::uint64_t& number : bits)
                number = ~number;
        for (int position : radixSortedPositions(bits))
            order.push_back(keys[static_cast<std::size_t>(position)].row());
    } else if (const std::vector<int> positions = textSortedPositions(keys, descending); !positions.empty()) {
        for (int position : positions)
            order.push_back(keys[static_cast<std::size_t>(position)].row());
    } else {
        // stable_sort keeps equal keys in their current order, which matches the stability of the
        // radix path.
        std::stable_sort(keys.begin(), keys.end(), before);
        for (const ListSortKey& key : keys)
            order.push_back(key.row());
    }
    applyOrder(order);
}

ListRowSpan ListModel::moveRowsBefore(std::vector<int> rows, int dropRow)
{
    // The rows are normalised first: sorted, repeats dropped, out-of-range rows removed, and
    // dropRow clamped to 0..rows().
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return row < 0 || row >= this->rows(); });
    dropRow = std::clamp(dropRow, 0, this->rows());
    // target subtracts the moved rows above the drop row. Moving rows 1 and 2 of 6 before row 4
    // gives above 2, target 2, and order 0 3 1 2 4 5.
    const int above = static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [dropRow](int row) { return row < dropRow; }));
    const int target = dropRow - above;
    // With nothing to move, the span is empty but still points where the rows would have gone.
    if (rows.empty())
        return { target, 0 };

    std::vector<bool> moving(static_cast<std::size_t>(this->rows()), false);
    for (int row : rows)
        moving[static_cast<std::size_t>(row)] = true;
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(this->rows()));
    for (int row = 0; row < this->rows(); ++row)
        if (!moving[static_cast<std::size_t>(row)])
            order.push_back(row);
    // order lists the old row numbers in their new sequence, which is the form applyOrder expects.
    order.insert(order.begin() + target, rows.begin(), rows.end());
    applyOrder(order);
    return { target, static_cast<int>(rows.size()) };
}

void ListModel::applyOrder(const std::vector<int>& order)
{
    // order must be a permutation of 0..rows()-1. newRowOf inverts it: order 2 0 1 gives newRowOf
    // 1 2 0, so old row 0 is now row 1.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    for (std::size_t position = 0; position < order.size(); ++position)
        newRowOf[static_cast<std::size_t>(order[position])] = static_cast<int>(position);
    m_cells.reorder(order);

    // Persistent indexes (selection, current item) move to their rows' new places between the two
    // layout signals, so views keep pointing at the same data.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.push_back(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows();
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnTotal();
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    // An invalid or foreign index gets no data.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return displayText(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        // Number columns align right and all others left, each centred vertically.
        const bool number = column(index.column()).display == ListDisplayKind::Number;
        const Qt::Alignment alignment = Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft);
        return alignment.toInt();
    }
    case Qt::CheckStateRole: {
        const ListColumn& shown = column(index.column());
        if (shown.display != ListDisplayKind::Check)
            return {};
        return value(index.row(), shown.index).toBool() ? Qt::Checked : Qt::Unchecked;
    }
    default:
        return {};
    }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only check toggles are editable; other roles and non-check columns refuse the edit. An
    // accepted tick is stored as a bool, and set() notifies every column that shows that index.
    if (role != Qt::CheckStateRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const ListColumn& shown = column(index.column());
    if (shown.display != ListDisplayKind::Check)
        return false;
    set(index.row(), shown.index, Value(value.value<Qt::CheckState>() == Qt::Checked));
    return true;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display text comes from the columns; row headers and other roles fall back
    // to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnTotal())
        return column(section).header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags
        = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    // Every cell is selectable and draggable; check columns are also user-checkable.
    return column(index.column()).display == ListDisplayKind::Check ? flags | Qt::ItemIsUserCheckable : flags;
}

bool ListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // A range that reaches past the last row is refused whole rather than clipped.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rows())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_cells.removeRows(row, count);
    endRemoveRows();
    return true;
}

void ListModel::removeRowSet(const std::vector<int>& sortedRows)
{
    if (sortedRows.empty())
        return;
    const int count = static_cast<int>(sortedRows.size());
    // A contiguous run, such as 3 4 5 where 5 - 3 + 1 equals 3, goes as an ordinary removal
    // notice.
    if (sortedRows.back() - sortedRows.front() + 1 == count) {
        removeRows(sortedRows.front(), count);
        return;
    }
    // The rows change and the columns do not: told so, the selection keeps its rows
    // across the change rather than every one of their cells.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_cells.removeRowSet(sortedRows);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        // The binary search relies on sortedRows being ascending. A kept row's new place is its
        // old place minus the removed rows above it.
        const bool removed = std::binary_search(sortedRows.begin(), sortedRows.end(), old.row());
        after.push_back(removed ? QModelIndex() : index(keptRowsAbove(old.row(), sortedRows), old.column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ListModel::keptRowsAbove(int row, const std::vector<int>& sortedRows)
{
    // lower_bound counts the removed rows strictly below row: row 7 with removals 2 5 9 has 2
    // below it and becomes row 5.
    const auto removedAbove = std::lower_bound(sortedRows.begin(), sortedRows.end(), row);
    return row - static_cast<int>(removedAbove - sortedRows.begin());
}

void ListModel::sort(int column, Qt::SortOrder order)
{
    // A sort from a header click goes through sortBy, so it is remembered for resort().
    sortBy(column, order == Qt::DescendingOrder);
}

} // namespace mv
