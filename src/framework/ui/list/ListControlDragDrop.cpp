// Dragging rows within one list and dropping them: the list's part of reordering
// by drag and drop. Only the list's own rows are ever accepted.
#include "framework/ui/list/ListControl.h"

#include "framework/ui/list/ListDrop.h"
#include "framework/ui/list/ListMimeData.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QPainter>

namespace mv {

std::unique_ptr<ListMimeData> ListControl::dragData()
{
    // The data records this list along with the selected rows, and the drop handlers below take
    // only data that ListMimeData::fromList matches to this list.
    return std::make_unique<ListMimeData>(this, selectedRows());
}

QPixmap ListControl::dragImage() const
{
    QRect area;
    // Each selected row's strip is clipped to the viewport, so rows scrolled out of sight add
    // nothing; the union also spans rows in between, e.g. rows at y 40 and 100, 20 high, give one
    // image from 40 to 120.
    for (int row : selectedRows()) {
        const QRect rowRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
        area = area.united(rowRect.intersected(viewport()->rect()));
    }
    return area.isEmpty() ? QPixmap() : viewport()->grab(area);
}

void ListControl::startDrag(Qt::DropActions)
{
    // Without a callback the drag is refused, as it is when the callback says no or nothing is
    // selected.
    if (!m_onDragStart || !m_onDragStart() || selectedRows().empty())
        return;
    auto* drag = new QDrag(this);
    const QPixmap image = dragImage();
    if (!image.isNull())
        drag->setPixmap(image);
    // QDrag takes ownership of the mime data, hence the release.
    drag->setMimeData(dragData().release());
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

int ListControl::dropRowAt(const QPoint& position) const
{
    const int row = rowAt(position.y());
    // A point above the rows inserts at the top, and any other point outside them inserts at the
    // end.
    if (row < 0)
        return position.y() < 0 ? 0 : rowCount();
    // The upper half of a row drops before it and the lower half after it: for a row 3 at y 60 and
    // 20 high, the middle is 70, so y 75 gives 4.
    const int middle = rowViewportPosition(row) + rowHeight(row) / 2;
    return position.y() >= middle ? row + 1 : row;
}

void ListControl::setDropMark(int row)
{
    // The viewport is repainted only when the mark actually moves.
    if (row != m_dropMark) {
        m_dropMark = row;
        viewport()->update();
    }
}

void ListControl::dragEnterEvent(QDragEnterEvent* event)
{
    if (!ListMimeData::fromList(event->mimeData(), this)) {
        event->ignore();
        return;
    }
    setState(DraggingState);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ListControl::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class scrolls near the edges; whether to take the drop is ours.
    QTableView::dragMoveEvent(event);
    if (!ListMimeData::fromList(event->mimeData(), this)) {
        setDropMark(-1);
        event->ignore();
        return;
    }
    setDropMark(dropRowAt(event->position().toPoint()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ListControl::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropMark(-1);
    QTableView::dragLeaveEvent(event);
}

void ListControl::dropEvent(QDropEvent* event)
{
    // The drag state and the mark are ended before the rows move, so no mark is left behind even
    // when the drop is refused.
    stopAutoScroll();
    setState(NoState);
    setDropMark(-1);
    const ListMimeData* dragged = ListMimeData::fromList(event->mimeData(), this);
    if (!dragged) {
        event->ignore();
        return;
    }
    // The moved rows come out selected, with the cursor on the last of them.
    dropRows(*this, dragged->rows(), dropRowAt(event->position().toPoint()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
    setFocus(Qt::OtherFocusReason);
    if (m_onDropped)
        m_onDropped();
}

void ListControl::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (m_dropMark < 0)
        return;
    // A mark at the row count goes under the last row; in an empty list it is drawn at the top.
    int y = 0;
    if (m_dropMark < rowCount())
        y = rowViewportPosition(m_dropMark);
    else if (rowCount() > 0)
        y = rowViewportPosition(rowCount() - 1) + rowHeight(rowCount() - 1);
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}

} // namespace mv
