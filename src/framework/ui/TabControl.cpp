#include "framework/ui/TabControl.h"

#include <QScopedValueRollback>

namespace mv {

namespace {

bool acceptPage(QWidget& page)
{
    if (auto* acceptor = dynamic_cast<Acceptor*>(&page))
        return acceptor->acceptCheck();
    return acceptWidgetTree(page);
}

} // namespace

TabControl::TabControl(QWidget* parent)
    : QTabWidget(parent)
{
    // QTabWidget reports a change for every tab that clear() and addTab() take away or
    // bring; only the changes this class promises reach the action.
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!m_quiet)
            runChangeAction();
    });
}

void TabControl::runChangeAction()
{
    if (m_changeAction)
        m_changeAction();
}

int TabControl::addPage(QWidget* page, const QString& text)
{
    const QScopedValueRollback quiet(m_quiet, true);
    return addTab(page, text);
}

void TabControl::removeAll()
{
    {
        const QScopedValueRollback quiet(m_quiet, true);
        clear();
    }
    m_acceptCurrent = false;
    runChangeAction();
}

bool TabControl::acceptCheck()
{
    if (m_acceptCurrent) {
        QWidget* page = currentPage();
        return !page || acceptPage(*page);
    }
    for (int i = 0; i < pageCount(); ++i) {
        if (!acceptPage(*pageAt(i))) {
            setCurrentIndex(i);
            return false;
        }
    }
    return true;
}

} // namespace mv
