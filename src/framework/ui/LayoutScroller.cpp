#include "framework/ui/LayoutScroller.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace mv {

namespace {

bool isShown(const QScrollBar* bar)
{
    return bar && !bar->isHidden();
}

// Gives the bar the range that lets the view of `page` pixels reach every pixel of
// `needed`, or hides it (back at the start) when nothing is out of view.
void setUpBar(QScrollBar& bar, bool shown, const QRect& place, int needed, int page)
{
    const QSignalBlocker quiet(&bar);
    if (!shown) {
        bar.setValue(0);
        bar.hide();
        return;
    }
    bar.setRange(0, std::max(0, needed - page));
    bar.setPageStep(std::max(1, page));
    bar.setSingleStep(std::max(1, page / 20));
    bar.setGeometry(place);
    bar.show();
    bar.raise();
}

// The move along one axis that brings [start, start + length) into the view, with a
// margin around it where the view has room for one. What is longer than the view is
// brought in by its start, and left alone while that is seen.
int shiftIntoView(int start, int length, int viewStart, int viewLength, int margin)
{
    margin = std::clamp((viewLength - length) / 2, 0, margin);
    start -= margin;
    length += 2 * margin;
    const int viewEnd = viewStart + viewLength;
    if (start < viewStart)
        return start - viewStart;
    if (length > viewLength)
        return start < viewEnd ? 0 : start - viewStart;
    return std::max(0, start + length - viewEnd);
}

} // namespace

LayoutScroller::LayoutScroller(QWidget& window, std::function<void()> replace)
    : m_window(window)
    , m_replace(std::move(replace))
{
    window.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
}

LayoutScroller::~LayoutScroller()
{
    m_window.removeEventFilter(this);
    delete m_horizontal.data();
    delete m_vertical.data();
}

QScrollBar* LayoutScroller::makeBar(Qt::Orientation orientation)
{
    auto* bar = new QScrollBar(orientation, &m_window);
    // Tab goes from control to control; the view follows the focus by itself.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
    connect(bar, &QScrollBar::valueChanged, this, [this] { m_replace(); });
    return bar;
}

QRect LayoutScroller::arrange(const QRect& area, const QSize& needed)
{
    const int extent = m_window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_window);
    bool horizontal = area.width() < needed.width();
    bool vertical = area.height() < needed.height();
    // Each bar takes room from the other direction, which may then need its bar too.
    vertical = vertical || (horizontal && area.height() - extent < needed.height());
    horizontal = horizontal || (vertical && area.width() - extent < needed.width());
    m_view = QRect(area.topLeft(),
        QSize(std::max(0, area.width() - (vertical ? extent : 0)),
            std::max(0, area.height() - (horizontal ? extent : 0))));
    if (horizontal && !m_horizontal)
        m_horizontal = makeBar(Qt::Horizontal);
    if (vertical && !m_vertical)
        m_vertical = makeBar(Qt::Vertical);
    if (m_horizontal)
        setUpBar(*m_horizontal, horizontal,
            QRect(m_view.x(), m_view.y() + m_view.height(), m_view.width(), extent), needed.width(),
            m_view.width());
    if (m_vertical)
        setUpBar(*m_vertical, vertical,
            QRect(m_view.x() + m_view.width(), m_view.y(), extent, m_view.height()), needed.height(),
            m_view.height());
    return m_view;
}

QPoint LayoutScroller::offset() const
{
    return { isShown(m_horizontal) ? m_horizontal->value() : 0,
        isShown(m_vertical) ? m_vertical->value() : 0 };
}

bool LayoutScroller::isScrolling() const
{
    return isShown(m_horizontal) || isShown(m_vertical);
}

void LayoutScroller::ensureVisible(const QWidget& widget)
{
    const QRect place(widget.mapTo(&m_window, QPoint(0, 0)), widget.size());
    // Room for the label that stands above or beside a field.
    const int margin = m_window.fontMetrics().height() * 3 / 2;
    if (isShown(m_horizontal))
        m_horizontal->setValue(m_horizontal->value()
            + shiftIntoView(place.x(), place.width(), m_view.x(), m_view.width(), margin));
    if (isShown(m_vertical))
        m_vertical->setValue(m_vertical->value()
            + shiftIntoView(place.y(), place.height(), m_view.y(), m_view.height(), margin));
}

void LayoutScroller::followFocus(QWidget* now)
{
    if (!now || !isScrolling() || !m_window.isAncestorOf(now) || now == m_horizontal || now == m_vertical)
        return;
    ensureVisible(*now);
}

bool LayoutScroller::eventFilter(QObject* watched, QEvent* event)
{
    // A wheel turn that no control took scrolls the window, as it would a scroll area.
    if (watched == &m_window && event->type() == QEvent::Wheel && isScrolling()) {
        QScrollBar* bar = isShown(m_vertical) ? m_vertical.data() : m_horizontal.data();
        QCoreApplication::sendEvent(bar, event);
        return event->isAccepted();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mv
