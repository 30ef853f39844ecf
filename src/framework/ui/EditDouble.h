#pragma once

#include "framework/ui/EditField.h"

#include <functional>
#include <optional>

namespace mv {

// A one-line decimal number field within a range; empty means Null. A text that is
// not a number, or a number outside the range, makes the acceptance check fail.
// The range binds what a user types: a read-only field shows and gives back
// whatever number the program put in, and never blocks accepting its window.
class EditDouble : public EditField {
    Q_OBJECT
public:
    explicit EditDouble(QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    void setNotNull(bool notNull = true) { m_notNull = notNull; }
    // Shows the numbers the program puts in through this format rather than as the
    // shortest exact text (a computed figure shown the way its list shows it).
    void setShownFormat(std::function<QString(double)> format) { m_shownFormat = std::move(format); }

    // The number, or the double Null when the field is empty or its text is not a number.
    Value getData() const override;
    void setData(const Value& value) override;
    bool acceptCheck() override;
    QString refusalReason() const override;

private:
    // The number behind the text: the one the program put in while its text stands,
    // since a formatted text may be rounded and must not round what is saved.
    std::optional<double> number() const;

    std::function<QString(double)> m_shownFormat;
    QString m_shownText;
    double m_shownNumber = NullDouble;
    double m_minimum = -1e307; // anything lower is the Null
    double m_maximum = 1e307;
    bool m_notNull = false;
};

} // namespace mv
