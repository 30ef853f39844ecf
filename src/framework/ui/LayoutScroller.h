#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>

class QScrollBar;
class QWidget;

namespace mv {

// The scroll bars of a window whose controls need more room than the window has (a
// layout drawn larger than a small screen, or zoomed for a large font): the controls
// keep their size and the view moves over them. It follows the focus, so a control
// reached by Tab is scrolled into view, and the mouse wheel over the window scrolls.
class LayoutScroller : public QObject {
    Q_OBJECT
public:
    // `replace` places the controls again after the view moved.
    LayoutScroller(QWidget& window, std::function<void()> replace);
    ~LayoutScroller() override;

    // Shows the bars the area needs to show `needed`, along its right and bottom
    // edges, and returns the part of the area left for the controls.
    QRect arrange(const QRect& area, const QSize& needed);
    // How far the view has moved over the controls.
    QPoint offset() const;
    bool isScrolling() const;

    // Moves the view so that the widget (inside the window) is seen whole where it can be.
    void ensureVisible(const QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* makeBar(Qt::Orientation orientation);
    void followFocus(QWidget* now);

    QWidget& m_window;
    std::function<void()> m_replace;
    QPointer<QScrollBar> m_horizontal;
    QPointer<QScrollBar> m_vertical;
    QRect m_view;
};

} // namespace mv
