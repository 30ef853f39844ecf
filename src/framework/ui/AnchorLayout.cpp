/*
 * Places each control at its anchored rectangle, scaled by the current zoom, inside the parent
 * window, with an optional bottom bar taking its height from the bottom. When it keeps the
 * declared size, a LayoutScroller shows a view of a canvas at least that large and shifts
 * everything by its offset. setGeometry computes every placement first, then narrows any control
 * that must stay to the right of listed others, and finally sets each widget's geometry directly.
 */
#include "framework/ui/AnchorLayout.h"

#include "framework/ui/LayoutScroller.h"
#include "framework/ui/LayoutZoom.h"

#include <QWidget>

#include <utility>

namespace mv {

namespace {

// Layout units between a control kept clear of others and the nearest of them.
constexpr int ClearanceUnits = 4;

} // namespace

AnchorLayout::AnchorLayout(QWidget* parent)
    : QLayout(parent)
{
    // The anchors are measured from the window's edges, so the style's margins must not shift them.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AnchorLayout::~AnchorLayout()
{
    // The layout owns its items, including the QWidgetItem wrappers made in addControl.
    for (Entry& entry : m_entries)
        delete entry.item;
}

void AnchorLayout::addControl(QWidget* control, const ControlRect& rect)
{
    addChildWidget(control);
    m_entries.push_back({ new QWidgetItem(control), rect });
    invalidate();
}

void AnchorLayout::addItem(QLayoutItem* item)
{
    // Items added through QLayout get the default rectangle.
    m_entries.push_back({ item, ControlRect {} });
    invalidate();
}

// A linear search that returns the first entry whose item wraps the control, or null.
AnchorLayout::Entry* AnchorLayout::entryOf(const QWidget* control)
{
    for (Entry& entry : m_entries)
        if (entry.item->widget() == control)
            return &entry;
    return nullptr;
}

bool AnchorLayout::setControlRect(QWidget* control, const ControlRect& rect)
{
    Entry* entry = entryOf(control);
    if (!entry)
        return false;
    entry->rect = rect;
    invalidate();
    return true;
}

ControlRect AnchorLayout::controlRect(const QWidget* control) const
{
    for (const Entry& entry : m_entries)
        if (entry.item->widget() == control)
            return entry.rect;
    // A control not in the layout gets the default rectangle.
    return {};
}

void AnchorLayout::swapPlacement(QWidget* a, QWidget* b)
{
    Entry* first = entryOf(a);
    Entry* second = entryOf(b);
    // Nothing changes unless both controls belong to this layout.
    if (first && second) {
        std::swap(first->rect, second->rect);
        invalidate();
    }
}

void AnchorLayout::keepRightOf(QWidget* control, const std::vector<QWidget*>& others)
{
    if (Entry* entry = entryOf(control)) {
        // Replaces any earlier list. The entries are held as QPointers, so a deleted control later
        // reads as null and is skipped.
        entry->keptRightOf.assign(others.begin(), others.end());
        invalidate();
    }
}

void AnchorLayout::setDeclaredSize(const QSize& size)
{
    m_declaredSize = size;
    invalidate();
}

void AnchorLayout::setKeepsDeclaredSize(bool keeps)
{
    if (keeps == keepsDeclaredSize())
        return;
    if (!keeps) {
        // Turning it off deletes the scroller, so its view and offset no longer apply.
        delete std::exchange(m_scroller, nullptr);
    } else if (QWidget* window = parentWidget()) {
        // Each scroll re-runs the layout on the current geometry, which applies the new offset.
        m_scroller = new LayoutScroller(*window, [this] { setGeometry(geometry()); });
        m_scroller->setParent(this);
    }
    invalidate();
}

bool AnchorLayout::isScrolling() const
{
    return m_scroller && m_scroller->isScrolling();
}

void AnchorLayout::setBottomBar(QWidget* bar)
{
    if (m_bottomBar == bar)
        return;
    // The previous bar is only hidden; it stays a child widget and is not deleted.
    if (m_bottomBar)
        m_bottomBar->hide();
    m_bottomBar = bar;
    if (bar) {
        addChildWidget(bar);
        bar->show();
    }
    invalidate();
}

QLayoutItem* AnchorLayout::itemAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_entries[static_cast<std::size_t>(index)].item;
}

QLayoutItem* AnchorLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    const auto position = m_entries.begin() + index;
    QLayoutItem* item = position->item;
    m_entries.erase(position);
    invalidate();
    return item;
}

int AnchorLayout::count() const
{
    return static_cast<int>(m_entries.size());
}

int AnchorLayout::bottomBarHeight() const
{
    // A hidden bar takes no height.
    return m_bottomBar && !m_bottomBar->isHidden() ? m_bottomBar->sizeHint().height() : 0;
}

QSize AnchorLayout::sizeHint() const
{
    return LayoutZoom::current().size(m_declaredSize) + QSize(0, bottomBarHeight());
}

QSize AnchorLayout::minimumSize() const
{
    // Only the bar's height is required, so the window may shrink below its declared size.
    return QSize(0, bottomBarHeight());
}

void AnchorLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QRect area = rect;
    // For example, a rectangle 400 high with a 30-high bar leaves 370 for the controls and puts
    // the bar at y + 370.
    if (const int barHeight = bottomBarHeight()) {
        area.setHeight(std::max(0, rect.height() - barHeight));
        m_bottomBar->setGeometry(rect.x(), rect.y() + area.height(), rect.width(), barHeight);
    }
    const LayoutZoom& zoom = LayoutZoom::current();
    QSize canvas = area.size();
    QPoint origin = area.topLeft();
    if (m_scroller) {
        const QSize declared = zoom.size(m_declaredSize);
        const QRect view = m_scroller->arrange(area, declared);
        // The canvas is never smaller than the declared size, even when the view is smaller, so
        // the controls keep their places and are scrolled rather than squeezed.
        canvas = view.size().expandedTo(declared);
        origin = view.topLeft() - m_scroller->offset();
    }
    std::vector<QRect> placements;
    placements.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        placements.push_back(zoom.rect(entry.rect).place(canvas).translated(origin));
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        const QRect placed = keptClear(entry, placements[index], placements);
        // A widget item would squeeze the rectangle into the widget's size hints; the
        // layout table is the authority on sizes, so widgets get their rectangle as drawn.
        if (QWidget* control = entry.item->widget())
            control->setGeometry(placed);
        else
            entry.item->setGeometry(placed);
    }
    if (isScrolling())
        raiseBars();
}

QRect AnchorLayout::keptClear(
    const Entry& entry, const QRect& placed, const std::vector<QRect>& placements) const
{
    // The gap keeps a text that now ends at the other control's edge from touching it.
    const int gap = LayoutZoom::current().x(ClearanceUnits);
    QRect kept = placed;
    // Moving the left edge only narrows the rectangle, so one pass over the others is enough.
    for (const QPointer<QWidget>& other : entry.keptRightOf) {
        // indexOf gives the item's position, which matches the placements index because itemAt
        // reads m_entries in order. Hidden controls, deleted ones and controls outside the layout
        // are skipped.
        const int index = other && !other->isHidden() ? indexOf(other) : -1;
        if (index < 0)
            continue;
        const QRect& obstacle = placements[static_cast<std::size_t>(index)];
        // The obstacle is tested against the rectangle widened left by the gap. For example, with
        // an obstacle whose right edge is at 99, a gap of 4 and a left edge at 90, the left edge
        // moves to 104.
        if (obstacle.intersects(kept.adjusted(-gap, 0, 0, 0)))
            kept.setLeft(std::max(kept.left(), obstacle.right() + 1 + gap));
    }
    // When the left edge has passed the right one, the width becomes zero rather than negative.
    kept.setRight(std::max(kept.right(), kept.left() - 1));
    return kept;
}

// Controls scrolled out of the view pass under the window's bars, not over them.
void AnchorLayout::raiseBars() const
{
    // menuBar() is the one set on this layout through QLayout.
    if (QWidget* bar = menuBar())
        bar->raise();
    if (m_bottomBar)
        m_bottomBar->raise();
}

} // namespace mv
