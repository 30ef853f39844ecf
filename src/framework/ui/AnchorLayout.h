#pragma once

#include "framework/ui/ControlRect.h"

#include <QLayout>
#include <QPointer>

#include <vector>

namespace mv {

class LayoutScroller;

// Places every control of a window by its anchors and places them again on each
// resize. The declared size is the size the layout was drawn for; it is what the
// window asks for, plus a menu bar at the top (QLayout::setMenuBar) and a status
// bar at the bottom when the window has them. Anchors and the declared size are in
// layout units and stay so; they become pixels at the current LayoutZoom only when
// the controls are placed, so the desktop font decides the pixels, not the tables.
//
// A window's layout may keep its declared size: in a window smaller than that (a small
// screen, a large font) the controls are placed as in the declared size and scrolled,
// instead of being squeezed over each other or cut off at the edges.
class AnchorLayout : public QLayout {
    Q_OBJECT
public:
    explicit AnchorLayout(QWidget* parent = nullptr);
    ~AnchorLayout() override;

    // Adds a control (it becomes a child of the layout's window) at the given anchors.
    void addControl(QWidget* control, const ControlRect& rect);
    // Changes a placed control's anchors; false when the control is not in this layout.
    bool setControlRect(QWidget* control, const ControlRect& rect);
    ControlRect controlRect(const QWidget* control) const;
    // Exchanges the anchors of two controls (OK and Cancel in the desktop's order).
    void swapPlacement(QWidget* a, QWidget* b);
    // Keeps a control clear of the given ones in a window too narrow for the anchors to keep
    // them apart: where it would come over one of them that is shown, it starts right of it
    // and narrows (down to nothing). Where the anchors keep them apart, nothing changes.
    void keepRightOf(QWidget* control, const std::vector<QWidget*>& others);

    void setDeclaredSize(const QSize& size);
    QSize declaredSize() const { return m_declaredSize; }

    void setKeepsDeclaredSize(bool keeps = true);
    bool keepsDeclaredSize() const { return m_scroller != nullptr; }
    // Whether the window shows less than the controls need and scrolls over them.
    bool isScrolling() const;

    // A bar kept along the bottom edge, full width at its own height (the status bar).
    void setBottomBar(QWidget* bar);
    QWidget* bottomBar() const { return m_bottomBar; }

    // An item added the generic way fills the whole client area.
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        ControlRect rect;
        std::vector<QPointer<QWidget>> keptRightOf = {};
    };
    Entry* entryOf(const QWidget* control);
    QRect keptClear(const Entry& entry, const QRect& placed, const std::vector<QRect>& placements) const;
    int bottomBarHeight() const;
    void raiseBars() const;

    std::vector<Entry> m_entries;
    QSize m_declaredSize;
    QPointer<QWidget> m_bottomBar;
    LayoutScroller* m_scroller = nullptr;
};

} // namespace mv
