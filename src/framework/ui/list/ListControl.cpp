#include "framework/ui/list/ListControl.h"

#include "framework/ui/list/ListCellDelegate.h"
#include "framework/ui/list/ListColumnWidths.h"
#include "framework/ui/list/ListDrop.h"
#include "framework/ui/list/ListMenuKeys.h"
#include "framework/ui/list/ListMimeData.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

namespace mv {

namespace {

// Keeps a flag set for the length of a scope, so our own header changes are not
// mistaken for the user's.
class FlagScope {
public:
    explicit FlagScope(bool& flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

bool isPlainEnter(const QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isArrowKey(const QKeyEvent& event)
{
    const int key = event.key();
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

QKeySequence keyOf(const QKeyEvent& event)
{
    return QKeySequence(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
}

} // namespace

ListControl::ListControl(QWidget* parent)
    : QTableView(parent)
    , m_model(new ListModel(this))
{
    setModel(m_model);
    setItemDelegate(new ListCellDelegate(*m_model, this));
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    // F2 and typing never edit a cell: F2 belongs to the program's menu.
    setEditTriggers(NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setShowGrid(false);
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragDropMode(DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);

    QHeaderView* rowHeader = verticalHeader();
    rowHeader->hide();
    rowHeader->setMinimumSectionSize(1);
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setDefaultSectionSize(fontMetrics().height() + 4);

    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(4);
    header->setSectionResizeMode(QHeaderView::Interactive);
    connect(header, &QHeaderView::sectionClicked, this, &ListControl::sortFromHeader);
    connect(header, &QHeaderView::sectionResized, this, &ListControl::userResizedColumn);

    const auto notify = [this] {
        if (m_holdingNotice)
            m_noticeHeld = true;
        else if (m_onCursorOrSelection)
            m_onCursorOrSelection();
    };
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, notify);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, notify);
}

ListControl::~ListControl() = default;

int ListControl::addIndex(SqlId id)
{
    return m_model->addIndex(id);
}

int ListControl::addColumn(SqlId id, const QString& header, double ratio)
{
    const int column = m_model->addColumn(id, header, ratio);
    layoutColumns();
    return column;
}

void ListControl::addColumns(std::vector<ListColumn> columns, const std::vector<bool>& visible)
{
    {
        FlagScope guard(m_layingOut);
        const int first = m_model->addColumns(std::move(columns));
        for (std::size_t i = 0; i < visible.size(); ++i)
            if (!visible[i])
                horizontalHeader()->setSectionHidden(first + static_cast<int>(i), true);
    }
    layoutColumns();
}

void ListControl::setMultiSelect(bool multi)
{
    setSelectionMode(multi ? ExtendedSelection : SingleSelection);
}

void ListControl::setColumnsMovable(bool movable)
{
    horizontalHeader()->setSectionsMovable(movable);
}

void ListControl::clear()
{
    // A model reset drops the cursor and the selection without a word from the selection
    // model, so whoever shows something of the selected rows is told here.
    const bool hadCursorOrSelection
        = selectionModel()->currentIndex().isValid() || selectionModel()->hasSelection();
    m_model->clearRows();
    clearSelection();
    if (hadCursorOrSelection && m_onCursorOrSelection)
        m_onCursorOrSelection();
}

void ListControl::removeRowSet(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return row < 0 || row >= rowCount(); });
    if (rows.empty())
        return;
    // Each change of the selection or the cursor is told once, at the end: whoever
    // shows something of the selected rows reads all of them.
    m_noticeHeld = false;
    {
        FlagScope hold(m_holdingNotice);
        const std::vector<int> selected = selectedRows();
        // Deleting the selected rows, the usual case, leaves no selection anyway: dropped
        // first, it spares Qt keeping the selection's rows across the change.
        if (std::includes(rows.begin(), rows.end(), selected.begin(), selected.end()))
            clearSelection();
        else if (std::any_of(selected.begin(), selected.end(),
                     [&rows](int row) { return std::binary_search(rows.begin(), rows.end(), row); }))
            m_noticeHeld = true;
        // Qt keeps a selection of a whole large list as its two corners across a layout
        // change; a removed corner would drop it, so it is taken again over the rows left.
        const bool allSelected = static_cast<int>(selected.size()) == rowCount();
        const QModelIndex cursor = currentIndex();
        const bool cursorGoes
            = cursor.isValid() && std::binary_search(rows.begin(), rows.end(), cursor.row());
        m_model->removeRowSet(rows);
        if (allSelected && rowCount() > 0)
            selectionModel()->select(QItemSelection(m_model->index(0, 0),
                                         m_model->index(rowCount() - 1, m_model->columnCount() - 1)),
                QItemSelectionModel::ClearAndSelect);
        // Rows removed in one run move the cursor themselves; a removal in several leaves none.
        if (cursorGoes && !currentIndex().isValid()) {
            const int row = rowLeftBeside(cursor.row(), rows, rowCount());
            if (row >= 0)
                selectionModel()->setCurrentIndex(
                    m_model->index(row, cursor.column()), QItemSelectionModel::NoUpdate);
            m_noticeHeld = true;
        }
    }
    if (m_noticeHeld && m_onCursorOrSelection)
        m_onCursorOrSelection();
}

int ListControl::rowLeftBeside(int row, const std::vector<int>& sortedRows, int rowsLeft)
{
    const int keptAbove = ListModel::keptRowsAbove(row, sortedRows);
    if (keptAbove > 0)
        return keptAbove - 1;
    return rowsLeft > 0 ? 0 : -1;
}

void ListControl::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= columnTotal())
        return;
    {
        FlagScope guard(m_layingOut);
        horizontalHeader()->setSectionHidden(column, !visible);
    }
    layoutColumns();
}

bool ListControl::isColumnVisible(int column) const
{
    return column >= 0 && column < columnTotal() && !horizontalHeader()->isSectionHidden(column);
}

std::vector<int> ListControl::displayOrder() const
{
    std::vector<int> order;
    for (int position = 0; position < columnTotal(); ++position)
        order.push_back(horizontalHeader()->logicalIndex(position));
    return order;
}

void ListControl::moveColumn(int column, int displayPosition)
{
    if (column < 0 || column >= columnTotal() || displayPosition < 0 || displayPosition >= columnTotal())
        return;
    FlagScope guard(m_layingOut);
    horizontalHeader()->moveSection(horizontalHeader()->visualIndex(column), displayPosition);
}

void ListControl::setColumnRatio(int column, double ratio)
{
    m_model->setColumnRatio(column, ratio);
    layoutColumns();
}

void ListControl::sortBy(int column, bool descending)
{
    m_model->sortBy(column, descending);
    showSortIndicator();
}

void ListControl::clearSort()
{
    m_model->clearSort();
    showSortIndicator();
}

void ListControl::sortFromHeader(int column)
{
    if (column >= 0 && column < columnTotal() && m_model->column(column).sortable) {
        const bool descending = sortColumn() == column ? !isSortDescending() : false;
        sortBy(column, descending);
    }
    // The header flips its arrow on any click; it must show the list's real sort.
    showSortIndicator();
}

void ListControl::showSortIndicator()
{
    horizontalHeader()->setSortIndicator(
        sortColumn(), isSortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The arrow takes room in its header, which the titles' widths follow.
    layoutColumns();
}

int ListControl::lineHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void ListControl::setLineHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(std::max(1, height));
}

int ListControl::cursorRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

int ListControl::firstVisibleColumn() const
{
    const std::vector<int> visible = visibleInDisplayOrder();
    return visible.empty() ? 0 : visible.front();
}

void ListControl::setCursorRow(int row, bool selectRow)
{
    if (row < 0 || row >= rowCount()) {
        clearCursor();
        return;
    }
    const QModelIndex current = currentIndex();
    const int column
        = current.isValid() && isColumnVisible(current.column()) ? current.column() : firstVisibleColumn();
    const QModelIndex target = m_model->index(row, column);
    const auto command = selectRow ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                   : QItemSelectionModel::NoUpdate;
    selectionModel()->setCurrentIndex(target, command);
    scrollTo(target);
}

void ListControl::clearCursor()
{
    selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

std::vector<int> ListControl::selectedRows() const
{
    // Ranges may overlap (one per column span of the same rows); a sorted vector
    // without repeats costs far less than a tree of every row of a large selection.
    std::vector<int> rows;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    if (selection.size() > 1) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    return rows;
}

bool ListControl::isRowSelected(int row) const
{
    return row >= 0 && row < rowCount() && selectionModel()->isRowSelected(row, {});
}

void ListControl::setRowSelected(int row, bool selected)
{
    if (row < 0 || row >= rowCount() || columnTotal() == 0)
        return;
    const QItemSelection rowSelection(m_model->index(row, 0), m_model->index(row, columnTotal() - 1));
    selectionModel()->select(rowSelection,
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

void ListControl::selectSpan(ListRowSpan span)
{
    if (span.count <= 0 || columnTotal() == 0)
        return;
    const int last = span.first + span.count - 1;
    const QItemSelection rows(m_model->index(span.first, 0), m_model->index(last, columnTotal() - 1));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setCursorRow(last, false);
}

ListHeaderState ListControl::getHeaderState() const
{
    ListHeaderState state;
    for (int column : displayOrder())
        state.columns.push_back({ column, m_model->column(column).ratio, isColumnVisible(column) });
    state.sortColumn = sortColumn();
    state.descending = isSortDescending();
    return state;
}

void ListControl::applyHeaderState(const ListHeaderState& state)
{
    const int total = columnTotal();
    // A layout saved for another set of columns says nothing about this one.
    if (static_cast<int>(state.columns.size()) == total) {
        FlagScope guard(m_layingOut);
        QHeaderView* header = horizontalHeader();
        int position = 0;
        for (int entry = 0; entry < total; ++entry) {
            const ListHeaderState::Column& saved = state.columns[static_cast<std::size_t>(entry)];
            if (saved.index >= 0 && saved.index < total) {
                m_model->setColumnRatio(saved.index, saved.ratio);
                header->moveSection(header->visualIndex(saved.index), position++);
            }
            header->setSectionHidden(header->logicalIndex(entry), !saved.visible);
        }
    }
    int sortColumn = state.sortColumn;
    bool descending = state.descending;
    if (sortColumn < 0 || sortColumn >= total) {
        sortColumn = -1;
        descending = false;
        for (int column = 0; column < total && sortColumn < 0; ++column)
            if (m_model->column(column).sortable)
                sortColumn = column;
    }
    if (sortColumn >= 0)
        sortBy(sortColumn, descending);
    layoutColumns();
}

std::vector<int> ListControl::visibleInDisplayOrder() const
{
    std::vector<int> visible;
    for (int column : displayOrder())
        if (isColumnVisible(column))
            visible.push_back(column);
    return visible;
}

void ListControl::layoutColumns()
{
    if (m_layingOut)
        return;
    FlagScope guard(m_layingOut);
    const std::vector<int> visible = visibleInDisplayOrder();
    std::vector<double> ratios;
    std::vector<int> minimums;
    for (int column : visible) {
        ratios.push_back(m_model->column(column).ratio);
        minimums.push_back(headerTextWidth(column));
    }
    const std::vector<int> widths = distributeWidths(ratios, minimums, viewport()->width());
    for (std::size_t i = 0; i < visible.size(); ++i)
        horizontalHeader()->resizeSection(visible[i], widths[i]);
}

// What the header of the column needs to show its title whole, as the style draws
// it: the title between the margins and, on the column the list is sorted by, the
// sort arrow beside it. Reserving the arrow on every column would cost more width
// than a list of many narrow columns has.
int ListControl::headerTextWidth(int column) const
{
    const QHeaderView* header = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.section = column;
    option.text = m_model->column(column).header;
    option.sortIndicator
        = header->sortIndicatorSection() == column ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
}

// Dragging a divider moves width between the column and its right neighbour, so
// the columns keep filling the list; the ratios follow the new widths.
void ListControl::userResizedColumn(int column, int oldWidth, int newWidth)
{
    if (m_layingOut || !isColumnVisible(column))
        return;
    const std::vector<int> visible = visibleInDisplayOrder();
    const auto at = std::find(visible.begin(), visible.end(), column);
    if (at != visible.end() && at + 1 != visible.end()) {
        FlagScope guard(m_layingOut);
        const int neighbour = *(at + 1);
        const int minimum = horizontalHeader()->minimumSectionSize();
        horizontalHeader()->resizeSection(
            neighbour, std::max(minimum, horizontalHeader()->sectionSize(neighbour) - (newWidth - oldWidth)));
    }
    takeRatiosFromWidths();
    layoutColumns();
}

void ListControl::takeRatiosFromWidths()
{
    const std::vector<int> visible = visibleInDisplayOrder();
    double ratioSum = 0;
    int widthSum = 0;
    for (int column : visible) {
        ratioSum += m_model->column(column).ratio;
        widthSum += horizontalHeader()->sectionSize(column);
    }
    if (widthSum <= 0 || ratioSum <= 0)
        return;
    for (int column : visible)
        m_model->setColumnRatio(column, horizontalHeader()->sectionSize(column) * ratioSum / widthSum);
}

bool ListControl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        layoutColumns();
    return QTableView::viewportEvent(event);
}

std::unique_ptr<QMenu> ListControl::buildContextMenu()
{
    if (!m_menuBuilder)
        return nullptr;
    // Fresh actions every time: reused actions of a rebuilt menu read as empty
    // to screen readers.
    auto menu = std::make_unique<QMenu>(this);
    m_menuBuilder(*menu);
    return menu;
}

bool ListControl::runMenuKey(const QKeyEvent& event)
{
    const std::unique_ptr<QMenu> menu = buildContextMenu();
    if (!menu)
        return false;
    QAction* action = enabledActionForKey(*menu, keyOf(event));
    if (!action)
        return false;
    action->trigger();
    return true;
}

bool ListControl::event(QEvent* event)
{
    // Keys of the menu's items belong to the list while it has the focus, ahead of
    // any window shortcut with the same key.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const std::unique_ptr<QMenu> menu = buildContextMenu();
            menu && enabledActionForKey(*menu, keyOf(*key))) {
            key->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void ListControl::keyPressEvent(QKeyEvent* event)
{
    // Qt would turn Enter into activated() and pass it on; here it is the
    // program's, and only as a plain press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isPlainEnter(*event) && m_onEnter && m_onEnter())
            event->accept();
        else
            event->ignore();
        return;
    }
    if (runMenuKey(*event)) {
        event->accept();
        return;
    }
    // The view would copy the current cell; copying is the program's menu item.
    if (event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
    // The view passes on an arrow key that cannot move its cursor (the first or last
    // row, a single column); in a dialog that would move the focus out of the list.
    if (isArrowKey(*event))
        event->accept();
}

// An item view makes its first row current when it gets the focus; a list here
// has a cursor only where the program or the user put it.
void ListControl::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->update();
}

void ListControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()
        && m_onDoubleClick)
        m_onDoubleClick();
}

void ListControl::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = buildContextMenu();
    if (!menu || menu->isEmpty())
        return;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard && hasCursor())
        at = viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft());
    menu->exec(at);
}

} // namespace mv
