#pragma once

#include "framework/ui/ValueControl.h"

#include <QAbstractSpinBox>

#include "framework/ui/IntRange.h"

namespace mv {

// An integer field with spin buttons that may be empty (Null), which QSpinBox cannot
// be. Only digits, signs and blanks can be typed, but the text may still not be a
// number ("-", "1-2") or lie outside the range: the acceptance check then fails.
// The buttons and the arrow keys step by one; stepping an empty or unreadable field
// starts from 0, or from the nearest end of the range when 0 lies outside it.
class EditIntSpin : public QAbstractSpinBox, public ValueControl {
    Q_OBJECT
public:
    explicit EditIntSpin(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum) { m_range.set(minimum, maximum); }
    int minimum() const { return m_range.minimum(); }
    int maximum() const { return m_range.maximum(); }
    void setNotNull(bool notNull = true) { m_range.setNotNull(notNull); }

    // The number, or the int Null when the field is empty or its text is not a number in range.
    Value getData() const override;
    void setData(const Value& value) override;
    // Puts a text in as it stands, readable or not; marks like setData.
    void setText(const QString& text);
    bool acceptCheck() override;
    QString refusalReason() const override;

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;

private:
    int startValue() const;

    IntRange m_range;
};

} // namespace mv
