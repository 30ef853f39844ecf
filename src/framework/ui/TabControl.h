#pragma once

#include "framework/ui/Acceptor.h"

#include <QTabWidget>

#include <functional>

namespace mv {

// Tabs over pages. A page that is an Acceptor (a panel with a leave check) answers
// for itself; in other pages the controls are asked one by one. With accept-current
// on, the window's acceptance check asks only the current page.
//
// The change action runs when the current tab changes: by the user, by setCurrentIndex,
// and once after removeAll. Adding pages does not run it, even though the first page
// added becomes current: the owner loads that page itself once all tabs are there.
class TabControl : public QTabWidget, public Acceptor {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    // The page stays owned by the caller; removeAll hands it back without deleting it.
    int addPage(QWidget* page, const QString& text);
    // Removes every tab and turns accept-current off (the owner turns it on again after refilling).
    void removeAll();
    int pageCount() const { return count(); }
    QWidget* currentPage() const { return currentWidget(); }
    QWidget* pageAt(int index) const { return widget(index); }

    void setChangeAction(std::function<void()> action) { m_changeAction = std::move(action); }

    void setAcceptCurrent(bool currentOnly = true) { m_acceptCurrent = currentOnly; }
    bool acceptsCurrentOnly() const { return m_acceptCurrent; }

    // Asks the current page, or every page in tab order; a refusing page becomes current.
    bool acceptCheck() override;

private:
    void runChangeAction();

    std::function<void()> m_changeAction;
    bool m_acceptCurrent = false;
    bool m_quiet = false;
};

} // namespace mv
