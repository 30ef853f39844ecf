#pragma once

#include "framework/serial/ListHeaderState.h"
#include "framework/ui/list/ListModel.h"

#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace mv {

class ListMimeData;

// The list control: a table view over a ListModel with the behaviour the program
// relies on. Columns are sized by their width ratios, each wide enough for its
// header's title while the list has room for all titles; sorting happens on a header
// click or when asked, never by itself; the cursor (current row) is kept apart
// from the selection and is not placed by focus alone; Enter, double click, the
// context menu and its keys, drag start and drop are handed to the program.
class ListControl : public QTableView {
    Q_OBJECT
public:
    explicit ListControl(QWidget* parent = nullptr);
    ~ListControl() override;

    ListModel& listModel() { return *m_model; }
    const ListModel& listModel() const { return *m_model; }

    // Definition (see ListModel); the model offers displays, converters and painters.
    int addIndex(SqlId id);
    int addColumn(SqlId id, const QString& header, double ratio);
    // The columns behind the others, hidden where visible says false, laid out once:
    // adding them one by one laid all of them out again for each.
    void addColumns(std::vector<ListColumn> columns, const std::vector<bool>& visible);
    int columnTotal() const { return m_model->columnTotal(); }
    void setMultiSelect(bool multi);
    void setColumnsMovable(bool movable);
    void setAllSortable() { m_model->setAllSortable(); }

    // Rows.
    int rowCount() const { return m_model->rows(); }
    Value get(int row, SqlId id) const { return m_model->get(row, id); }
    Value key(int row) const { return m_model->key(row); }
    void set(int row, SqlId id, Value value) { m_model->set(row, id, std::move(value)); }
    int findRow(const Value& key) const { return m_model->findRow(key); }
    void appendRow(ListModel::Row row) { m_model->appendRow(std::move(row)); }
    void appendRows(std::vector<ListModel::Row>&& rows) { m_model->appendRows(std::move(rows)); }
    void removeRow(int row) { m_model->removeRows(row, 1); }
    // Removes the rows given (in any order; rows outside the list are skipped) at once: one removal per row
    // or per run of neighbouring rows would make the view and the selection catch up thousands of times over
    // a large list. A removed cursor goes to the nearest row left above it, or else below it.
    void removeRowSet(std::vector<int> rows);
    void clear();

    // Columns as the header shows them (column = its place in the definition).
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const;
    std::vector<int> displayOrder() const;
    void moveColumn(int column, int displayPosition);
    void setColumnRatio(int column, double ratio);

    // Sorting.
    void sortBy(int column, bool descending);
    // Leaves the rows in the order they arrive in, with no sort mark on the header.
    void clearSort();
    int sortColumn() const { return m_model->sortColumn(); }
    bool isSortDescending() const { return m_model->isSortDescending(); }

    int lineHeight() const;
    void setLineHeight(int height);

    // The cursor, -1 when there is none. Placing it selects its row alone unless
    // the selection is to be kept.
    int cursorRow() const;
    bool hasCursor() const { return cursorRow() >= 0; }
    void setCursorRow(int row, bool selectRow = true);
    void clearCursor();
    std::vector<int> selectedRows() const;
    int selectedCount() const { return static_cast<int>(selectedRows().size()); }
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    // Selects exactly these rows and puts the cursor on the last of them.
    void selectSpan(ListRowSpan span);

    ListHeaderState getHeaderState() const;
    void applyHeaderState(const ListHeaderState& state);

    // Program callbacks. Enter: a plain press of Enter while the list has the
    // focus; return true when handled (else the key goes on to the parent).
    void setOnEnter(std::function<bool()> handler) { m_onEnter = std::move(handler); }
    void setOnDoubleClick(std::function<void()> handler) { m_onDoubleClick = std::move(handler); }
    void setOnCursorOrSelection(std::function<void()> handler) { m_onCursorOrSelection = std::move(handler); }
    // Fills a fresh menu each time the menu opens or a key is pressed in the list.
    void setContextMenuBuilder(std::function<void(QMenu&)> builder) { m_menuBuilder = std::move(builder); }
    // Asked before a drag; false refuses it (the callback tells the user why).
    void setOnDragStart(std::function<bool()> handler) { m_onDragStart = std::move(handler); }
    // Runs after dropped rows have moved.
    void setOnDropped(std::function<void()> handler) { m_onDropped = std::move(handler); }

    // A freshly built context menu, or null without a builder.
    std::unique_ptr<QMenu> buildContextMenu();
    // What a drag of the selected rows carries.
    std::unique_ptr<ListMimeData> dragData();
    // The row before which a drop at a viewport position inserts.
    int dropRowAt(const QPoint& position) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void sortFromHeader(int column);
    void showSortIndicator();
    void layoutColumns();
    int headerTextWidth(int column) const;
    void userResizedColumn(int column, int oldWidth, int newWidth);
    // Where a cursor on `row` goes when the rows given (sorted) are removed, counted after the removal.
    static int rowLeftBeside(int row, const std::vector<int>& sortedRows, int rowsLeft);
    void takeRatiosFromWidths();
    std::vector<int> visibleInDisplayOrder() const;
    int firstVisibleColumn() const;
    bool runMenuKey(const QKeyEvent& event);
    QPixmap dragImage() const;
    void setDropMark(int row);

    ListModel* m_model;
    bool m_layingOut = false;
    // While rows go in runs: a change of cursor or selection is told once afterwards.
    bool m_holdingNotice = false;
    bool m_noticeHeld = false;
    int m_dropMark = -1;
    std::function<bool()> m_onEnter;
    std::function<void()> m_onDoubleClick;
    std::function<void()> m_onCursorOrSelection;
    std::function<void(QMenu&)> m_menuBuilder;
    std::function<bool()> m_onDragStart;
    std::function<void()> m_onDropped;
};

} // namespace mv
