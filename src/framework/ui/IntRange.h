#pragma once

#include "framework/core/Value.h"

#include <QString>

#include <limits>

namespace mv {

// How an integer field reads its text: empty is Null, a text that is not a whole
// number or lies outside the range is refused. Shared by the plain and the spin field.
class IntRange {
public:
    void set(int minimum, int maximum)
    {
        m_minimum = minimum;
        m_maximum = maximum;
    }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    void setNotNull(bool notNull) { m_notNull = notNull; }

    // The number of the text, or the int Null when it is empty, unreadable or out of range.
    Value read(const QString& text) const;
    // The text a value is shown as; empty for Null.
    static QString show(const Value& value);
    // Why the text cannot be taken; empty when it can.
    QString refusal(const QString& text) const;

private:
    int m_minimum = std::numeric_limits<int>::min() + 1; // the lowest int is the Null
    int m_maximum = std::numeric_limits<int>::max();
    bool m_notNull = false;
};

} // namespace mv
