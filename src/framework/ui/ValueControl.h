#pragma once

// moc runs with the compiler's default language level, at which <compare> (pulled in by
// Value.h) does not parse; moc needs nothing from it.
#ifndef Q_MOC_RUN
#include "framework/core/Value.h"
#endif
#include "framework/ui/Acceptor.h"

#include <functional>

namespace mv {

// What every data control offers an edit dialog: its value with Null, and a modify
// mark of our own. Qt's marks do not fit: QLineEdit clears its mark on setText,
// while our dialogs must count a value the program put in as a modification
// (one-line text and number fields always, drop lists and check boxes only when
// the value changes) so that an update writes exactly the marked columns.
class ValueControl : public Acceptor {
public:
    virtual Value getData() const = 0;
    virtual void setData(const Value& value) = 0;

    bool isModified() const { return m_modified; }
    void setModify() { m_modified = true; }
    void clearModify() { m_modified = false; }

    // Runs after each change the user makes (typing, stepping, choosing, clicking);
    // values set by the program do not run it.
    void setChangeAction(std::function<void()> action) { m_changeAction = std::move(action); }

    // Fields whose text cannot be read as a value refuse; the rest accept.
    bool acceptCheck() override { return true; }

protected:
    ValueControl() = default;
    // The user changed the value: mark it and run the change action.
    void userChanged();
    // The user acted without changing the value: only the change action runs.
    void runChangeAction() const;

private:
    bool m_modified = false;
    std::function<void()> m_changeAction;
};

} // namespace mv
