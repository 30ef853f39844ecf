#pragma once

#include "framework/ui/ValueControl.h"

#include <QAbstractSpinBox>

namespace mv {

// A decimal number with spin buttons that may be empty (Null) (a task's hours),
// which QDoubleSpinBox cannot be. The buttons and the arrow keys step by a whole
// hour, but any fraction may be typed. A text that is no number, or a number
// outside the range, makes the acceptance check fail on OK; typing is never
// corrected behind the user's back.
class EditDoubleSpin : public QAbstractSpinBox, public mv::ValueControl {
    Q_OBJECT
public:
    explicit EditDoubleSpin(QWidget* parent = nullptr);

    void setMinimum(double minimum) { m_minimum = minimum; }
    double minimum() const { return m_minimum; }
    void setMaximum(double maximum) { m_maximum = maximum; }
    double maximum() const { return m_maximum; }
    void setStep(double step) { m_step = step; }
    double step() const { return m_step; }

    // The number, or the double Null when the field is empty or its text is refused.
    mv::Value getData() const override;
    void setData(const mv::Value& value) override;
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
    bool inRange(double number) const { return number >= m_minimum && number <= m_maximum; }

    double m_minimum = 0;
    double m_maximum = 1e307; // the largest a double field holds
    double m_step = 1;
};

} // namespace mv
