#pragma once

#include "framework/ui/EditField.h"

#include <limits>

namespace mv {

// A one-line integer field within a range; empty means Null. A text that is not a
// whole number, or a number outside the range, makes the acceptance check fail.
class EditInt : public EditField {
    Q_OBJECT
public:
    explicit EditInt(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // An empty field refuses the acceptance check.
    void setNotNull(bool notNull = true) { m_notNull = notNull; }

    // The number, or the int Null when the field is empty or its text is not a number.
    Value getData() const override;
    void setData(const Value& value) override;
    bool acceptCheck() override;
    QString refusalReason() const override;

private:
    int m_minimum = std::numeric_limits<int>::min() + 1; // the lowest int is the Null
    int m_maximum = std::numeric_limits<int>::max();
    bool m_notNull = false;
};

} // namespace mv
