#include "framework/ui/Acceptor.h"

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

} // namespace

bool acceptWidgetTree(QWidget& root)
{
    for (QObject* child : root.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        if (auto* acceptor = dynamic_cast<Acceptor*>(widget)) {
            if (!acceptor->acceptCheck()) {
                focusRefusingControl(*widget);
                reportRefusal(*widget, *acceptor);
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
