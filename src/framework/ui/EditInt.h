#pragma once

#include "framework/ui/EditField.h"

#include "framework/ui/IntRange.h"

namespace mv {

// A one-line integer field within a range; empty means Null. A text that is not a
// whole number, or a number outside the range, makes the acceptance check fail.
class EditInt : public EditField {
    Q_OBJECT
public:
    explicit EditInt(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum) { m_range.set(minimum, maximum); }
    int minimum() const { return m_range.minimum(); }
    int maximum() const { return m_range.maximum(); }
    // An empty field refuses the acceptance check.
    void setNotNull(bool notNull = true) { m_range.setNotNull(notNull); }

    // The number, or the int Null when the field is empty or its text is not a number.
    Value getData() const override;
    void setData(const Value& value) override;
    bool acceptCheck() override;
    QString refusalReason() const override;

private:
    IntRange m_range;
};

} // namespace mv
