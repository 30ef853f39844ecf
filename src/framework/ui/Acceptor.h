#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace mv {

// A control or panel that can refuse to let its window be accepted: a field whose
// text is not a valid value, a list with unsaved changes whose user chose Cancel.
// A refusing control says why itself (if at all); the window then focuses it.
class Acceptor {
public:
    virtual ~Acceptor() = default;
    virtual bool acceptCheck() = 0;
    // Why the last check refused, for the refusal reporter; empty when there is nothing to say.
    virtual QString refusalReason() const { return {}; }

protected:
    Acceptor() = default;
    Acceptor(const Acceptor&) = default;
    Acceptor& operator=(const Acceptor&) = default;
};

// The acceptance check of everything below `root`, in child order: each child that is an
// Acceptor is asked (and answers for its own children); the others are searched for
// Acceptors in turn. The first refusing control gets the focus and the result is false.
bool acceptWidgetTree(QWidget& root);

// Who tells the user why a control refused (the program routes it to its message box);
// without one a refusal only moves the focus.
using RefusalReporter = std::function<void(QWidget& control, const QString& reason)>;
void setRefusalReporter(RefusalReporter reporter);

} // namespace mv
