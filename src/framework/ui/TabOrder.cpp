#include "framework/ui/TabOrder.h"

#include <QList>
#include <QWidget>

namespace mv {

namespace {

// The focus chain of the container's window, restricted to the container's Tab stops.
QList<QWidget*> tabStopsInside(QWidget& container)
{
    QList<QWidget*> stops;
    QWidget* window = container.window();
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain())
        if (container.isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus))
            stops.append(widget);
    return stops;
}

} // namespace

void placeInTabOrderAfter(QWidget& previous, QWidget& container)
{
    QWidget* before = &previous;
    for (QWidget* stop : tabStopsInside(container)) {
        QWidget::setTabOrder(before, stop);
        before = stop;
    }
}

} // namespace mv
