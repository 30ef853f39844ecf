#include "framework/ui/Acceptor.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace mv {

namespace {

RefusalReporter& refusalReporter()
{
    static RefusalReporter reporter;
    return reporter;
}

void focusRefusingControl(QWidget& control)
{
    // A container that refused may already have put the focus on the culprit inside it.
    QWidget* focused = control.window()->focusWidget();
    if (focused && (focused == &control || control.isAncestorOf(focused)))
        return;
    control.setFocus(Qt::OtherFocusReason);
}

void reportRefusal(QWidget& control, const Acceptor& acceptor)
{
    const QString reason = acceptor.refusalReason();
    if (!reason.isEmpty() && refusalReporter())
        refusalReporter()(control, reason);
}

// A check may change the child list under the walk: the question it asks is a
// message box owned by the window the user works in, often this very root. So
// the walk goes over a copy, and skips what went away meanwhile.
QList<QPointer<QWidget>> childWidgets(const QWidget& root)
{
    QList<QPointer<QWidget>> widgets;
    for (QObject* child : root.children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            widgets.append(widget);
    }
    return widgets;
}

} // namespace

bool acceptWidgetTree(QWidget& root)
{
    for (const QPointer<QWidget>& child : childWidgets(root)) {
        QWidget* widget = child.data();
        if (!widget || widget->isWindow())
            continue;
        if (auto* acceptor = dynamic_cast<Acceptor*>(widget)) {
            if (!acceptor->acceptCheck()) {
                if (child) {
                    focusRefusingControl(*widget);
                    reportRefusal(*widget, *acceptor);
                }
                return false;
            }
        } else if (!acceptWidgetTree(*widget)) {
            return false;
        }
    }
    return true;
}

void setRefusalReporter(RefusalReporter reporter)
{
    refusalReporter() = std::move(reporter);
}

} // namespace mv
